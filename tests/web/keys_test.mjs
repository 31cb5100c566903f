// keys_test.mjs: plays the web page in headless Chromium without a pointer: a whole game with
// keyboard events, then the same with a game controller emulated in the page (navigator.
// getGamepads replaced by an init script), each step's canvas compared with the headless
// runner's screen for the stylus events the keys became. Checks the focus ring over the canvas
// (and its hiding at a tap), the CPU the page uses over 10 s idle with the controller connected
// against the same page with none, and saves a phone's picture of the ring over a selection.
//   node keys_test.mjs --page DIR --runner PROGRAM --chromium PATH --modules DIR --work DIR
import path from 'node:path';

import {
    Player, SEED, args, cellPoint, check, compare, finish, findScoringSwap, launch, running,
    servePage, setup,
} from './page_lib.mjs';

const { chromium } = setup(process.argv.slice(2));

// A standard controller the test holds in the page: window.__pad, counted reads in __reads.
function emulatedPad() {
    const pad = {
        id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.__pad = pad;
    window.__reads = 0;
    window.__padConnected = false;
    navigator.getGamepads = () => {
        ++window.__reads;
        return window.__padConnected ? [pad, null, null, null] : [null, null, null, null];
    };
}

const BUTTON = { enter: 0, escape: 1, f10: 9, up: 12, down: 13, left: 14, right: 15 };
const KEY = { enter: 'Enter', escape: 'Escape', f10: 'F10', up: 'ArrowUp', down: 'ArrowDown',
              left: 'ArrowLeft', right: 'ArrowRight' };

// The runner's rules: whether swapping cells a and b makes a run of three.
function scores(board, a, b) {
    const t = board.slice();
    [t[a], t[b]] = [t[b], t[a]];
    const at = (r, c) => (r < 0 || r > 7 || c < 0 || c > 7 ? -1 : t[r * 8 + c]);
    return [a, b].some((cell) => [[0, 1], [1, 0]].some(([dr, dc]) => {
        const [r, c] = [Math.floor(cell / 8), cell % 8];
        let n = 1;
        for (let k = 1; at(r + dr * k, c + dc * k) === t[cell]; ++k) ++n;
        for (let k = 1; at(r - dr * k, c - dc * k) === t[cell]; ++k) ++n;
        return n >= 3;
    }));
}

class KeyPlayer extends Player {
    constructor(page, driver) {
        super(page);
        this.driver = driver;
        this.fx = 0;
        this.fy = 0;
        this.mode = 'board';
    }
    // Changes a button and waits until the page has read the controller once more since. The
    // change and the count it is read against are taken in one step: a read in between (the
    // idle timer's, a frame's) would otherwise count while it saw the button as it was, and the
    // press would be lost.
    async padButton(button, down) {
        const before = await this.page.evaluate(([index, pressed]) => {
            const b = window.__pad.buttons[index];
            b.pressed = pressed;
            b.value = pressed ? 1 : 0;
            return window.__reads;
        }, [button, down]);
        await this.page.waitForFunction((n) => window.__reads > n, before, { polling: 10 });
    }
    async press(what, shift = false) {
        const cell = this.fy * 8 + this.fx;
        if (this.driver === 'keyboard') {
            await this.page.keyboard.press((shift ? 'Shift+' : '') + KEY[what]);
        } else {
            if (shift) await this.padButton(4, true);
            await this.padButton(BUTTON[what], true);
            await this.padButton(BUTTON[what], false);
            if (shift) await this.padButton(4, false);
        }
        const [x, y] = cellPoint(cell);
        const step = { left: [-1, 0], right: [1, 0], up: [0, -1], down: [0, 1] }[what];
        if (this.mode === 'board' && step && !shift) {
            this.fx = Math.min(7, Math.max(0, this.fx + step[0]));
            this.fy = Math.min(7, Math.max(0, this.fy + step[1]));
        } else if (this.mode === 'board' && step) {
            const [nx, ny] = [x + 30 * step[0], y + 30 * step[1]];
            this.lines.push(`pen down ${x} ${y}`, `pen move ${nx} ${ny}`, `pen up ${nx} ${ny}`);
        } else if (this.mode === 'board' && what === 'enter') {
            this.lines.push(`pen down ${x} ${y}`, `pen up ${x} ${y}`);
        } else if (this.mode === 'board' && what === 'f10') {
            this.lines.push('key F10');
            this.mode = 'menu';
        } else if (this.mode === 'menu') {
            this.lines.push(`key ${{ enter: 'RETURN', escape: 'ESCAPE', f10: 'F10' }[what] ||
                                    what.toUpperCase()}`);
            if (what === 'enter') this.mode = this.pick || 'board';
            if (what === 'escape' || what === 'f10') this.mode = 'board';
        } else if (this.mode === 'about' && what === 'enter') {
            this.lines.push('key RETURN');
            this.mode = 'board';
        }
        await this.settle();
    }
    async focus(cell) {
        while (this.fx < cell % 8) await this.press('right');
        while (this.fx > cell % 8) await this.press('left');
        while (this.fy < Math.floor(cell / 8)) await this.press('down');
        while (this.fy > Math.floor(cell / 8)) await this.press('up');
    }
    async ringShown() {
        const s = await this.status();
        const shown = await this.page.evaluate(() => {
            const r = document.getElementById('focus-ring');
            return r !== null && r.style.display === 'block';
        });
        return shown && s.ring !== null && s.ring.x === this.fx * 30 && s.ring.y === 26 + this.fy * 30;
    }
}

async function play(browser, baseUrl, driver) {
    const context = await browser.newContext({ viewport: { width: 800, height: 900 } });
    await context.addInitScript(emulatedPad);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${baseUrl}/?seed=${SEED}`);
    await running(page);
    const p = new KeyPlayer(page, driver);
    if (driver === 'gamepad') {
        await page.evaluate(() => {
            window.__padConnected = true;
            window.dispatchEvent(new Event('gamepadconnected'));
        });
    }
    await p.settle();
    let state = await compare(p, `${driver}-1-start`);

    const [a, b] = findScoringSwap(state.board, true);
    await p.focus(a);
    await p.press('enter');
    state = await compare(p, `${driver}-2-select`);
    check(await p.ringShown(), `${driver}: the ring shows on the focused cell`);
    await p.focus(b);
    await p.press('enter');
    state = await compare(p, `${driver}-3-scoring-swap`);

    // A pair of neighbours that makes nothing: they swap back.
    let c = 0;
    while (c < 63 && (c % 8 === 7 || scores(state.board, c, c + 1))) ++c;
    await p.focus(c);
    await p.press('enter');
    await p.press('right');
    await p.press('enter');
    state = await compare(p, `${driver}-4-swap-back`);

    const [d, e] = findScoringSwap(state.board, false);
    await p.focus(d);
    await p.press(e === d + 1 ? 'right' : 'down', true);
    state = await compare(p, `${driver}-5-drag`);

    // The menu and the box open, text and all, as the runner draws them.
    await p.press('f10');
    await compare(p, `${driver}-6a-menu`);
    p.pick = 'about';
    await p.press('enter');
    await compare(p, `${driver}-6b-about`);
    await p.press('enter');
    await compare(p, `${driver}-6-about-closed`);
    p.pick = 'board';
    await p.press('f10');
    await p.press('down');
    await p.press('enter');
    await compare(p, `${driver}-7-reset`);

    // A tap hides the ring.
    await p.tap(...cellPoint(0));
    await p.settle();
    check(!(await p.ringShown()) && (await p.status()).ring === null,
          `${driver}: a tap hides the ring`);
    await compare(p, `${driver}-8-tap`);
    check(errors.length === 0, `${driver}: no errors on the page` +
                               (errors.length ? ` (${errors[0]})` : ''));
    return { context, page, player: p };
}

// The page's main-thread time over `ms` while it waits idle, the frames it drew and the times
// it read the controllers meanwhile.
async function idleCost(page, ms) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value;
    const presents = async () => page.evaluate(() => window.Module.vantrelStatus().presents);
    const reads = async () => page.evaluate(() => window.__reads);
    const [t0, f0, r0] = [await task(), await presents(), await reads()];
    await new Promise((resolve) => setTimeout(resolve, ms));
    const [t1, f1, r1] = [await task(), await presents(), await reads()];
    return { cpuMs: (t1 - t0) * 1000, frames: f1 - f0, reads: r1 - r0 };
}

// Makes the page hidden or shown again as a tab in the background would be.
async function setHidden(page, hidden) {
    await page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
}

const server = await servePage(args.page);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
const browser = await launch(chromium);
try {
    const keyboard = await play(browser, baseUrl, 'keyboard');
    const gamepad = await play(browser, baseUrl, 'gamepad');
    // Idle for 10 s: with no controller the page is never woken; with one connected it reads
    // the controller ten times a second and draws nothing.
    const without = await idleCost(keyboard.page, 10000);
    const withPad = await idleCost(gamepad.page, 10000);
    console.log(`idle 10 s: ${without.cpuMs.toFixed(1)} ms of the page's time with no ` +
                `controller, ${withPad.cpuMs.toFixed(1)} ms with one connected`);
    check(without.frames === 0 && withPad.frames === 0, 'no frame drawn while idle');
    check(withPad.cpuMs < 100, 'idle with a controller connected, the page uses under 1% of a core');
    check(without.reads === 0, `idle with no controller, the page reads none (${without.reads})`);
    check(withPad.reads > 0, 'idle with a controller connected, the page reads it');
    await setHidden(gamepad.page, true);
    const hidden = await idleCost(gamepad.page, 2000);
    check(hidden.reads === 0 && hidden.frames === 0,
          `hidden with a controller connected, the page reads it not (${hidden.reads})`);
    await setHidden(gamepad.page, false);
    const shown = await idleCost(gamepad.page, 1000);
    check(shown.reads > 0, 'shown again, the page reads the controller again');
    await keyboard.context.close();
    await gamepad.context.close();

    // The ring over a selection on a phone, as a picture to look at.
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await phone.newPage();
    await page.goto(`${baseUrl}/?seed=${SEED}`);
    await running(page);
    const p = new KeyPlayer(page, 'keyboard');
    await p.settle();
    await p.focus(19);
    await p.press('enter');
    await p.press('right');
    check(await p.ringShown(), 'phone: the ring shows beside the selection');
    await page.screenshot({ path: path.join(args.work, 'keys-phone.png') });
    console.log(`the phone's picture: ${path.join(args.work, 'keys-phone.png')}`);
    await phone.close();
} finally {
    await browser.close();
    server.close();
}
finish();
