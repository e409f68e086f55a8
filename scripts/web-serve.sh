#!/bin/sh
# Serves the web build folder on this machine only (127.0.0.1). To play on a phone,
# forward the port to it (for example `adb reverse tcp:8080 tcp:8080` over USB).
set -eu
cd "$(dirname "$0")/.."
OUT="${1:-build-web}"
PORT="${2:-8080}"
[ -f "$OUT/index.html" ] || { echo "web-serve: $OUT/index.html is missing: run make web" >&2; exit 1; }
echo "web-serve: http://127.0.0.1:$PORT/ (Ctrl-C stops)"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$OUT"
