#!/bin/sh
# Prepares the browser tests: Debian's Chromium and the npm package playwright-core
# (which drives it; it downloads no browser of its own), installed into the web build
# folder so nothing of it lands in the source tree.
set -eu
cd "$(dirname "$0")/.."
OUT="${1:-build-web}"
PLAYWRIGHT_VERSION=1.66.1
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

missing=""
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  missing="chromium"
fi
# A Node.js from elsewhere (with its own npm) serves as well as Debian's.
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
  echo "web-test-setup: installing $missing"
  mkdir -p "$OUT"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >"$OUT/apt-test.log"
fi

tools="$OUT/test-tools"
if [ ! -f "$tools/node_modules/playwright-core/package.json" ] ||
   ! grep -q "\"version\": \"$PLAYWRIGHT_VERSION\"" "$tools/node_modules/playwright-core/package.json"; then
  echo "web-test-setup: installing playwright-core $PLAYWRIGHT_VERSION into $tools"
  mkdir -p "$tools"
  [ -f "$tools/package.json" ] || echo '{ "private": true }' > "$tools/package.json"
  npm install --prefix "$tools" --no-audit --no-fund --loglevel=error "playwright-core@$PLAYWRIGHT_VERSION"
fi
