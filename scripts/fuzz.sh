#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz) and runs each one for
# FUZZ_SECONDS (60) from the seed corpus in tests/fuzz/corpus/<target>/. New inputs go to
# build-fuzz/corpus/<target>/, so the seed corpus stays small; a faulty input is written to
# build-fuzz/findings/ and the script fails. Needs clang-14 and libclang-rt-14-dev.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}
SECS=${FUZZ_SECONDS:-60}
CXX=${FUZZ_CXX:-clang++-14}
TARGETS=${FUZZ_TARGETS:-"level_loader settings_parse settings_file"}

if ! command -v "$CXX" >/dev/null 2>&1; then
  echo "fuzz: $CXX not found (Debian packages clang-14 and libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
cmake --build "$BUILD"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p "$BUILD/findings"
failed=""
for t in $TARGETS; do
  mkdir -p "$BUILD/corpus/$t"
  case $t in
    level_loader) extra="-dict=$ROOT/tests/fuzz/level_loader.dict -max_len=8192" ;;
    settings_file) extra="-close_fd_mask=2" ;;  # the store warns once per unreadable file
    *) extra="" ;;
  esac
  echo "fuzz: $t for ${SECS}s (log: $BUILD/$t.log)"
  # shellcheck disable=SC2086
  if "$BUILD/fuzz_$t" $extra -max_total_time="$SECS" -timeout=10 -print_final_stats=1 \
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
