#!/usr/bin/env bash
# Serves the browser build (build-web/dist/, or the folder given) on 127.0.0.1 only, compressed: each
# file that has a gzip copy beside it (web/build.sh makes them) is sent as that.
#
#   web/serve.sh [--port N] [DIR]     then open http://127.0.0.1:N/ (default port 8020)
set -euo pipefail
port=8020
dir="$(cd "$(dirname "$0")/.." && pwd)/build-web/dist"
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    *) dir="$1"; shift ;;
  esac
done
[ -f "$dir/index.html" ] || { echo "serve: no index.html in $dir (run web/build.sh first)" >&2; exit 1; }
echo "Serving $dir at http://127.0.0.1:$port/"
exec python3 - "$dir" "$port" <<'PY'
import functools, http.server, os, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    # The types browsers insist on: wasm must be application/wasm to be compiled while it downloads.
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
        "": "application/octet-stream",
    }

    # A file with a FILE.gz beside it goes out as that, to browsers that take gzip.
    def translate_path(self, path):
        file = super().translate_path(path)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        self.gzipped = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(file + ".gz")
        return file + ".gz" if self.gzipped else file

    def guess_type(self, path):
        return super().guess_type(path[:-3] if self.gzipped else path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if getattr(self, "gzipped", False):
            self.send_header("Content-Encoding", "gzip")
        super().end_headers()

    def log_message(self, format, *args):
        pass

directory, port = sys.argv[1], int(sys.argv[2])
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
server.serve_forever()
PY
