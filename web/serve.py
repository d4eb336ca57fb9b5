#!/usr/bin/env python3
"""Serves the web build on this machine only (127.0.0.1).

  serve.py [--root DIR] [--port N] [--no-isolation]

The page is cross-origin isolated (the Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy headers), so the threaded build can use shared
memory; --no-isolation leaves the headers out, as a plain web host would, and
the page then plays the one-thread build. Large files go out gzip-compressed
when the browser accepts it (compressed once, kept while the file is unchanged).
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

COMPRESSED = (".wasm", ".data", ".js", ".html", ".json")


class Handler(http.server.SimpleHTTPRequestHandler):
    isolation = True
    cache = {}
    lock = threading.Lock()
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".ogg": "audio/ogg"}

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if (os.path.isfile(path) and path.endswith(COMPRESSED)
                and "gzip" in self.headers.get("Accept-Encoding", "")):
            return self.send_compressed(path)
        return super().do_GET()

    def send_compressed(self, path):
        stamp = os.stat(path).st_mtime_ns
        with self.lock:
            hit = self.cache.get(path)
            if not hit or hit[0] != stamp:
                with open(path, "rb") as f:
                    hit = (stamp, gzip.compress(f.read(), compresslevel=6))
                self.cache[path] = hit
        body = hit[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        if os.environ.get("GALLEYS_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Serve the Galleys web build on 127.0.0.1")
    ap.add_argument("--root", default=here, help="folder to serve (default: this script's)")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--no-isolation", action="store_true", help="leave out the COOP/COEP headers")
    a = ap.parse_args()
    Handler.isolation = not a.no_isolation
    handler = lambda *args, **kw: Handler(*args, directory=a.root, **kw)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    print(f"Galleys is served at http://127.0.0.1:{server.server_address[1]}/ "
          f"({'cross-origin isolated' if Handler.isolation else 'not isolated'}; Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
