// offline_test.mjs: the page as an installable offline game in headless Chromium. Its manifest
// as Chromium parses it (DevTools protocol), its worker activated and in control; loaded once,
// then offline: it starts again, with its seed, and a move plays. Then a second build at the same
// address (--page2, the same page with a changed index.html and its own worker): the next start
// runs it, and the first build's cache is gone.
//   node offline_test.mjs --page DIR --page2 DIR --runner PROGRAM --chromium PATH --modules DIR
//                         --work DIR
import fs from 'node:fs';
import path from 'node:path';

import {
    Player, SEED, args, cellPoint, check, compare, finish, findScoringSwap, launch, runRunner,
    running, servePage, setup,
} from './page_lib.mjs';

const { chromium } = setup(process.argv.slice(2), ['page2']);

// The build's name as its worker has it.
function buildOf(dir) {
    const m = /var BUILD = '([0-9a-f]+)';/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'));
    if (m === null) throw new Error(`${dir}/sw.js names no build`);
    return m[1];
}

async function start(page, url) {
    await page.goto(url);
    await running(page);
}

// The worker's state as the page sees it, once one is in control and done activating (`ready`
// comes as soon as a worker is active, which may still be activating).
function worker(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const settled = () => navigator.serviceWorker.controller !== null &&
            registration.active !== null && registration.active.state !== 'activating';
        for (let i = 0; i < 200 && !settled(); ++i) {
            await new Promise((done) => setTimeout(done, 25));
        }
        return {
            active: registration.active && registration.active.state,
            controlled: navigator.serviceWorker.controller !== null,
            caches: await caches.keys(),
        };
    });
}

async function manifest(page) {
    const session = await page.context().newCDPSession(page);
    const got = await session.send('Page.getAppManifest');
    let parsed = null;
    try {
        parsed = JSON.parse(got.data);
    } catch (e) {
        // reported below
    }
    check(got.errors.length === 0 && parsed !== null,
          `Chromium parses the manifest without errors (${JSON.stringify(got.errors)})`);
    if (parsed !== null) {
        const icons = (parsed.icons || []).map((i) => `${i.sizes}/${i.purpose || 'any'}`).sort();
        check(parsed.name === 'Vantrel' && parsed.short_name === 'Vantrel' &&
              parsed.display === 'standalone' && Boolean(parsed.theme_color) &&
              Boolean(parsed.background_color) &&
              icons.join() === '192x192/any,512x512/any,512x512/maskable',
              `the manifest names the game, its colours, standalone and its icons (${icons})`);
    }
    // The icons it names are there to be fetched.
    const fetched = await page.evaluate(async (srcs) => {
        const codes = [];
        for (const src of srcs) codes.push((await fetch(src)).status);
        return codes;
    }, (parsed && parsed.icons || []).map((i) => i.src));
    check(fetched.length === 3 && fetched.every((s) => s === 200), `its icons load (${fetched})`);
    await session.detach();
}

async function offline(browser, baseUrl, server) {
    const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const url = `${baseUrl}/?seed=${SEED}`;
    const first = buildOf(args.page);
    const second = buildOf(args.page2);
    check(first !== second, `a changed page is a new build (${first}, ${second})`);

    await start(page, url);
    let w = await worker(page);
    check(w.active === 'activated' && w.controlled,
          `the worker is activated and controls the page (${JSON.stringify(w)})`);
    check(w.caches.join() === `vantrel-${first}`, `the page is stored under its build (${w.caches})`);
    await manifest(page);

    // Offline, the same address starts the same game, and a move plays.
    await context.setOffline(true);
    server.down = true;
    await page.reload();
    await running(page);
    check(true, 'offline, the page starts again and shows its first picture');
    const player = new Player(page);
    await player.settle();
    const dealt = await compare(player, 'offline-1-start');
    const [a, b] = findScoringSwap(dealt.board, false);
    await player.tap(...cellPoint(a));
    await player.tap(...cellPoint(b));
    await player.settle();
    const moved = await compare(player, 'offline-2-move');
    check(moved.board.join() !== dealt.board.join(), 'offline, a move plays');

    // The second build at the same address. The start that finds it still runs the first (it
    // was stored); once the new worker has taken over, the next start runs the second.
    server.root = args.page2;
    server.down = false;
    await context.setOffline(false);
    await page.reload();
    await running(page);
    for (let waited = 0; waited < 20000; waited += 100) {
        const names = await page.evaluate(() => caches.keys());
        if (names.join() === `vantrel-${second}`) break;
        await new Promise((done) => setTimeout(done, 100));
    }
    check(await page.evaluate(() => document.querySelector('meta[name="vantrel-test-build"]') === null &&
                                    document.documentElement.dataset.state === 'running'),
          'the game that found the second build goes on with the first');
    await page.close();
    const next = await context.newPage();
    next.on('pageerror', (e) => errors.push(e.message));
    await context.setOffline(true);
    server.down = true;
    await start(next, url);
    const marker = await next.evaluate(
        () => document.querySelector('meta[name="vantrel-test-build"]') !== null);
    check(marker, 'the next start runs the second build (offline, from its cache)');
    w = await worker(next);
    check(w.active === 'activated' && w.controlled && w.caches.join() === `vantrel-${second}`,
          `the first build's cache is gone (${w.caches})`);
    check(errors.length === 0, `no errors on the page${errors.length ? ': ' + errors.join('; ') : ''}`);
    await context.close();
}

const server = await servePage(args.page);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
const browser = await launch(chromium);
try {
    await offline(browser, baseUrl, server);
} finally {
    await browser.close();
    server.close();
}
finish();
