#!/usr/bin/env python3
"""Serves one folder (the site) on 127.0.0.1: for each file, the brotli (.br) or gzip
(.gz) copy beside it when the browser's Accept-Encoding takes that, with the file's own
type, Content-Encoding and Vary: Accept-Encoding. The game's files sit in a folder named
by their build, so they may be kept for good; the page, its worker and manifest are
checked again on every load. One line per response goes to the standard error:
  serve: GET /path 200 br 12345
(the last figure: the bytes of the body sent).

Usage: serve_site.py [--port N] FOLDER      (port 0: any free one, printed at start)
"""
import argparse
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
VERSIONED = re.compile(r"^/[0-9a-f]{12}/")


def accepted(header):
    """The encodings an Accept-Encoding header takes (q=0 refuses one)."""
    taken = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        q = 1.0
        for f in fields[1:]:
            f = f.strip()
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name)
    return taken


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass  # one line per response instead, below

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def finish_with(self, status, encoding, length):
        sys.stderr.write(f"serve: {self.command} {self.path} {status} {encoding or '-'} {length}\n")
        sys.stderr.flush()

    def serve(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        file = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        ext = os.path.splitext(file)[1]
        inside = file.startswith(self.root + os.sep)
        if not inside or not os.path.isfile(file) or ext in (".gz", ".br") or ext not in TYPES:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.finish_with(404, None, 0)
            return
        encoding, chosen = None, file
        taken = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in taken and os.path.isfile(file + suffix):
                encoding, chosen = name, file + suffix
                break
        with open(chosen, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(data)))
        if os.path.isfile(file + ".gz") or os.path.isfile(file + ".br"):
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if VERSIONED.match(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.finish_with(200, encoding, len(data) if body else 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    print(f"serving {Handler.root} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
