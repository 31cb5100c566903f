// page_lib.mjs: what the browser tests share: the command line, playwright-core from the pinned
// modules, a small PNG reader and writer, the headless runner (the screen and board for the same
// seed and events), a static server for the page, a player of pen events and the comparison of
// the canvas with the runner's screen. Imported by web_test.mjs, phone_test.mjs and
// offline_test.mjs.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

export { servePage } from './static_server.mjs';

export const W = 240;
export const H = 322;
export const SEED = 20261218;
export const SETTLE_MS = 20000;

// The options every test takes (--page, --runner, --chromium, --modules, --work) and any it
// names besides; loads playwright-core from --modules.
export let args = {};
export function setup(argv, extra = []) {
    args = {};
    for (let i = 0; i < argv.length; i += 2) {
        if (!argv[i].startsWith('--') || i + 1 >= argv.length) {
            throw new Error(`bad argument ${argv[i]}`);
        }
        args[argv[i].slice(2)] = argv[i + 1];
    }
    for (const name of ['page', 'runner', 'chromium', 'modules', 'work', ...extra]) {
        if (!args[name]) {
            throw new Error(`missing --${name}`);
        }
    }
    const require = createRequire(path.join(path.resolve(args.modules), 'package.json'));
    return require('playwright-core');
}

export async function launch(chromium) {
    const launchArgs = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    return chromium.launch({ executablePath: args.chromium, args: launchArgs });
}

// ---- PNG, just enough for the runner's 8-bit RGB and for saving failures ----

export function decodePng(file) {
    const data = fs.readFileSync(file);
    let pos = 8;
    let width = 0;
    let height = 0;
    let colourType = 0;
    const idat = [];
    while (pos < data.length) {
        const length = data.readUInt32BE(pos);
        const type = data.toString('latin1', pos + 4, pos + 8);
        const body = data.subarray(pos + 8, pos + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[12] !== 0) {
                throw new Error(`${file}: only 8-bit, non-interlaced PNGs are read here`);
            }
            colourType = body[9];
        } else if (type === 'IDAT') {
            idat.push(body);
        }
        pos += 12 + length;
    }
    const channels = { 2: 3, 6: 4 }[colourType];
    if (!channels) {
        throw new Error(`${file}: colour type ${colourType} is not read here`);
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const rgba = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0;
            const b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 0xff;
        }
        for (let x = 0; x < width; ++x) {
            const o = (y * width + x) * 4;
            rgba[o] = line[x * channels];
            rgba[o + 1] = line[x * channels + 1];
            rgba[o + 2] = line[x * channels + 2];
            rgba[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        previous = line;
    }
    return { width, height, rgba };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
export function writePng(file, width, height, rgba) {
    const chunk = (type, body) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(body.length, 0);
        head.write(type, 4, 'latin1');
        const crc = Buffer.alloc(4);
        crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
        return Buffer.concat([head, body, crc]);
    };
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(width, 0);
    ihdr.writeUInt32BE(height, 4);
    ihdr.set([8, 6, 0, 0, 0], 8);
    const raw = Buffer.alloc((width * 4 + 1) * height);
    for (let y = 0; y < height; ++y) {
        rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
    }
    fs.writeFileSync(file, Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0)),
    ]));
}

// ---- the headless runner ----

// The screen and the final board after `lines` (events-file lines) from the start.
export function runRunner(name, lines) {
    const events = path.join(args.work, `${name}.events`);
    const png = path.join(args.work, `${name}.expected.png`);
    const trace = path.join(args.work, `${name}.trace.jsonl`);
    fs.writeFileSync(events, lines.map((l) => l + '\n').join(''));
    execFileSync(args.runner, ['--headless', '--seed', String(SEED), '--events', events,
                               '--png', png, '--trace', trace], { stdio: 'inherit' });
    let board = null;
    for (const line of fs.readFileSync(trace, 'utf8').split('\n')) {
        if (line.includes('"Board"')) board = JSON.parse(line).Board;
    }
    if (board === null || board.length !== 64) {
        throw new Error(`${trace}: no board in the runner's trace`);
    }
    return { image: decodePng(png), board };
}

// A neighbouring pair of cells whose exchange makes a run of three, as the rules would find
// it; `horizontal` first when asked. Null when the board has none.
export function findScoringSwap(board, preferHorizontal) {
    const at = (b, r, c) => (r < 0 || r > 7 || c < 0 || c > 7 ? -1 : b[r * 8 + c]);
    const runsThrough = (b, cell) => {
        const r = Math.floor(cell / 8);
        const c = cell % 8;
        const kind = b[cell];
        for (const [dr, dc] of [[0, 1], [1, 0]]) {
            let n = 1;
            for (let k = 1; at(b, r + dr * k, c + dc * k) === kind; ++k) ++n;
            for (let k = 1; at(b, r - dr * k, c - dc * k) === kind; ++k) ++n;
            if (n >= 3) return true;
        }
        return false;
    };
    const found = [];
    for (let a = 0; a < 64; ++a) {
        for (const b of [a % 8 < 7 ? a + 1 : -1, a + 8 < 64 ? a + 8 : -1]) {
            if (b < 0) continue;
            const t = board.slice();
            [t[a], t[b]] = [t[b], t[a]];
            if (runsThrough(t, a) || runsThrough(t, b)) found.push([a, b]);
        }
    }
    const horizontal = found.filter(([a, b]) => b === a + 1);
    return (preferHorizontal && horizontal.length > 0 ? horizontal[0] : found[0]) || null;
}

// The centre of a board cell, in screen pixels (the game's window starts below the top bar).
export const cellPoint = (cell) => [(cell % 8) * 30 + 15, 26 + Math.floor(cell / 8) * 30 + 15];

// ---- the page ----

// Serves the folder `server.root` (changed by a test to put a new build at the same address)
// with the types a browser checks; nothing while `server.down`.
export class Player {
    constructor(page) {
        this.page = page;
        this.lines = [];
    }
    async box() {
        return this.page.evaluate(() => {
            const r = document.getElementById('screen').getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
    }
    async client(x, y) {
        const b = await this.box();
        return [b.left + (x + 0.5) * b.width / W, b.top + (y + 0.5) * b.height / H];
    }
    async down(x, y) {
        const [cx, cy] = await this.client(x, y);
        await this.page.mouse.move(cx, cy);
        await this.page.mouse.down();
        this.lines.push(`pen down ${x} ${y}`);
    }
    async move(x, y) {
        const [cx, cy] = await this.client(x, y);
        await this.page.mouse.move(cx, cy);
        this.lines.push(`pen move ${x} ${y}`);
    }
    async up(x, y) {
        const [cx, cy] = await this.client(x, y);
        await this.page.mouse.move(cx, cy);
        await this.page.mouse.up();
        this.lines.push(`pen up ${x} ${y}`);
    }
    async tap(x, y) {
        await this.down(x, y);
        await this.up(x, y);
    }
    // Ctrl with a letter; whether the page kept the key from the browser.
    async ctrlKey(letter) {
        await this.page.evaluate(() => {
            window.__prevented = null;
            const listener = (e) => {
                if (e.code.startsWith('Key')) {
                    window.__prevented = e.defaultPrevented;
                    window.removeEventListener('keydown', listener);
                }
            };
            window.addEventListener('keydown', listener);
        });
        await this.page.keyboard.press(`Control+Key${letter}`);
        this.lines.push(`key CTRL+${letter}`);
        return this.page.evaluate(() => window.__prevented);
    }
    async status() {
        return this.page.evaluate(() => window.Module.vantrelStatus());
    }
    // Waits until the program has taken every queued input and waits for more.
    async settle() {
        await this.page.waitForFunction(() => {
            const s = window.Module && window.Module.vantrelStatus && window.Module.vantrelStatus();
            return s && s.idle && s.queued === 0;
        }, null, { timeout: SETTLE_MS, polling: 20 });
    }
    async canvas() {
        const b64 = await this.page.evaluate(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000) {
                s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            }
            return btoa(s);
        });
        return Buffer.from(b64, 'base64');
    }
}

// Waits until the page's game runs (its first picture is on the canvas).
export function running(page) {
    return page.waitForFunction(() => document.documentElement.dataset.state === 'running');
}

export let failures = 0;
export function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) ++failures;
}

// Compares the canvas with the runner's screen for the same events, every pixel, text too (the
// page draws the same built-in glyphs).
export async function compare(player, name) {
    const expected = runRunner(name, player.lines);
    const actual = await player.canvas();
    const e = expected.image;
    let differ = 0;
    let first = '';
    if (e.width !== W || e.height !== H || actual.length !== W * H * 4) {
        check(false, `${name}: sizes differ`);
        return expected;
    }
    for (let y = 0; y < H; ++y) {
        for (let x = 0; x < W; ++x) {
            const o = (y * W + x) * 4;
            if (actual[o] !== e.rgba[o] || actual[o + 1] !== e.rgba[o + 1] ||
                actual[o + 2] !== e.rgba[o + 2]) {
                if (differ++ === 0) {
                    first = ` first at (${x},${y}): page ${actual.subarray(o, o + 3).join(',')}` +
                            ` runner ${e.rgba.subarray(o, o + 3).join(',')}`;
                }
            }
        }
    }
    const saved = path.join(args.work, `${name}.actual.png`);
    if (differ > 0) {
        writePng(saved, W, H, actual);
    } else {
        fs.rmSync(saved, { force: true }); // left by an earlier failed run
    }
    check(differ === 0, `${name}: the canvas matches the runner's screen` +
                        (differ ? ` (${differ} pixels differ;${first})` : ''));
    return expected;
}

// Ends a test: the count of failed checks decides the exit code.
export function finish() {
    if (failures > 0) {
        console.log(`${failures} check(s) failed; pictures are in ${args.work}`);
        process.exit(1);
    }
    console.log('all checks passed');
}
