#!/usr/bin/env python3
"""serve_page.py DIR PORT: serves the page's folder on 127.0.0.1 as a web host would serve it.

Run by tools/web.sh --serve. A file that has pre-compressed copies beside it (web.sh writes
FILE.br and FILE.gz) goes out as the brotli one to a browser that accepts br, else as the gzip
one to a browser that accepts gzip, with its Content-Encoding, as a host with brotli_static and
gzip_static (nginx) or precompressed files (Caddy) does; the others, the PNG icons among them,
go out as they are. Each answer carries the file's type (the
WebAssembly as application/wasm), an ETag made from its bytes and Last-Modified, and a request
that names the ETag it holds, or else a time since which the file has not changed, is answered
304 with no body. PORT 0 takes a free port; the address
is printed either way.
"""
import hashlib
import http.server
import io
import os
import sys
from email.utils import formatdate, parsedate_to_datetime

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        body, coding = path, None
        for candidate, suffix in (("br", ".br"), ("gzip", ".gz")):
            if candidate in self.accepted() and os.path.isfile(path + suffix):
                body, coding = path + suffix, candidate
                break
        with open(body, "rb") as f:
            data = f.read()
        etag = '"%s%s"' % (hashlib.sha1(data).hexdigest()[:20], "-" + coding if coding else "")
        modified = int(os.stat(body).st_mtime)
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")] or (
            "If-None-Match" not in self.headers and self.unchanged_since(modified)
        ):
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return None
        self.send_response(200)
        kind = TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        if coding:
            self.send_header("Content-Encoding", coding)
        if os.path.isfile(path + ".gz") or os.path.isfile(path + ".br"):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", formatdate(modified, usegmt=True))
        self.end_headers()
        return io.BytesIO(data)

    def accepted(self):
        """The content codings the request accepts (those not given q=0)."""
        codings = set()
        for item in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = item.partition(";")
            if params.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
                codings.add(name.strip().lower())
        return codings

    def unchanged_since(self, modified):
        try:
            since = parsedate_to_datetime(self.headers.get("If-Modified-Since", ""))
        except (TypeError, ValueError):
            return False
        return since is not None and modified <= since.timestamp()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve_page.py DIR PORT")
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *args: PageHandler(*args, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print("Serving it at http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
