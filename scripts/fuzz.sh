#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz; the scene-building one,
# which reaches the whole game, in build-fuzz-scene) and runs each one for FUZZ_SECONDS (60)
# from the seed corpus in tests/fuzz/corpus/<target>/. New inputs go to
# build-fuzz/corpus/<target>/, so the seed corpus stays small; a faulty input is written to
# build-fuzz/findings/ and the script fails. Needs clang-14 and libclang-rt-14-dev.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}
SECS=${FUZZ_SECONDS:-60}
CXX=${FUZZ_CXX:-clang++-14}
SCENE_BUILD=${FUZZ_SCENE_BUILD:-$ROOT/build-fuzz-scene}
TARGETS=${FUZZ_TARGETS:-"level_loader level_scene settings_parse settings_file"}
JOBS=${JOBS:-4}

if ! command -v "$CXX" >/dev/null 2>&1; then
  echo "fuzz: $CXX not found (Debian packages clang-14 and libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
case " $TARGETS " in
  *" level_scene "*)
    SAN="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    cmake -S "$ROOT" -B "$SCENE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" \
      -DCMAKE_C_COMPILER="${FUZZ_CC:-clang-14}" -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_C_FLAGS="$SAN" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DTETHER_FUZZ=ON >/dev/null
    cmake --build "$SCENE_BUILD" -j "$JOBS" --target fuzz_level_scene
    ln -sf "$SCENE_BUILD/fuzz_level_scene" "$BUILD/fuzz_level_scene"
    ;;
esac

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p "$BUILD/findings"
failed=""
for t in $TARGETS; do
  mkdir -p "$BUILD/corpus/$t"
  case $t in
    level_loader) extra="-dict=$ROOT/tests/fuzz/level_loader.dict -max_len=8192" ;;
    # A level that loads must build within these, sanitizers and all: the plain build of
    # the longest one takes a fraction of a second and under 100 MB.
    level_scene) extra="-dict=$ROOT/tests/fuzz/level_loader.dict -max_len=8192 -timeout=5 -rss_limit_mb=1536 -malloc_limit_mb=100" ;;
    settings_file) extra="-close_fd_mask=2" ;;  # the store warns once per unreadable file
    *) extra="" ;;
  esac
  echo "fuzz: $t for ${SECS}s (log: $BUILD/$t.log)"
  # shellcheck disable=SC2086
  if "$BUILD/fuzz_$t" -timeout=10 $extra -max_total_time="$SECS" -print_final_stats=1 \
      -artifact_prefix="$BUILD/findings/$t-" "$BUILD/corpus/$t" "$ROOT/tests/fuzz/corpus/$t" \
      >"$BUILD/$t.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$BUILD/$t.log" | sed "s/^/fuzz: $t: /"
  else
    echo "fuzz: $t FAILED; see $BUILD/$t.log and $BUILD/findings/" >&2
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error' "$BUILD/$t.log" | head -5 >&2 || true
    failed="$failed $t"
  fi
done
if [ -n "$failed" ]; then
  echo "fuzz: findings in$failed" >&2
  exit 1
fi
echo "fuzz: clean"
