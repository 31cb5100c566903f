// harness.mjs: what the page benchmarks share: their `--name value` options, the ones each needs
// checked, a launch of Chromium through playwright-core from the modules folder given (the tests'
// own copy, so no benchmark installs one of its own), and the median of their rounds.
import { createRequire } from 'node:module';
import path from 'node:path';

// The options of `tool` (its file name, for the messages); exits 2 naming the first missing one.
export function benchArgs(tool, required) {
    const args = {};
    for (let i = 2; i + 1 < process.argv.length; i += 2) {
        args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
    }
    for (const name of [...required, 'chromium', 'modules']) {
        if (!args[name]) {
            console.error(`${tool}: missing --${name}`);
            process.exit(2);
        }
    }
    const require = createRequire(path.join(path.resolve(args.modules), 'package.json'));
    const { chromium } = require('playwright-core');
    // Chromium's sandbox does not start as root.
    const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    return { args, launch: () => chromium.launch({ executablePath: args.chromium, args: sandbox }) };
}

// The median of a list of numbers.
export function median(v) {
    const s = [...v].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
