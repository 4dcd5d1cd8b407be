#!/usr/bin/env bash
# Serves the browser build (build-web/dist/, or the folder given) on 127.0.0.1 only.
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
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    # The types browsers insist on: wasm must be application/wasm to be compiled while it downloads.
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".png": "image/png",
        "": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass

directory, port = sys.argv[1], int(sys.argv[2])
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
server.serve_forever()
PY
