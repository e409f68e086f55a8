#!/bin/sh
# Builds the browser version into the web build folder (default build-web/) with
# Debian's emscripten; the site a phone downloads is its site/ folder (web/CMakeLists.txt
# says what is in it). Run scripts/web-setup.sh first (make web does both).
set -eu
cd "$(dirname "$0")/.."
OUT="${1:-build-web}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# emcc runs parts of itself on Node.js, which finds Debian's modules (acorn) only here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

root="$(em-config EMSCRIPTEN_ROOT 2>/dev/null || echo /usr/share/emscripten)"
toolchain="$root/cmake/Modules/Platform/Emscripten.cmake"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
if [ ! -f "$OUT/build.ninja" ]; then
  cmake -S . -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTETHER_WERROR="$werror"
fi
cmake --build "$OUT" -j "$JOBS"
