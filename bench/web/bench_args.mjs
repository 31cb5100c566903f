// bench_args.mjs: what the page benchmarks share between their command line and the browser:
// `--name value` pairs, the ones each needs checked, and playwright-core's chromium from the
// modules folder given (the tests' own copy, so no benchmark installs one of its own).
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
    return { args, chromium: require('playwright-core').chromium };
}
