// served_test.mjs: a first visit to the page as `tools/web.sh --serve` serves it (--url, from the
// folder --page), in headless Chromium with its network log on: the game starts, the offline
// worker stores the page, the text and the WebAssembly come compressed (brotli, which Chromium
// takes), and everything Chromium received over the network for it, headers included, stays
// under 100 KB. Run by run_web_test.sh.
import fs from 'node:fs';
import path from 'node:path';

import { args, check, failures, running, setup } from './page_lib.mjs';

const { chromium } = setup(process.argv.slice(2), ['url']);
const netlog = path.join(args.work, 'served-netlog.json');
fs.rmSync(netlog, { force: true });
const launchArgs = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({
    executablePath: args.chromium,
    args: [...launchArgs, `--log-net-log=${netlog}`],
});
const page = await browser.newPage();
await page.goto(args.url);
await running(page);
// Done once the worker is in control and its cache holds every file it lists.
const stored = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    for (let i = 0; i < 400 && navigator.serviceWorker.controller === null; ++i) {
        await new Promise((done) => setTimeout(done, 25));
    }
    const names = await caches.keys();
    return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : -1;
});
const listed = /var FILES = \[(.*)\];/.exec(fs.readFileSync(path.join(args.page, 'sw.js'), 'utf8'));
const files = listed === null ? 0 : listed[1].split(',').length;
check(files > 0 && stored === files, `the offline worker stored the ${files} files it lists (${stored})`);
await browser.close(); // the network log is complete once the browser is gone

// The log: numbered event types, each event with its parameters.
const log = JSON.parse(fs.readFileSync(netlog, 'utf8'));
const type = log.constants.logEventTypes;
let received = 0;
let compressed = 0;
for (const event of log.events) {
    if (event.type === type.SOCKET_BYTES_RECEIVED) {
        received += event.params.byte_count;
    } else if (event.type === type.HTTP_TRANSACTION_READ_RESPONSE_HEADERS) {
        const headers = (event.params.headers || []).join('\n').toLowerCase();
        if (/content-encoding: (br|gzip)/.test(headers)) ++compressed;
    }
}
check(compressed >= 4, `the page's text and WebAssembly came compressed (${compressed} answers)`);
check(received > 0 && received < 100000,
      `a first visit received ${received} bytes over the network, under 100 KB`);
process.exit(failures === 0 ? 0 : 1);
