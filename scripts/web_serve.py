#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1 as a phone should get it: the compressed
copy scripts/web.sh wrote beside a file (.br, else .gz) when the browser accepts that encoding,
with the file's own type (application/wasm lets the browser compile while it downloads), and
"no-cache" with Last-Modified, so that a browser keeps its copy and asks whether it is current
(a new build is seen on the next visit; an unchanged file costs a 304).

    python3 scripts/web_serve.py DIR PORT [--log FILE]

Prints one line per request to FILE (or standard error): path, encoding, bytes sent."""
import email.utils
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    log_to = sys.stderr

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path.lstrip("/"))
        if name.startswith("..") or os.path.isabs(name):
            return self.send_error(404)
        file = os.path.join(self.root, name)
        if not os.path.isfile(file):
            return self.send_error(404)
        ext = os.path.splitext(file)[1]
        accepted = [e.strip().split(";")[0] for e in self.headers.get("Accept-Encoding", "").split(",")]
        encoding, send = None, file
        for enc, suffix in ENCODINGS:
            if enc in accepted and os.path.isfile(file + suffix):
                encoding, send = enc, file + suffix
                break
        stat = os.stat(file)
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Last-Modified", modified)
                    self.send_header("Cache-Control", "no-cache")
                    self.end_headers()
                    return
            except (TypeError, ValueError):
                pass
        with open(send, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)
        print("%s %s %d" % (path, encoding or "identity", len(data) if body else 0), file=self.log_to, flush=True)

    def log_message(self, *args):
        pass


def main():
    args = sys.argv[1:]
    if len(args) not in (2, 4) or (len(args) == 4 and args[2] != "--log") or not args[1].isdigit():
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    Handler.root = args[0]
    if len(args) == 4:
        Handler.log_to = open(args[3], "a")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(args[1])), Handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
