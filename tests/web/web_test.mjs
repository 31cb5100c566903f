// web_test.mjs: plays the web page in headless Chromium with real pointer and key events and
// compares the canvas, pixel by pixel, with the headless runner's screen for the same seed and
// events. Run by run_web_test.sh, which builds the page and installs
// playwright-core (pinned by package-lock.json; it downloads no browser).
//   node web_test.mjs --page DIR --runner PROGRAM --chromium PATH --modules DIR --work DIR
import {
    H, Player, SEED, SETTLE_MS, W, args, cellPoint, check, compare, finish, findScoringSwap, launch,
    runRunner, running, servePage, setup,
} from './page_lib.mjs';

const { chromium } = setup(process.argv.slice(2));

async function play(browser, baseUrl) {
    const context = await browser.newContext({ viewport: { width: 800, height: 900 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const player = new Player(page);

    await page.goto(`${baseUrl}/?seed=${SEED}`);
    await running(page);
    const firstPictureMs = await page.evaluate(() => window.vantrelFirstPictureMs);
    console.log(`first picture ${firstPictureMs.toFixed(1)} ms after navigation`);
    await player.settle();
    let state = await compare(player, '1-start');

    // Tap-tap: select a gem, tap its neighbour; while the move plays, tap another gem, which
    // must be selected once the move is over.
    const [a, b] = findScoringSwap(state.board, false);
    const c = [0, 63, 7, 56].find((cell) => cell !== a && cell !== b);
    await player.tap(...cellPoint(a));
    await player.settle();
    const before = await player.status();
    const startedAt = await page.evaluate(() => performance.now());
    await player.tap(...cellPoint(b));
    await player.tap(...cellPoint(c));
    const during = await player.status();
    check(!during.idle, 'the tap during the move came while the move was still playing');
    await player.settle();
    const moved = await player.status();
    const frames = moved.presents - before.presents;
    const took = moved.lastPresentMs - startedAt;
    console.log(`the move showed ${frames} frames in ${took.toFixed(0)} ms ` +
                `(${(frames * 1000 / took).toFixed(1)} frames a second)`);
    state = await compare(player, '2-tap-tap-and-tap-during-the-move');
    await player.tap(...cellPoint(c)); // deselects it again

    // A flood of taps on the top bar (where a tap does nothing) faster than the game takes them:
    // the queue stays bounded and drops whole taps, never a press without its release.
    const flooded = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const at = {clientX: box.left + (100.5 * box.width) / 240,
                    clientY: box.top + (5.5 * box.height) / 322,
                    pointerId: 7, isPrimary: true, button: 0, pointerType: 'mouse'};
        for (let i = 0; i < 6000; ++i) {
            canvas.dispatchEvent(new PointerEvent('pointerdown', at));
            canvas.dispatchEvent(new PointerEvent('pointerup', at));
        }
        return window.Module.vantrelStatus();
    });
    check(flooded.strokes <= flooded.maxStrokes && flooded.queued <= flooded.maxQueued &&
          flooded.unreleased === 0,
          `a flood of taps stays bounded in whole taps (${flooded.strokes} taps, ` +
          `${flooded.queued} events queued, ${flooded.unreleased} presses without their release)`);
    await player.settle();
    state = await compare(player, '2a-after-the-flood');

    // Drag: press on a gem and slide onto its neighbour, lifting there.
    state = runRunner('2b-board', player.lines);
    const [d, e] = findScoringSwap(state.board, true);
    const [dx, dy] = cellPoint(d);
    const [ex, ey] = cellPoint(e);
    await player.down(dx, dy);
    for (let k = 1; k <= 6; ++k) {
        await player.move(Math.round(dx + (ex - dx) * k / 6), Math.round(dy + (ey - dy) * k / 6));
    }
    await player.up(ex, ey);
    await player.settle();
    state = await compare(player, '3-drag');

    // Tools -> Reset from the menu bar; the menu open, text and all, is the runner's.
    await player.tap(20, 309);
    await player.settle();
    await compare(player, '4a-menu');
    await player.tap(20, 254);
    await player.settle();
    await compare(player, '4-reset');

    // Ctrl+A opens the About box (kept from the browser's select-all); its OK closes it.
    check(await player.ctrlKey('A') === true, 'Ctrl+A is kept from the browser');
    await player.settle();
    await compare(player, '5-about-open');
    await player.tap(218, 13);
    await player.settle();
    await compare(player, '5-about-and-back');

    // The menu from the keyboard: F10 (kept from the browser), Down to Reset, Enter.
    for (const [key, line] of [['F10', 'key F10'], ['ArrowDown', 'key DOWN'],
                               ['Enter', 'key RETURN']]) {
        await player.page.keyboard.press(key);
        player.lines.push(line);
        await player.settle();
    }
    await compare(player, '5a-reset-by-keys');

    // Other shortcuts stay the browser's.
    check(await player.ctrlKey('C') === false, 'Ctrl+C is left to the browser');
    await player.settle();

    // Ctrl+Q ends the game and the page says so.
    check(await player.ctrlKey('Q') === true, 'Ctrl+Q is kept from the browser');
    await page.waitForSelector('#ended:not([hidden])', { timeout: SETTLE_MS });
    const note = await page.textContent('#ended-text');
    check(note === 'The game has ended.', `the page shows the ended note ("${note}")`);
    check(await page.evaluate(() => document.documentElement.dataset.state) === 'ended',
          'the page is in its ended state');

    // Its button starts a new game.
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    await running(page);
    check(await page.isHidden('#ended'), 'the button starts a new game');

    // Tools -> Exit ends it too.
    player.lines = []; // a new game: what came before is not part of it
    await player.settle();
    await player.tap(20, 309);
    await player.settle();
    await player.tap(20, 284);
    await page.waitForSelector('#ended:not([hidden])', { timeout: SETTLE_MS });
    check(true, 'Tools -> Exit ends the game and the page says so');

    check(errors.length === 0, `no errors on the page${errors.length ? ': ' + errors.join('; ') : ''}`);
    await context.close();
    return firstPictureMs;
}

// The screen at a whole factor of device pixels, re-fitted when the window changes; a bad seed
// is told on the console and the game still starts.
async function fitting(browser, baseUrl) {
    const context = await browser.newContext({
        viewport: { width: 500, height: 700 }, deviceScaleFactor: 1.5, hasTouch: true,
    });
    const page = await context.newPage();
    const messages = [];
    page.on('console', (m) => messages.push(m.text()));
    await page.goto(`${baseUrl}/?seed=12x`);
    await running(page);
    const measure = () => page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        const dpr = window.devicePixelRatio;
        return { dpr, left: r.left * dpr, top: r.top * dpr, width: r.width * dpr,
                 height: r.height * dpr, factor: Number(document.documentElement.dataset.factor) };
    });
    // Within what layout keeps (1/64 CSS pixel), so the picture is drawn on whole pixels.
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
    const sharp = (m) => whole(m.left) && whole(m.top) && Math.round(m.width) === W * m.factor &&
                         Math.round(m.height) === H * m.factor;
    let m = await measure();
    check(m.factor === 3 && sharp(m),
          `at 500x700 and 1.5 device pixels a pixel, the screen is 3 device pixels a pixel on whole device pixels (${JSON.stringify(m)})`);
    await page.setViewportSize({ width: 300, height: 520 });
    await page.waitForFunction(() => document.documentElement.dataset.factor === '1');
    m = await measure();
    check(m.factor === 1 && sharp(m), `re-fitted to a smaller window (${JSON.stringify(m)})`);
    const pixelated = await page.evaluate(
        () => getComputedStyle(document.getElementById('screen')).imageRendering);
    check(pixelated === 'pixelated', `the canvas is scaled without smoothing (${pixelated})`);
    check(messages.some((t) => t.includes('ignoring seed="12x"')),
          'a bad seed is told on the console');

    // A finger is a stylus too: a touch on a gem selects it (its square is shown inverted).
    const player = new Player(page);
    const [x, y] = cellPoint(0);
    const before = await player.canvas();
    const [cx, cy] = await player.client(x, y);
    await page.touchscreen.tap(cx, cy);
    await player.settle();
    const after = await player.canvas();
    const o = (y * W + x) * 4;
    check([0, 1, 2].every((i) => after[o + i] === (255 ^ before[o + i])),
          'a touch selects the gem under it');
    await context.close();
}

// The page going away (pagehide) closes the game as the system's close does: ahead of a backlog
// of 200 taps on the board made during a move, so the game ends once that move has played.
async function closing(browser, baseUrl) {
    const context = await browser.newContext({ viewport: { width: 800, height: 900 } });
    const page = await context.newPage();
    const player = new Player(page);
    const [a, b] = findScoringSwap(runRunner('close-board', []).board, false);
    // One move alone first: the frames it shows.
    const load = async () => {
        await page.goto(`${baseUrl}/?seed=${SEED}`);
        await running(page);
        await player.settle();
        await player.tap(...cellPoint(a));
        await player.settle();
        return (await player.status()).presents;
    };
    let before = await load();
    await player.tap(...cellPoint(b));
    await player.settle();
    const moveFrames = (await player.status()).presents - before;

    before = await load();
    await player.tap(...cellPoint(b));
    await page.waitForFunction((n) => window.Module.vantrelStatus().presents > n + 1, before);
    const [c, d] = [cellPoint(0), cellPoint(1)];
    const closed = await page.evaluate(([c, d]) => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const at = (p) => ({clientX: box.left + ((p[0] + 0.5) * box.width) / 240,
                            clientY: box.top + ((p[1] + 0.5) * box.height) / 322,
                            pointerId: 9, isPrimary: true, button: 0, pointerType: 'mouse'});
        for (let i = 0; i < 200; ++i) {
            const p = at(i % 2 === 0 ? c : d);
            canvas.dispatchEvent(new PointerEvent('pointerdown', p));
            canvas.dispatchEvent(new PointerEvent('pointerup', p));
        }
        const backlog = window.Module.vantrelStatus();
        window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}));
        return backlog;
    }, [c, d]);
    check(!closed.ended && closed.strokes <= closed.maxStrokes && closed.unreleased === 0,
          `200 taps during a move leave ${closed.strokes} whole taps queued ` +
          `(at most ${closed.maxStrokes})`);
    await page.waitForSelector('#ended:not([hidden])', { timeout: SETTLE_MS });
    const after = (await player.status()).presents - closed.presents;
    check(after <= moveFrames,
          `the page's close ends the game behind 200 taps once the move under way has played ` +
          `(${after} frames after it, one move shows ${moveFrames})`);
    await context.close();
}

const server = await servePage(args.page);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
const browser = await launch(chromium);
try {
    await play(browser, baseUrl);
    await fitting(browser, baseUrl);
    await closing(browser, baseUrl);
} finally {
    await browser.close();
    server.close();
}
finish();
