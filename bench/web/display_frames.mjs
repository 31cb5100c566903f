// display_frames.mjs: the page's frames against the display's refreshes during a move, in headless
// Chromium, at each CPU throttling rate given. A loop of the page's own animation frames notes at
// every refresh how many frames the game has presented (vantrelStatus().presents, frames that
// changed nothing included); over a move (a scoring swap, from the refresh of its first frame to
// that of its last) a refresh with no new frame showed the frame before again (repeated) and one
// with two or more showed only the last (a frame never seen). Prints each rate's totals over the
// rounds. Run by bench/ratios.sh.
//   node display_frames.mjs --game DIR --chromium PATH --modules DIR [--rates 1,4] [--rounds N]
import { servePage } from '../../tests/web/static_server.mjs';
import { benchArgs } from './harness.mjs';

const { args, launch } = benchArgs('display_frames.mjs', ['game']);
const rounds = Number(args.rounds || 5);
const rates = (args.rates || '1,4').split(',').map(Number);

// Before the page's own scripts: the refresh loop, registered first so that in every refresh it
// runs before the game's own animation frame (it sees the frames of the refreshes before).
function watch() {
    window.__ticks = [];
    const loop = (t) => {
        const status = window.Module && window.Module.vantrelStatus;
        window.__ticks.push([t, status ? window.Module.vantrelStatus().presents : 0]);
        requestAnimationFrame(loop);
    };
    requestAnimationFrame(loop);
}

// A scoring swap of seed 1234: the gem at client (45, 45) with the one below it (screen pixels).
const SEED = 1234;
const TAPS = [[45, 45 + 26], [45, 75 + 26]];

async function tap(page, [x, y]) {
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.click(box.x + (x + 0.5) * box.width / 240, box.y + (y + 0.5) * box.height / 322);
}

async function idle(page) {
    await page.waitForFunction(() => window.Module && window.Module.vantrelStatus &&
                                     window.Module.vantrelStatus().idle, null, { timeout: 20000 });
}

async function move(browser, url, rate) {
    const context = await browser.newContext();
    await context.addInitScript(watch);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(url);
    await idle(page);
    await tap(page, TAPS[0]);
    await idle(page);
    await page.waitForTimeout(200);
    const from = await page.evaluate(() => window.__ticks.length);
    await tap(page, TAPS[1]);
    await page.waitForTimeout(100);
    await idle(page);
    await page.waitForTimeout(300);
    const ticks = await page.evaluate((n) => window.__ticks.slice(n), from);
    await context.close();
    // Frames presented in each refresh: what the next refresh's loop sees added.
    const added = [];
    for (let k = 0; k + 1 < ticks.length; ++k) added.push(ticks[k + 1][1] - ticks[k][1]);
    const first = added.findIndex((d) => d > 0);
    let last = added.length - 1;
    while (last >= 0 && added[last] === 0) --last;
    const r = { frames: 0, refreshes: 0, repeated: 0, unseen: 0 };
    for (let k = first; k >= 0 && k <= last; ++k) {
        r.frames += added[k];
        r.refreshes += 1;
        r.repeated += added[k] === 0 ? 1 : 0;
        r.unseen += added[k] > 1 ? added[k] - 1 : 0;
    }
    if (process.env.SHOW_REFRESHES) console.log(added.slice(first, last + 1).join(''));
    return r;
}

const game = await servePage(args.game);
const url = `http://127.0.0.1:${game.address().port}/?seed=${SEED}`;
const browser = await launch();
try {
    await move(browser, url, 1); // the browser's own caches warmed
    for (const rate of rates) {
        const all = { frames: 0, refreshes: 0, repeated: 0, unseen: 0 };
        const each = [];
        for (let round = 0; round < rounds; ++round) {
            const r = await move(browser, url, rate);
            for (const k of Object.keys(all)) all[k] += r[k];
            each.push(`${r.frames}/${r.refreshes}/${r.repeated}/${r.unseen}`);
        }
        console.log(`  ${rate}x CPU throttling, ${rounds} moves: ${all.frames} frames over ` +
                    `${all.refreshes} refreshes, ${all.repeated} repeated, ${all.unseen} never seen` +
                    ` (each move frames/refreshes/repeated/unseen: ${each.join(' ')})`);
    }
} finally {
    await browser.close();
    game.close();
}
