// phone_test.mjs: the page on phones in headless Chromium: turned portrait -> landscape ->
// portrait, with Chromium's own orientation emulation and with a plain resize, it must end at
// the factor of a fresh load with the whole screen inside the viewport and nothing to scroll;
// the page keeps its gestures from the browser; a touch stroke that leaves the canvas and comes
// back is one stroke; the page heading shows only on a roomy window. Leaves portrait and landscape pictures of the first phone in --work.
//   node phone_test.mjs --page DIR --runner PROGRAM --chromium PATH --modules DIR --work DIR
import path from 'node:path';

import {
    H, Player, SEED, W, args, cellPoint, check, compare, finish, findScoringSwap, launch,
    runRunner, running, servePage, setup,
} from './page_lib.mjs';

const { chromium } = setup(process.argv.slice(2));

// CSS width and height in portrait, device pixels a CSS pixel.
const PHONES = [
    { name: '390x844@3', width: 390, height: 844, scale: 3 },
    { name: '320x568@2', width: 320, height: 568, scale: 2 },
    { name: '412x915@2.625', width: 412, height: 915, scale: 2.625 },
];

function phoneContext(browser, phone, landscape) {
    return browser.newContext({
        viewport: landscape ? { width: phone.height, height: phone.width }
                            : { width: phone.width, height: phone.height },
        deviceScaleFactor: phone.scale, isMobile: true, hasTouch: true,
    });
}

async function open(context, baseUrl) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.errors = errors;
    await page.goto(`${baseUrl}/?seed=${SEED}`);
    await running(page);
    return page;
}

// Where the page stands: the factor, the canvas in CSS and device pixels, the viewport.
function layout(page) {
    return page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        const dpr = window.devicePixelRatio;
        const v = window.visualViewport;
        return {
            factor: Number(document.documentElement.dataset.factor), dpr,
            innerWidth: window.innerWidth, innerHeight: window.innerHeight,
            viewWidth: v.width, viewHeight: v.height, viewScale: v.scale,
            scrollWidth: document.documentElement.scrollWidth,
            scrollHeight: document.documentElement.scrollHeight,
            scrollX: window.scrollX, scrollY: window.scrollY,
            left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            deviceWidth: r.width * dpr, deviceHeight: r.height * dpr,
            deviceLeft: r.left * dpr, deviceTop: r.top * dpr,
            header: getComputedStyle(document.querySelector('header')).display,
        };
    });
}

// The page as a fresh load at this size would show it, and the screen wholly inside the view.
function checkLayout(m, width, height, factor, what) {
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
    const problems = [];
    if (m.factor !== factor) problems.push(`factor ${m.factor}, a fresh load has ${factor}`);
    if (m.innerWidth !== width || m.innerHeight !== height || m.viewScale !== 1) {
        problems.push(`viewport ${m.innerWidth}x${m.innerHeight} at zoom ${m.viewScale}`);
    }
    if (m.scrollWidth > width || m.scrollX !== 0 || m.scrollY !== 0) {
        problems.push(`scrolls (width ${m.scrollWidth}, at ${m.scrollX},${m.scrollY})`);
    }
    if (m.left < 0 || m.top < 0 || m.right > m.viewWidth || m.bottom > m.viewHeight) {
        problems.push('the screen is not wholly inside the view');
    }
    if (Math.round(m.deviceWidth) !== W * m.factor || Math.round(m.deviceHeight) !== H * m.factor ||
        !whole(m.deviceLeft) || !whole(m.deviceTop)) {
        problems.push('the screen is not on whole device pixels');
    }
    if (m.header !== 'none') problems.push('the page heading is shown');
    check(problems.length === 0, `${what}: factor ${m.factor}` +
                                 (problems.length ? ` (${problems.join('; ')}: ${JSON.stringify(m)})` : ''));
}

// Turns the page with Chromium's device emulation (screen orientation included) or with a plain
// change of the viewport's size, and waits for the page to have fitted itself again.
async function turn(page, session, phone, landscape, how) {
    const width = landscape ? phone.height : phone.width;
    const height = landscape ? phone.width : phone.height;
    if (how === 'orientation') {
        await session.send('Emulation.setDeviceMetricsOverride', {
            width, height, deviceScaleFactor: phone.scale, mobile: true,
            screenOrientation: landscape ? { type: 'landscapePrimary', angle: 90 }
                                         : { type: 'portraitPrimary', angle: 0 },
        });
    } else {
        await page.setViewportSize({ width, height });
    }
    // A page that makes itself wider than the screen never gets there; the check says how.
    await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h,
                               [width, height], { timeout: 5000 }).catch(() => {});
    // Two frames: the resize and orientation handlers have run and layout has settled.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    return { width, height };
}

async function turning(browser, baseUrl, phone) {
    const fresh = {};
    for (const landscape of [false, true]) {
        const context = await phoneContext(browser, phone, landscape);
        const page = await open(context, baseUrl);
        const m = await layout(page);
        const size = landscape ? [phone.height, phone.width] : [phone.width, phone.height];
        checkLayout(m, size[0], size[1], m.factor,
                    `${phone.name} ${landscape ? 'landscape' : 'portrait'}, a fresh load`);
        fresh[landscape] = m.factor;
        if (phone === PHONES[0]) {
            await page.screenshot({
                path: path.join(args.work, `phone-${landscape ? 'landscape' : 'portrait'}.png`),
            });
        }
        await context.close();
    }
    for (const how of ['orientation', 'resize']) {
        const context = await phoneContext(browser, phone, false);
        const page = await open(context, baseUrl);
        const session = await context.newCDPSession(page);
        for (const landscape of [true, false]) {
            const { width, height } = await turn(page, session, phone, landscape, how);
            checkLayout(await layout(page), width, height, fresh[landscape],
                        `${phone.name} turned to ${landscape ? 'landscape' : 'portrait'} (${how})`);
        }
        check(page.errors.length === 0, `${phone.name} (${how}): no errors on the page` +
                                        (page.errors.length ? `: ${page.errors.join('; ')}` : ''));
        await context.close();
    }
}

// Pinch and double-tap zoom, selection, the long-press menu and pull-to-refresh are the game's.
async function gestures(page) {
    const s = await page.evaluate(() => {
        const style = (el) => getComputedStyle(el);
        const canvas = document.getElementById('screen');
        const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        canvas.dispatchEvent(menu);
        const elsewhere = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.body.dispatchEvent(elsewhere);
        return {
            touch: [document.documentElement, document.body, canvas].map((e) => style(e).touchAction),
            select: [document.body, canvas].map((e) => style(e).userSelect),
            overscroll: [document.documentElement, document.body].map((e) => style(e).overscrollBehaviorY),
            menuKept: menu.defaultPrevented && elsewhere.defaultPrevented,
        };
    });
    check(s.touch.every((t) => t === 'none'), `no pinch or double-tap zoom (touch-action ${s.touch})`);
    check(s.select.every((t) => t === 'none'), `no text selection (user-select ${s.select})`);
    check(s.overscroll.every((t) => t === 'none'), `no pull-to-refresh (overscroll-behavior ${s.overscroll})`);
    check(s.menuKept, 'a long press opens no menu');
}

// A finger pressed on a gem, slid off the canvas past its top edge and back onto the gem's
// neighbour, lifted there: one stroke, as the stylus would make it held on the screen's edge.
async function strokeOffCanvas(browser, baseUrl) {
    const context = await phoneContext(browser, PHONES[0], false);
    const page = await open(context, baseUrl);
    const session = await context.newCDPSession(page);
    await gestures(page);
    const player = new Player(page);
    await player.settle();
    const start = runRunner('phone-start', []);
    const [a, b] = findScoringSwap(start.board, false);
    const [ax, ay] = cellPoint(a);
    const [bx, by] = cellPoint(b);
    const box = await player.box();
    const touch = async (type, points) => {
        await session.send('Input.dispatchTouchEvent', {
            type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })),
        });
    };
    const [cax, cay] = await player.client(ax, ay);
    const [cbx, cby] = await player.client(bx, by);
    const outside = [cax, box.top - 40];
    check(outside[1] > 0, 'there is room above the canvas to leave it');
    await touch('touchStart', [[cax, cay]]);
    player.lines.push(`pen down ${ax} ${ay}`);
    await touch('touchMove', [outside]);
    player.lines.push(`pen move ${ax} 0`);
    await touch('touchMove', [[cbx, cby]]);
    player.lines.push(`pen move ${bx} ${by}`);
    await touch('touchEnd', []);
    player.lines.push(`pen up ${bx} ${by}`);
    await player.settle();
    const after = await compare(player, 'phone-stroke-off-the-canvas');
    check(after.board.join() !== start.board.join(), 'the stroke swapped the two gems');
    check(page.errors.length === 0, 'no errors on the page');
    await context.close();
}

// On a roomy window the page has a heading above the game (phones have none, as checked above).
async function heading(browser, baseUrl) {
    const context = await browser.newContext({ viewport: { width: 800, height: 900 } });
    const page = await open(context, baseUrl);
    const m = await layout(page);
    check(m.header !== 'none' && m.top >= 40, `a heading on a roomy window (the game at ${m.top})`);
    await context.close();
}

const server = await servePage(args.page);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
const browser = await launch(chromium);
try {
    for (const phone of PHONES) {
        await turning(browser, baseUrl, phone);
    }
    await strokeOffCanvas(browser, baseUrl);
    await heading(browser, baseUrl);
} finally {
    await browser.close();
    server.close();
}
finish();
