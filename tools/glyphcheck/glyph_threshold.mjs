// glyph_threshold.mjs GLYPHS MODULES CHROMIUM: the browser's 11-pixel sans-serif glyphs of the
// printable ASCII characters, drawn as the page's glyph source draws them (fillText at a
// whole-pixel origin) in headless Chromium, cut to one bit at each alpha threshold and compared
// pixel by pixel with the desktop program's one-bit glyphs (GLYPHS, from vantrel_mono_glyphs).
// Prints how many pixels differ at 128 (the page's threshold), at the best one and at 64.
// Run by tools/glyph_threshold.sh.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [glyphsFile, modules, executablePath] = process.argv.slice(2);
const glyphs = JSON.parse(fs.readFileSync(glyphsFile, 'utf8'));
const { chromium } = createRequire(path.join(path.resolve(modules), 'package.json'))('playwright-core');
const SIZE = 40; // each glyph's canvas, its origin at (ORIGIN, BASELINE)
const ORIGIN = 10;
const BASELINE = 25;

const browser = await chromium.launch({
    executablePath,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
});
const page = await browser.newPage();
await page.setContent(`<canvas width="${SIZE}" height="${SIZE}"></canvas>`);
const face = await page.evaluate(() => {
    const c = document.querySelector('canvas').getContext('2d');
    c.font = '11px sans-serif';
    return c.font;
});
const alphas = await page.evaluate(([codes, size, x, y]) => {
    const c = document.querySelector('canvas').getContext('2d', { willReadFrequently: true });
    return codes.map((code) => {
        c.clearRect(0, 0, size, size);
        c.font = '11px sans-serif';
        c.textBaseline = 'alphabetic';
        c.fillText(String.fromCodePoint(code), x, y);
        const data = c.getImageData(0, 0, size, size).data;
        return Array.from({ length: size * size }, (_, i) => data[i * 4 + 3]);
    });
}, [glyphs.map((g) => g.code), SIZE, ORIGIN, BASELINE]);
const version = browser.version();
await browser.close();

let inked = 0;
const ink = glyphs.map((g) => {
    const on = new Uint8Array(SIZE * SIZE);
    for (let y = 0; y < g.rows; ++y) {
        for (let x = 0; x < g.width; ++x) {
            if (g.ink[y * g.width + x] === '1') {
                on[(BASELINE - g.top + y) * SIZE + ORIGIN + g.left + x] = 1;
                ++inked;
            }
        }
    }
    return on;
});
const differing = (threshold) => {
    let n = 0;
    ink.forEach((on, k) => {
        for (let i = 0; i < SIZE * SIZE; ++i) n += (alphas[k][i] >= threshold ? 1 : 0) !== on[i] ? 1 : 0;
    });
    return n;
};
let best = 1;
for (let t = 1; t < 256; ++t) {
    if (differing(t) < differing(best)) best = t;
}
console.log(`Chromium ${version}, ${face}, ${glyphs.length} glyphs, ${inked} pixels inked one bit deep:`);
console.log(`  ${differing(128)} pixels differ at 128, ${differing(best)} at the best threshold, ` +
            `${best}, and ${differing(64)} at 64`);
