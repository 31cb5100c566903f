// page_trace.mjs: what the renderer's main thread does before a page's first picture, from
// Chromium's performance trace (playwright-core's tracing): for each round (a fresh browser
// context, the first round, which warms the caches, left out) the trace from the navigation to
// the first putImageData, the time of each kind of event at the top of the main thread's tasks
// and under them (parsing, script, the WebAssembly compiled and instantiated, style and layout)
// summed, and the median over the rounds. Not a test; what docs/performance.md quotes for the
// page's own start beside page_timeline.mjs.
//   node page_trace.mjs --page DIR --chromium PATH --modules DIR [--rounds N] [--keep FILE]
// --keep writes the last round's whole trace, for a trace viewer.
import { servePage } from '../../tests/web/static_server.mjs';
import fs from 'node:fs';
import { benchArgs, median } from './harness.mjs';

const { args, launch } = benchArgs('page_trace.mjs', ['page']);
const rounds = Number(args.rounds || 7);

// Marks the first putImageData in the trace (a user-timing mark), before the page's scripts run.
function watch() {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
        if (window.__firstPicture === undefined) {
            window.__firstPicture = performance.now();
            performance.mark('first putImageData');
        }
        return put.apply(this, a);
    };
}

const CATEGORIES = ['devtools.timeline', 'v8', 'v8.wasm', 'blink.user_timing', 'loading',
                    'disabled-by-default-devtools.timeline', 'disabled-by-default-v8.compile'];

// The main thread's time by event name up to the first picture, each event's own time (less
// the events nested in it), in ms; and the moment of that picture from the navigation.
function summarise(trace) {
    const events = trace.traceEvents;
    const mainThreads = new Set(events
        .filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain')
        .map((e) => `${e.pid}:${e.tid}`));
    const mark = events.find((e) => e.name === 'first putImageData');
    const start = events.find((e) => e.name === 'navigationStart' && mark && e.pid === mark.pid);
    if (!mark || !start) {
        throw new Error('the trace has no navigation start or first picture');
    }
    const key = `${mark.pid}:${mark.tid}`;
    if (!mainThreads.has(key)) {
        throw new Error('the first picture is not on a renderer main thread');
    }
    const spans = events.filter((e) => `${e.pid}:${e.tid}` === key && e.ph === 'X' &&
                                      e.ts >= start.ts && e.ts < mark.ts && e.dur > 0)
        .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const own = {};
    const stack = [];
    let busy = 0;
    for (const e of spans) {
        const end = Math.min(e.ts + e.dur, mark.ts);
        while (stack.length && stack[stack.length - 1].end <= e.ts) stack.pop();
        const parent = stack[stack.length - 1];
        if (parent) {
            own[parent.name] -= (end - e.ts) / 1000;
        } else {
            busy += (end - e.ts) / 1000;
        }
        own[e.name] = (own[e.name] || 0) + (end - e.ts) / 1000;
        stack.push({ name: e.name, end });
    }
    return { own, busy, firstMs: (mark.ts - start.ts) / 1000 };
}

const server = await servePage(args.page);
const browser = await launch();
const seen = {};
const busy = [];
const first = [];
try {
    for (let round = 0; round <= rounds; ++round) {
        const context = await browser.newContext();
        await context.addInitScript(watch);
        const page = await context.newPage();
        await browser.startTracing(page, { categories: CATEGORIES });
        await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1`);
        await page.waitForFunction(() => window.__firstPicture !== undefined, null,
                                   { timeout: 20000 });
        const buffer = await browser.stopTracing();
        await context.close();
        if (round === rounds && args.keep) {
            fs.writeFileSync(args.keep, buffer);
        }
        if (round > 0) {
            const s = summarise(JSON.parse(buffer.toString('utf8')));
            for (const [name, ms] of Object.entries(s.own)) {
                (seen[name] = seen[name] || []).push(ms);
            }
            busy.push(s.busy);
            first.push(s.firstMs);
        }
    }
} finally {
    await browser.close();
    server.close();
}
console.log(`  first picture ${median(first).toFixed(1)} ms after the navigation; the main ` +
            `thread busy ${median(busy).toFixed(1)} ms of it (medians of ${rounds} rounds)`);
for (const [name, v] of Object.entries(seen)) {
    while (v.length < rounds) v.push(0); // a round without that event
}
for (const [name, v] of Object.entries(seen).sort((a, b) => median(b[1]) - median(a[1]))) {
    if (median(v) >= 0.1) {
        console.log(`  ${median(v).toFixed(1).padStart(6)} ms  ${name}`);
    }
}
