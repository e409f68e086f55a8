#!/bin/sh
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize), runs every test there, then a headless autoplay of each of the six
# levels; any sanitizer report fails the run. Leak checking stays on everywhere except
# where the GL driver is loaded: Mesa keeps a few KB that it never frees.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${SANITIZE_BUILD:-$ROOT/build-sanitize}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
# The tests that open SDL's video and GL through the offscreen driver, by name (the e2e
# screenshot tests turn leak checking off for themselves).
GL_TESTS=${GL_TESTS:-"^(GlRender|SdlPlatformTest)\\."}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$FLAGS" >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
status=0
echo "sanitize: tests with leak checking"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" -E "$GL_TESTS" || status=1
echo "sanitize: GL tests without leak checking"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" -R "$GL_TESTS" || status=1

data=$(mktemp -d "${TMPDIR:-/tmp}/tether-sanitize-XXXXXX")
trap 'rm -rf "$data"' EXIT
for level in 1 2 3 4 5 6; do
  if ASAN_OPTIONS=detect_leaks=1 "$BUILD/tether" --headless --autoplay --level "$level" --data-dir "$data" \
      >"$data/out" 2>"$data/err"; then
    echo "sanitize: level $level: $(tail -n 1 "$data/out")"
  else
    echo "sanitize: level $level: tether exited $?" >&2
    cat "$data/err" >&2
    status=1
  fi
  if grep -qE 'runtime error|Sanitizer' "$data/err"; then
    grep -E -A 20 'runtime error|Sanitizer' "$data/err" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "sanitize: clean"
exit "$status"
