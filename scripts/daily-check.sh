#!/bin/sh
# The daily track over a year: DAILY_DAYS (365) consecutive dates from DAILY_FROM (the first
# of January of this year), each proven as the game proves it before offering it (the level
# checker, then the built-in driver with the bots at 0 ms and at 100 ms of jitter, each
# drive a headless child process), JOBS at a time. Fails when a date falls back to the
# shipped level or prints a different file the second time. Prints how many candidates the
# dates needed and the proof's wall-clock budget per date on this machine.
# Usage: scripts/daily-check.sh [path/to/tether]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:-$ROOT/build/tether}
DAYS=${DAILY_DAYS:-365}
FROM=${DAILY_FROM:-$(date +%Y)0101}
JOBS=${JOBS:-4}

work=$(mktemp -d "${TMPDIR:-/tmp}/tether-daily-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
i=0
while [ "$i" -lt "$DAYS" ]; do
    date -d "$FROM + $i days" +%Y%m%d
    i=$((i + 1))
done >"$work/dates"

started=$(date +%s.%N)
# shellcheck disable=SC2016
xargs -P "$JOBS" -I{} sh -c '"$1" --print-daily {} >"$2/{}.toml" 2>"$2/{}.err"' _ "$BIN" "$work" <"$work/dates"
ended=$(date +%s.%N)

# The same date again: the same file.
first=$(head -n 1 "$work/dates")
"$BIN" --print-daily "$first" 2>/dev/null >"$work/again.toml"
same=yes
cmp -s "$work/again.toml" "$work/$first.toml" || same=no

cat "$work"/*.err | awk -v days="$DAYS" -v started="$started" -v ended="$ended" -v jobs="$JOBS" -v same="$same" '
    /^daily: / {
        n++
        if ($0 ~ /proven/) { proven++; cand[$4]++ } else fallback++
        for (i = 1; i <= NF; i++) if ($i == "in") { s = $(i + 1); sum += s; if (s > max) max = s; if (min == "" || s < min) min = s }
    }
    END {
        printf "daily-check: %d dates, %d proven, %d fell back to the shipped level\n", n, proven, fallback
        for (c in cand) printf "  proven on candidate %s: %d dates\n", c, cand[c]
        printf "  proof budget per date (desktop, child processes): mean %.2f s, min %.2f s, max %.2f s\n", sum / n, min, max
        printf "  all %d dates in %.1f s wall clock, %d at a time\n", n, ended - started, jobs
        printf "  browser: each drive in a Web Worker; the budget of today'"'"'s proof there is in build-web/test-output/daily.json (make test-web)\n"
        printf "  the same date printed twice: %s\n", same == "yes" ? "the same file" : "DIFFERENT FILES"
        exit (n == days && fallback == 0 && same == "yes") ? 0 : 1
    }'
