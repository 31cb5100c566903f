// page_timeline.mjs: where a page's time goes before its first picture, in headless Chromium:
// the median over the rounds (the first, which warms the caches, left out) of when each file
// arrived, when the program's script first ran, when the module was asked for and was ready,
// when the document was parsed, and the first putImageData, in ms from the start of the
// navigation. Not a test; what docs/performance.md quotes for the page's own start.
//   node page_timeline.mjs --page DIR --chromium PATH --modules DIR [--rounds N]
import { servePage } from '../../tests/web/static_server.mjs';
import { benchArgs, median } from './harness.mjs';

const { args, launch } = benchArgs('page_timeline.mjs', ['page']);
const rounds = Number(args.rounds || 9);

const server = await servePage(args.page);

// Notes the moments on the page's clock, before any of its own scripts run.
function watch() {
    const t = (window.__moments = {});
    const mark = (name) => { if (t[name] === undefined) t[name] = performance.now(); };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
        mark('first putImageData');
        return put.apply(this, a);
    };
    let module;
    Object.defineProperty(window, 'Module', { configurable: true,
        get() { return module; }, set(v) { mark('program script runs'); module = v; } });
    const instantiate = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = function (...a) {
        mark('module asked for');
        return instantiate.apply(this, a).then((r) => { mark('module ready'); return r; });
    };
    document.addEventListener('DOMContentLoaded', () => mark('document parsed'));
}

const browser = await launch();
const seen = {};
try {
    for (let round = 0; round <= rounds; ++round) {
        const context = await browser.newContext();
        await context.addInitScript(watch);
        const page = await context.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1`);
        await page.waitForFunction(() => window.__moments['first putImageData'] !== undefined,
                                   null, { timeout: 20000 });
        const moments = await page.evaluate(() => {
            const m = { ...window.__moments };
            for (const e of performance.getEntriesByType('resource')) {
                m[`${e.name.split('/').pop()} arrived`] = e.responseEnd;
            }
            return m;
        });
        await context.close();
        if (round > 0) {
            for (const [name, ms] of Object.entries(moments)) {
                (seen[name] = seen[name] || []).push(ms);
            }
        }
    }
} finally {
    await browser.close();
    server.close();
}
for (const [name, v] of Object.entries(seen).sort((a, b) => median(a[1]) - median(b[1]))) {
    console.log(`  ${median(v).toFixed(1).padStart(6)} ms  ${name}`);
}
