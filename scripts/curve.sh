#!/bin/sh
# make curve: the game's difficulty curve as numbers.
#  1. The press and release windows of every turn of every level (tether_curve), the bots
#     left out so the track alone decides.
#  2. The built-in driver with human timing: each level played with --autoplay-jitter
#     0, 100, 200, 300 and 400 ms for seeds 1-20, bots racing, each run in a data dir of
#     its own; the table counts the finished runs out of 20.
set -e
BUILD=$(cd "${1:-build}" && pwd)
JOBS=${JOBS:-4}
LEVELS=${LEVELS:-"1 2 3 4 5 6"}
JITTERS=${JITTERS:-"0 100 200 300 400"}
SEEDS=${SEEDS:-20}
TMP=$(mktemp -d "${TMPDIR:-/tmp}/tether-curve.XXXXXX")
trap 'rm -rf "$TMP"' EXIT

# One run: LEVEL JITTER SEED -> a line "LEVEL JITTER SEED OUTCOME".
cat > "$TMP/run.sh" <<RUN
dir="$TMP/run-\$1-\$2-\$3"
mkdir -p "\$dir"
outcome=\$("$BUILD/tether" --headless --autoplay --level "\$1" --autoplay-jitter "\$2" --seed "\$3" \\
    --data-dir "\$dir" 2>/dev/null | sed -n 's/^result: \([a-z]*\).*/\1/p')
echo "\$1 \$2 \$3 \${outcome:-failed}" > "\$dir/outcome"
RUN

echo "Press and release windows of each turn, bots left out (frames early..late of the exact move)"
for level in $LEVELS; do echo "$level"; done |
    xargs -P "$JOBS" -I{} sh -c "'$BUILD/tether_curve' {} > '$TMP/windows-{}.txt'"
for level in $LEVELS; do grep -v '^narrowest' "$TMP/windows-$level.txt"; done

for level in $LEVELS; do
    for jitter in $JITTERS; do
        seed=1
        while [ "$seed" -le "$SEEDS" ]; do
            echo "$level $jitter $seed"
            seed=$((seed + 1))
        done
    done
done | xargs -P "$JOBS" -L 1 sh "$TMP/run.sh"
cat "$TMP"/run-*/outcome > "$TMP/outcomes"

echo
echo "The curve: narrowest windows of each level (ms) and runs finished of $SEEDS with human timing (jitter in ms)"
printf '%-6s %6s %8s' level press release
for jitter in $JITTERS; do printf ' %6s' "±$jitter"; done
echo
for level in $LEVELS; do
    line=$(grep '^narrowest' "$TMP/windows-$level.txt")
    press=$(echo "$line" | sed 's/.*press_ms=\([0-9]*\).*/\1/')
    release=$(echo "$line" | sed 's/.*release_ms=\([0-9]*\).*/\1/')
    printf '%-6s %6s %8s' "$level" "$press" "$release"
    for jitter in $JITTERS; do
        n=$(awk -v l="$level" -v j="$jitter" '$1 == l && $2 == j && $4 == "finished"' "$TMP/outcomes" | wc -l)
        printf ' %6s' "$n/$SEEDS"
    done
    echo
done
