#!/usr/bin/env bash
# Times vandrel-cli against yardsticks in one paired run, so that the machine's drift
# (other processes on its cores) falls on both sides alike:
#   - `vandrel-cli --seed 1 FILE` on 1,000,000 distinct names against
#     `LC_ALL=C sort FILE | uniq -d` (which only finds duplicates), A B A B ...;
#   - the CLI on 1,000,000 names against the CLI on 100,000, A B A B ...;
#   - with VANDREL_BENCH_BASELINE=PATH, another vandrel-cli binary (an earlier build)
#     against this one on 1,000,000 names.
# Prints, for wall time, CPU time (user + system) and system time alone, the median of each
# side and the median of the per-pair ratios, each with the load average before and after
# the comparison; then the CLI's page faults and peak memory from /usr/bin/time.
# Figures taken at a load above 1 mean little on a 2-core machine (sort loses its second
# core; the CLI does not): before each comparison the script waits, up to
# VANDREL_BENCH_WAIT seconds (default 300), for the 1-minute load average to fall below 1,
# and says so when it did not.
# Usage: bench/cli_vs_sort.sh [BUILD_DIR] (default build/native).
# VANDREL_BENCH_RUNS sets the pairs per comparison (default 15).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/names_file.sh"
runs=${VANDREL_BENCH_RUNS:-15}
file=$names
small=$build/bench-names-100000.txt
[[ -s $small ]] || "$make_names" 100000 >"$small"
echo "input: $file ($(wc -l <"$file") names, $(stat -c %s "$file") bytes)"

# Sanity: the CLI accepts the file, and sort finds no duplicates in it.
"$cli" --seed 1 "$file" >/dev/null 2>&1 || { echo "vandrel-cli failed on $file" >&2; exit 1; }
[[ -z $(LC_ALL=C sort "$file" | uniq -d | head -1) ]] || { echo "file has duplicates" >&2; exit 1; }

cli_big() { "$cli" --seed 1 "$file"; }
cli_small() { "$cli" --seed 1 "$small"; }
sort_big() { LC_ALL=C sort "$file" | uniq -d; }
baseline_big() { "$VANDREL_BENCH_BASELINE" --seed 1 "$file"; }

load() { cut -d' ' -f1 /proc/loadavg; }

# Waits, up to VANDREL_BENCH_WAIT seconds, for the 1-minute load average to fall below 1.
wait_for_idle() {
    local waited=0 limit=${VANDREL_BENCH_WAIT:-300}
    while awk -v l="$(load)" 'BEGIN {exit !(l >= 1)}' && ((waited < limit)); do
        sleep 10
        waited=$((waited + 10))
    done
    awk -v l="$(load)" 'BEGIN {exit !(l >= 1)}' &&
        echo "(the load average stayed at $(load) after ${limit} s: figures below are not idle ones)"
    return 0
}

# "WALL CPU SYSTEM" of one run of the function $1, in milliseconds.
measure() {
    local TIMEFORMAT='%3R %3U %3S' times
    times=$({ time "$1" >/dev/null 2>&1; } 2>&1)
    awk '{printf "%.1f %.1f %.1f\n", $1 * 1000, ($2 + $3) * 1000, $3 * 1000}' <<<"$times"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# paired NAME_A FUNCTION_A NAME_B FUNCTION_B: one warm-up of each, then runs pairs.
paired() {
    local rows=() i a b before
    wait_for_idle
    before=$(load)
    "$2" >/dev/null 2>&1
    "$4" >/dev/null 2>&1
    for ((i = 0; i < runs; i++)); do
        a=$(measure "$2")
        b=$(measure "$4")
        rows+=("$a $b")
    done
    printf '%s\n' "${rows[@]}" >"$work_file"
    local column loads="load $before to $(load)"
    for column in "1 wall" "2 CPU" "3 sys"; do
        local k=${column% *} what=${column#* }
        printf '%-44s %-5s median %8.1f ms  (%s)\n' "$1" "$what" "$(awk -v k="$k" '{print $k}' "$work_file" | median)" "$loads"
        printf '%-44s %-5s median %8.1f ms  (%s)\n' "$3" "$what" "$(awk -v k="$((k + 3))" '{print $k}' "$work_file" | median)" "$loads"
        [[ $what == sys ]] && continue  # system times of a few ms make no steady ratio
        printf '%-44s %-5s median %8.3f (A B A B, %d pairs; %s)\n' "  ratio" "$what" \
            "$(awk -v k="$k" '{printf "%.4f\n", $k / $(k + 3)}' "$work_file" | median)" "$runs" "$loads"
    done
}

work_file=$(mktemp)
trap 'rm -f "$work_file"' EXIT
paired "vandrel-cli, $count names" cli_big "sort | uniq -d, $count names" sort_big
paired "vandrel-cli, $count names" cli_big "vandrel-cli, 100000 names" cli_small
if [[ -n ${VANDREL_BENCH_BASELINE:-} ]]; then
    paired "vandrel-cli (this build)" cli_big "vandrel-cli ($VANDREL_BENCH_BASELINE)" baseline_big
fi

if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -f "vandrel-cli, one run: %e s wall, %U s user, %S s system, %R minor page faults, peak RSS %M KiB (load $(load))" \
        "$cli" --seed 1 "$file" 2>&1 >/dev/null | tail -1
fi
