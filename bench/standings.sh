#!/usr/bin/env bash
# The standings through vandrel-cli, whole process: 10,000 players over 10 rounds with
# results (csv rounds, random pairs, one pair in six not played yet, one player in a
# hundred withdrawn), as an organiser runs `--standings`. Prints the median wall and CPU
# time of RUNS runs, each format's runs interleaved (text csv json text csv json ...), with
# the load average beside each figure.
# Usage: bench/standings.sh [BUILD_DIR] (default build/native) [RUNS] (default 9)
set -euo pipefail

build=${1:-build/native}
runs=${2:-9}
cli=$build/bin/vandrel-cli
[[ -x $cli ]] || { echo "missing $cli (make native)" >&2; exit 2; }
work=$build/bench-standings
mkdir -p "$work"

python3 "$(dirname "$0")/standings_tourney.py" "$work"

avoid=()
for k in $(seq 1 10); do avoid+=(--avoid "$work/round$k.csv"); done

# Wall (to 0.1 ms) and CPU (user + system, to the kernel's 10 ms) milliseconds of one run.
run_ms() {
    local format=$1 start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time" \
        "$cli" --standings "${avoid[@]}" --format "$format" "$work/roster.txt" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v wall=$(((end - start) / 100000)) '{printf "%.1f %d\n", wall / 10, ($1 + $2) * 1000}' \
        "$work/time"
}

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
text=() csv=() json=()
for ((i = 0; i < runs; i++)); do
    text+=("$(run_ms text)")
    csv+=("$(run_ms csv)")
    json+=("$(run_ms json)")
done
report() {
    local name=$1
    shift
    printf '%-40s wall median %7.1f ms, CPU median %4d ms, of %d runs (goal 100 ms)  load %s\n' \
        "$name" "$(printf '%s\n' "$@" | cut -d' ' -f1 | median)" \
        "$(printf '%s\n' "$@" | cut -d' ' -f2 | median)" "$#" "$(cut -d' ' -f1 /proc/loadavg)"
}
report "standings, 10,000 players, 10 rounds, text:" "${text[@]}"
report "standings, 10,000 players, 10 rounds, csv:" "${csv[@]}"
report "standings, 10,000 players, 10 rounds, json:" "${json[@]}"
