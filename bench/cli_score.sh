#!/usr/bin/env bash
# Rounds by score through vandrel-cli, whole process, as an organiser runs them: tourneys of
# 1,000 players at rounds 2 and 10 and of 10,000 players at round 10, every earlier round
# drawn by vandrel-cli itself (round 1 the seed's draw, the later ones by score) and its
# results filled in here (host, guest or draw, by the record's number). Each tourney's next
# round is timed by hyperfine by score and at random, the two commands given A B A B so that
# the machine's drift falls on both; `uptime` is printed before each.
# Usage: bench/cli_score.sh [BUILD_DIR] (default build/native) [RUNS] (default 5)
set -euo pipefail

build=${1:-build/native}
runs=${2:-5}
cli=$build/bin/vandrel-cli
[[ -x $cli ]] || { echo "missing $cli (make native)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "missing hyperfine (make deps-bench)" >&2; exit 2; }
work=$build/bench-score
mkdir -p "$work"

# A result in the fourth column of every pair of a csv round.
fill_results() {
    awk -F, -v OFS=, 'BEGIN {split("host guest draw", word, " ")}
        NR == 1 || $2 == "" {print; next}
        {$4 = word[1 + NR % 3]; print $0 "\r"}' "$1"
}

# A roster of N players, one in four unable to host, and rounds 1 to R - 1 with results.
tourney() {
    local n=$1 rounds=$2 dir=$work/$1-$2 k
    mkdir -p "$dir"
    seq -f 'Player %05g' 1 "$n" | awk 'NR % 4 == 0 {print $0 "*"; next} {print}' >"$dir/roster.txt"
    local avoid=()
    for ((k = 1; k < rounds; k++)); do
        "$cli" --seed "$k" --pair-by score --format csv "${avoid[@]}" "$dir/roster.txt" \
            2>/dev/null | fill_results /dev/stdin >"$dir/round$k.csv"
        avoid+=(--avoid "$dir/round$k.csv")
    done
    echo "${avoid[*]}" >"$dir/avoid.args"
}

for size in "1000 2" "1000 10" "10000 10"; do
    read -r n round <<<"$size"
    tourney "$n" "$round"
done
for size in "1000 2" "1000 10" "10000 10"; do
    read -r n round <<<"$size"
    dir=$work/$n-$round
    next="$cli --seed 99 --format csv $(cat "$dir/avoid.args") $dir/roster.txt"
    echo "== $n players, round $round; uptime: $(uptime)"
    hyperfine -N --warmup 1 --runs "$runs" --output=null \
        -n "by score A" "$next --pair-by score" -n "at random A" "$next" \
        -n "by score B" "$next --pair-by score" -n "at random B" "$next"
    echo "   load after: $(cut -d' ' -f1-3 /proc/loadavg)"
done
