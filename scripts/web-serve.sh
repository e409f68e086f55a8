#!/bin/sh
# Serves the site of the web build (<build>/site/, nothing else of the build folder) on
# this machine only (127.0.0.1), each file compressed the way the browser takes it. To
# play on a phone, forward the port to it (for example `adb reverse tcp:8080 tcp:8080`).
set -eu
cd "$(dirname "$0")/.."
OUT="${1:-build-web}"
PORT="${2:-8080}"
[ -f "$OUT/site/index.html" ] || { echo "web-serve: $OUT/site/index.html is missing: run make web" >&2; exit 1; }
echo "web-serve: http://127.0.0.1:$PORT/ (Ctrl-C stops)"
exec python3 web/tools/serve_site.py --port "$PORT" "$OUT/site"
