// first_picture.mjs: the web page's first picture against a bare wasm page's, in headless
// Chromium: each round loads both pages (in turns, the order swapped every round, each in a fresh
// browser context) and takes the moment of the first putImageData on the page's clock (from the
// start of the navigation), and the refresh of the display that first shows it (the animation
// frame it was put in, or the next one when it was put outside one); the ratios are taken within
// the round. Prints medians and ranges.
// Run by bench/ratios.sh.
//   node first_picture.mjs --game DIR --bare DIR --chromium PATH --modules DIR [--rounds N]
import { servePage } from '../../tests/web/static_server.mjs';
import { createRequire } from 'node:module';
import path from 'node:path';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
    args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const name of ['game', 'bare', 'chromium', 'modules']) {
    if (!args[name]) {
        console.error(`first_picture.mjs: missing --${name}`);
        process.exit(2);
    }
}
const rounds = Number(args.rounds || 15);
const require = createRequire(path.join(path.resolve(args.modules), 'package.json'));
const { chromium } = require('playwright-core');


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

const median = (v) => {
    const s = [...v].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const game = await servePage(args.game);
const bare = await servePage(args.bare);
const gameUrl = `http://127.0.0.1:${game.address().port}/?seed=1`;
const bareUrl = `http://127.0.0.1:${bare.address().port}/`;
const launchArgs = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: args.chromium, args: launchArgs });
const g = [];
const b = [];
const ratios = [];
const gs = [];
const bs = [];
const shownRatios = [];
let measures = 0;
try {
    await firstPicture(browser, gameUrl); // the browser's own caches warmed for both
    await firstPicture(browser, bareUrl);
    for (let round = 0; round < rounds; ++round) {
        let gr;
        let br;
        if (round % 2 === 0) {
            gr = await firstPicture(browser, gameUrl);
            br = await firstPicture(browser, bareUrl);
        } else {
            br = await firstPicture(browser, bareUrl);
            gr = await firstPicture(browser, gameUrl);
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
}
const range = (v, d) => `[${Math.min(...v).toFixed(d)}-${Math.max(...v).toFixed(d)}]`;
console.log(`  bare wasm page, first picture: median ${median(b).toFixed(1)} ms ${range(b, 1)}`);
console.log(`  game page, first picture:      median ${median(g).toFixed(1)} ms ${range(g, 1)}` +
            ` (${measures} measureText calls before it)`);
console.log(`  ratio (${rounds} rounds, interleaved): median ${median(ratios).toFixed(2)}x ${range(ratios, 2)}`);
console.log(`  shown at the display's refresh: bare ${median(bs).toFixed(1)} ms ${range(bs, 1)}, ` +
            `game ${median(gs).toFixed(1)} ms ${range(gs, 1)}, ratio ${median(shownRatios).toFixed(2)}x ` +
            `${range(shownRatios, 2)}`);
