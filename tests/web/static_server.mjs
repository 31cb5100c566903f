// static_server.mjs: serves a folder of static files on a free loopback port, as any web server
// would serve the page (the WebAssembly as application/wasm). Used by the page tests and by the
// page benchmarks in bench/web. `server.down` answers 503 to everything, as if the network were
// gone; `server.root` may be pointed at another folder between loads.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export function servePage(dir) {
    const types = {
        '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
        '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
        '.png': 'image/png',
    };
    const server = http.createServer((req, res) => {
        if (server.down) { // as if the network were gone, whatever the browser was told
            res.writeHead(503);
            res.end();
            return;
        }
        const root = path.resolve(server.root);
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        const file = path.join(root, name === '/' ? 'index.html' : name);
        if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(res);
    });
    server.root = dir;
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => resolve(server));
    });
}
