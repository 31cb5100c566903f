// first_picture.mjs: the web page's first picture against a bare wasm page's, in headless
// Chromium: each round loads both pages (in turns, the order swapped every round, each in a fresh
// browser context) and takes the moment of the first putImageData on the page's clock (from the
// start of the navigation), and the refresh of the display that first shows it (the animation
// frame it was put in, or the next one when it was put outside one); the ratios are taken within
// the round. Prints medians and ranges. With --before, another build of the game's page (the
// main branch before a change) is measured in the same rounds, in turn with the other two.
// Run by bench/ratios.sh.
//   node first_picture.mjs --game DIR --bare DIR --chromium PATH --modules DIR [--rounds N]
//                          [--before DIR]
import { servePage } from '../../tests/web/static_server.mjs';
import { benchArgs, median } from './harness.mjs';

const { args, launch } = benchArgs('first_picture.mjs', ['game', 'bare']);
const rounds = Number(args.rounds || 15);


// Notes the first putImageData of any 2D context on the page, and how many measureText calls
// came before it.
function watch() {
    const proto = CanvasRenderingContext2D.prototype;
    const put = proto.putImageData;
    const measure = proto.measureText;
    window.__measures = 0;
    proto.measureText = function (...a) {
        if (window.__firstPicture === undefined) {
            window.__measures++;
        }
        return measure.apply(this, a);
    };
    // The refresh an animation frame's callbacks belong to, while they run.
    let refresh;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((t) => {
        refresh = t;
        try {
            return callback(t);
        } finally {
            refresh = undefined;
        }
    });
    proto.putImageData = function (...a) {
        if (window.__firstPicture === undefined) {
            window.__firstPicture = performance.now();
            if (refresh !== undefined) {
                window.__firstShown = refresh;
            } else {
                request((t) => { window.__firstShown = t; });
            }
        }
        return put.apply(this, a);
    };
    if (typeof OffscreenCanvasRenderingContext2D !== 'undefined') {
        const om = OffscreenCanvasRenderingContext2D.prototype.measureText;
        OffscreenCanvasRenderingContext2D.prototype.measureText = function (...a) {
            if (window.__firstPicture === undefined) {
                window.__measures++;
            }
            return om.apply(this, a);
        };
    }
}

async function firstPicture(browser, url) {
    const context = await browser.newContext();
    await context.addInitScript(watch);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__firstShown !== undefined, null, { timeout: 20000 });
    const r = await page.evaluate(() => ({ ms: window.__firstPicture, shown: window.__firstShown,
                                           measures: window.__measures }));
    await context.close();
    return r;
}


const game = await servePage(args.game);
const bare = await servePage(args.bare);
const before = args.before ? await servePage(args.before) : null;
const gameUrl = `http://127.0.0.1:${game.address().port}/?seed=1`;
const bareUrl = `http://127.0.0.1:${bare.address().port}/`;
const beforeUrl = before ? `http://127.0.0.1:${before.address().port}/?seed=1` : null;
const p = []; // the page before: put, shown, and each as a ratio to the bare page's
const ps = [];
const pRatios = [];
const psRatios = [];
const browser = await launch();
const g = [];
const b = [];
const ratios = [];
const gs = [];
const bs = [];
const shownRatios = [];
let measures = 0;
try {
    const urls = [gameUrl, bareUrl, ...(beforeUrl ? [beforeUrl] : [])];
    for (const url of urls) {
        await firstPicture(browser, url); // the browser's own caches warmed for each
    }
    for (let round = 0; round < rounds; ++round) {
        // Each page first, second (and third) in turn.
        const order = urls.map((_, i) => urls[(i + round) % urls.length]);
        const r = {};
        for (const url of order) {
            r[url] = await firstPicture(browser, url);
        }
        const gr = r[gameUrl];
        const br = r[bareUrl];
        if (beforeUrl) {
            const pr = r[beforeUrl];
            p.push(pr.ms);
            ps.push(pr.shown);
            pRatios.push(pr.ms / br.ms);
            psRatios.push(pr.shown / br.shown);
        }
        g.push(gr.ms);
        b.push(br.ms);
        ratios.push(gr.ms / br.ms);
        gs.push(gr.shown);
        bs.push(br.shown);
        shownRatios.push(gr.shown / br.shown);
        measures = gr.measures;
    }
} finally {
    await browser.close();
    game.close();
    bare.close();
    if (before) before.close();
}
const range = (v, d) => `[${Math.min(...v).toFixed(d)}-${Math.max(...v).toFixed(d)}]`;
console.log(`  bare wasm page, first picture: median ${median(b).toFixed(1)} ms ${range(b, 1)}`);
console.log(`  game page, first picture:      median ${median(g).toFixed(1)} ms ${range(g, 1)}` +
            ` (${measures} measureText calls before it)`);
console.log(`  ratio (${rounds} rounds, interleaved): median ${median(ratios).toFixed(2)}x ${range(ratios, 2)}`);
console.log(`  shown at the display's refresh: bare ${median(bs).toFixed(1)} ms ${range(bs, 1)}, ` +
            `game ${median(gs).toFixed(1)} ms ${range(gs, 1)}, ratio ${median(shownRatios).toFixed(2)}x ` +
            `${range(shownRatios, 2)}`);
if (before) {
    console.log(`  the page before: first picture ${median(p).toFixed(1)} ms ${range(p, 1)}, ratio ` +
                `${median(pRatios).toFixed(2)}x ${range(pRatios, 2)}; shown ${median(ps).toFixed(1)} ms ` +
                `${range(ps, 1)}, ratio ${median(psRatios).toFixed(2)}x ${range(psRatios, 2)}`);
}
