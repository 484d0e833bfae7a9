#!/usr/bin/env bash
# Later rounds through vandrel-cli, whole process, as an organiser runs them: for each size,
# a tourney whose rounds 2 to 10 are each timed before being written and avoided by the
# next (round 1 and each written round made by vandrel-cli itself, seed k for round k). A
# third of the players, the first among them, cannot host: the mix that made the matcher
# slowest. Each figure is the median of RUNS runs, with the load average beside it.
#
# With VANDREL_BENCH_BASELINE=/path/to/an/older/vandrel-cli, each run of this build is paired
# with one of the older (A B A B ...), on the same earlier rounds (this build's), and both
# medians are printed with their ratio.
# Usage: bench/cli_rounds.sh [BUILD_DIR] (default build/native) [RUNS] (default 5)
#        [SIZE...] (default 1000 10000; the page's goals are 1,000 and 20,000 players)
set -euo pipefail

build=${1:-build/native}
runs=${2:-5}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(1000 10000)
cli=$build/bin/vandrel-cli
baseline=${VANDREL_BENCH_BASELINE:-}
[[ -x $cli ]] || { echo "missing $cli (make native)" >&2; exit 2; }
[[ -z $baseline || -x $baseline ]] || { echo "missing $baseline" >&2; exit 2; }
work=$build/bench-rounds
mkdir -p "$work"

# Wall (to 0.1 ms) and CPU (user + system, to the 10 ms that the kernel counts) milliseconds
# of one whole run of round k.
run_ms() {
    local program=$1 dir=$2 k=$3 start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time" \
        "$program" --seed "$k" --format csv "${avoid[@]}" "$dir/roster.txt" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v wall=$(((end - start) / 100000)) '{printf "%.1f %d\n", wall / 10, ($1 + $2) * 1000}' \
        "$work/time"
}

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
column() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1" | median; }

for n in "${sizes[@]}"; do
    dir=$work/$n
    mkdir -p "$dir"
    seq -f '%06g' 1 "$n" | awk 'NR % 3 == 1 {print "Player " $0 "*"; next} {print "Player " $0}' \
        >"$dir/roster.txt"
    "$cli" --seed 1 --format csv "$dir/roster.txt" >"$dir/round1.csv" 2>/dev/null
    avoid=(--avoid "$dir/round1.csv")
    for ((k = 2; k <= 10; k++)); do
        load=$(cut -d' ' -f1 /proc/loadavg)
        now=() before=()
        for ((i = 0; i < runs; i++)); do
            now+=("$(run_ms "$cli" "$dir" "$k")")
            [[ -z $baseline ]] || before+=("$(run_ms "$baseline" "$dir" "$k")")
        done
        line=$(printf '%7d players, round %2d: wall %8.1f ms, CPU %6d ms' "$n" "$k" \
            "$(column 1 "${now[@]}")" "$(column 2 "${now[@]}")")
        if [[ -n $baseline ]]; then
            line+=$(printf ' | baseline wall %8.1f ms, CPU %6d ms' \
                "$(column 1 "${before[@]}")" "$(column 2 "${before[@]}")")
        fi
        printf '%s  (%d runs, load %s -> %s)\n' "$line" "$runs" "$load" "$(cut -d' ' -f1 /proc/loadavg)"
        "$cli" --seed "$k" --format csv "${avoid[@]}" "$dir/roster.txt" >"$dir/round$k.csv" 2>/dev/null ||
            { echo "round $k of $n players refused" >&2; break; }
        avoid+=(--avoid "$dir/round$k.csv")
    done
done
