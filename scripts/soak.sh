#!/bin/sh
# Soak: one headless process plays SOAK_LEVELS (600) levels with the built-in driver while
# its resident memory is sampled from /proc; fails unless the run ends `finished` with
# every level played and the memory stays flat (the median of the last third of the
# samples within SOAK_GROWTH_KB, 4096, of the median of the first third).
# SOAK_ARGS adds arguments to the run (say, --level-file to stand in for a level).
# Usage: scripts/soak.sh [path/to/tether]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:-$ROOT/build/tether}
LEVELS=${SOAK_LEVELS:-600}
GROWTH_KB=${SOAK_GROWTH_KB:-4096}
INTERVAL=${SOAK_INTERVAL:-0.2}

work=$(mktemp -d "${TMPDIR:-/tmp}/tether-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086
"$BIN" --headless --autoplay --play-levels "$LEVELS" --data-dir "$work" ${SOAK_ARGS:-} >"$work/out" 2>"$work/err" &
pid=$!
start=$(date +%s)
: >"$work/rss"
peak=0
while [ -r "/proc/$pid/status" ]; do
  # VmRSS and VmHWM in kB; the process may end between the test and the read.
  line=$(awk '/^VmRSS:/ {r = $2} /^VmHWM:/ {h = $2} END {if (r != "") print r, h}' "/proc/$pid/status" 2>/dev/null || true)
  case $line in
    "") ;;
    *) echo "$line" | awk '{print $1}' >>"$work/rss"
       peak=$(echo "$line" | awk '{print $2}') ;;
  esac
  sleep "$INTERVAL"
done
rc=0
wait "$pid" || rc=$?
secs=$(( $(date +%s) - start ))

summary=$(tail -n 1 "$work/out" 2>/dev/null || true)
echo "soak: $summary"
echo "soak: exit $rc after ${secs}s, $(wc -l <"$work/rss") samples, peak RSS ${peak} kB"
status=0
if [ "$rc" -ne 0 ]; then
  echo "soak: tether failed:" >&2
  tail -n 20 "$work/err" >&2
  status=1
fi
case $summary in
  "result: finished "*"levels=$LEVELS "*) ;;
  *) echo "soak: the run did not end 'finished' with levels=$LEVELS" >&2; status=1 ;;
esac

# Medians of the first and the last third of the samples.
if [ "$(wc -l <"$work/rss")" -lt 9 ]; then
  echo "soak: too few memory samples (the run was too short to judge)" >&2
  exit 1
fi
verdict=$(awk -v growth="$GROWTH_KB" '
  { v[NR] = $1 }
  function median(lo, hi,   n, i, j, t, a) {
    n = 0
    for (i = lo; i <= hi; i++) a[++n] = v[i]
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    third = int(NR / 3)
    first = median(1, third); last = median(NR - third + 1, NR)
    printf "first third %d kB, last third %d kB (median RSS), growth %d kB", first, last, last - first
    if (last - first > growth) printf " > %d kB: NOT FLAT", growth
  }' "$work/rss")
echo "soak: $verdict"
case $verdict in *"NOT FLAT"*) status=1 ;; esac
[ "$status" -eq 0 ] && echo "soak: clean"
exit "$status"
