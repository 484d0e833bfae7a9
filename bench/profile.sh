#!/usr/bin/env bash
# Where vandrel-cli spends its time: a sampling profile (Debian's linux-perf, `perf record
# -e cpu-clock -g`, which needs no hardware counters) of one `vandrel-cli --seed 1 FILE`
# on the generated names, then the functions that take the most samples, each on its own.
# Usage: bench/profile.sh [BUILD_DIR] (default build/native). VANDREL_BENCH_NAMES sets the
# number of names (default 1,000,000); VANDREL_BENCH_TOP the lines shown (default 15).
set -euo pipefail

command -v perf >/dev/null || { echo "missing perf (apt-get install linux-perf)" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/names_file.sh"
data=$(mktemp)
trap 'rm -f "$data"' EXIT

echo "profile of vandrel-cli --seed 1 on $count names (load $(cut -d' ' -f1 /proc/loadavg)):"
perf record -q -e cpu-clock -F 20000 -g -o "$data" "$cli" --seed 1 "$names" >/dev/null 2>&1
perf report -i "$data" --no-children --sort sym --stdio 2>/dev/null |
    grep -E '^ +[0-9.]+%' | head -"${VANDREL_BENCH_TOP:-15}"
