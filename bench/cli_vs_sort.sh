#!/usr/bin/env bash
# Times vandrel-cli on a generated file of 1,000,000 distinct names against
# `LC_ALL=C sort FILE | uniq -d` (which only finds duplicates), and reports the CLI's
# peak memory. Usage: bench/cli_vs_sort.sh [BUILD_DIR] (default build/native).
# Uses hyperfine when installed, else the median of repeated runs.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/names_file.sh"
runs=${VANDREL_BENCH_RUNS:-15}
file=$names
echo "input: $file ($(wc -l <"$file") names, $(stat -c %s "$file") bytes)"

cli_cmd="$cli --seed 1 $file"
sort_cmd="LC_ALL=C sort $file | uniq -d"

# Sanity: the CLI accepts the file, and sort finds no duplicates in it.
$cli_cmd >/dev/null 2>&1 || { echo "vandrel-cli failed on $file" >&2; exit 1; }
[[ -z $(LC_ALL=C sort "$file" | uniq -d | head -1) ]] || { echo "file has duplicates" >&2; exit 1; }

if command -v hyperfine >/dev/null; then
    hyperfine --style basic --warmup 3 --runs "$runs" -n vandrel-cli "$cli_cmd" \
        -n "sort | uniq -d" "$sort_cmd"
else
    median_ms() {
        local times=() start end
        for ((i = 0; i < runs; i++)); do
            start=$(date +%s%N)
            bash -c "$1" >/dev/null 2>&1
            end=$(date +%s%N)
            times+=($(((end - start) / 1000000)))
        done
        printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
    }
    echo "vandrel-cli:    median $(median_ms "$cli_cmd") ms over $runs runs"
    echo "sort | uniq -d: median $(median_ms "$sort_cmd") ms over $runs runs"
fi

if [[ -x /usr/bin/time ]]; then
    rss=$(/usr/bin/time -f %M "$cli" --seed 1 "$file" 2>&1 >/dev/null | tail -1)
    echo "vandrel-cli peak RSS: $rss KiB (input $(($(stat -c %s "$file") / 1024)) KiB)"
fi
