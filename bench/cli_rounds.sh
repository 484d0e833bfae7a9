#!/usr/bin/env bash
# Later rounds through vandrel-cli, whole process, as an organiser runs them: a tourney of
# 1,000 players at round 2 and of 10,000 players at round 10, the earlier rounds made by
# vandrel-cli itself. Each figure is the median of paired runs (A B A B ...) of the two
# sizes, with the load average printed beside it.
# Usage: bench/cli_rounds.sh [BUILD_DIR] (default build/native) [RUNS] (default 9)
set -euo pipefail

build=${1:-build/native}
runs=${2:-9}
cli=$build/bin/vandrel-cli
[[ -x $cli ]] || { echo "missing $cli (make native)" >&2; exit 2; }
work=$build/bench-rounds
mkdir -p "$work"

# A roster of N players, one in four unable to host, and the files of rounds 1 to R - 1.
tourney() {
    local n=$1 rounds=$2 dir=$work/$1 k
    mkdir -p "$dir"
    seq -f 'Player %05g' 1 "$n" | awk 'NR % 4 == 0 {print $0 "*"; next} {print}' >"$dir/roster.txt"
    local avoid=()
    for ((k = 1; k < rounds; k++)); do
        "$cli" --seed "$k" --format csv "${avoid[@]}" "$dir/roster.txt" >"$dir/round$k.csv" 2>/dev/null
        avoid+=(--avoid "$dir/round$k.csv")
    done
    printf '%s\n' "${avoid[@]}" >"$dir/avoid.args"
}

# Wall (to 0.1 ms) and CPU (user + system, to the 10 ms that the kernel counts) milliseconds
# of one whole run of the next round.
run_ms() {
    local dir=$work/$1 start end
    mapfile -t avoid <"$dir/avoid.args"
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time" \
        "$cli" --seed 99 --format csv "${avoid[@]}" "$dir/roster.txt" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v wall=$(((end - start) / 100000)) '{printf "%.1f %d\n", wall / 10, ($1 + $2) * 1000}' \
        "$work/time"
}

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

tourney 1000 2
tourney 10000 10
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
small=() large=()
for ((i = 0; i < runs; i++)); do
    small+=("$(run_ms 1000)")
    large+=("$(run_ms 10000)")
done
report() {
    local name=$1 goal=$2
    shift 2
    printf '%-26s wall median %7.1f ms, CPU median %4d ms, of %d runs (goal %d ms)  load %s\n' \
        "$name" "$(printf '%s\n' "$@" | cut -d' ' -f1 | median)" \
        "$(printf '%s\n' "$@" | cut -d' ' -f2 | median)" "$#" "$goal" \
        "$(cut -d' ' -f1 /proc/loadavg)"
}
report "1,000 players, round 2:" 50 "${small[@]}"
report "10,000 players, round 10:" 1000 "${large[@]}"
