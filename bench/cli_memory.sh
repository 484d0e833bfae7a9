#!/usr/bin/env bash
# Peak memory of vandrel-cli: the maximum resident set size that `/usr/bin/time -v`
# reports, on 1,000,000 generated names and on inputs of other shapes, set against a
# budget of 2 times the input's size plus 4 MiB (the program's own footprint, its peak on
# a two-line input, is about 3 MiB: code, C++ runtime, read and write buffers).
# Usage: bench/cli_memory.sh [BUILD_DIR] (default build/native). Exits 1 when a case is
# over its budget.
set -euo pipefail

[[ -x /usr/bin/time ]] || { echo "missing /usr/bin/time (apt-get install time)" >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/names_file.sh"
work=$build/bench-memory
mkdir -p "$work"

# Peak RSS in KiB of `vandrel-cli --seed 1 FILE`, or of `... < FILE` through a pipe.
peak_kib() {
    local file=$1 how=$2 report
    if [[ $how == pipe ]]; then
        report=$(cat "$file" | /usr/bin/time -v "$cli" --seed 1 2>&1 >/dev/null)
    else
        report=$(/usr/bin/time -v "$cli" --seed 1 "$file" 2>&1 >/dev/null)
    fi
    awk -F': ' '/Maximum resident set size/ {print $2}' <<<"$report"
}

make_input() {
    local file=$work/$1
    [[ -s $file ]] || python3 -c "$2" >"$file"
    echo "$file"
}

printf 'a\nb\n' >"$work/two-lines.txt"
footprint=$(peak_kib "$work/two-lines.txt" file)
echo "footprint (two-line input): $footprint KiB"
printf '%-34s %12s %14s %7s %14s\n' case "input bytes" "peak RSS KiB" ratio "budget KiB"

over=0
report_case() {
    local name=$1 file=$2 how=$3 bytes rss budget
    bytes=$(stat -c %s "$file")
    rss=$(peak_kib "$file" "$how")
    budget=$((2 * bytes / 1024 + 4096))
    printf '%-34s %12d %14d %6.2fx %14d%s\n' "$name" "$bytes" "$rss" \
        "$(bc -l <<<"$rss * 1024 / $bytes")" "$budget" "$([[ $rss -le $budget ]] || echo '  OVER')"
    [[ $rss -le $budget ]] || over=1
}

report_case "$count names, FILE" "$names" file
report_case "$count names, pipe" "$names" pipe
report_case "one line of 20 MB, FILE" \
    "$(make_input long-one.txt "print('n' * 20_000_000); print('x')")" file
report_case "one line of 20 MB, pipe" "$work/long-one.txt" pipe
report_case "two distinct lines of 20 MB" \
    "$(make_input long-two.txt "print('n' * 20_000_000); print('m' * 20_000_000 + '*')")" file
report_case "3,000,000 times one name" \
    "$(make_input one-name.txt "import sys; sys.stdout.write('Anna Berman\n' * 3_000_000)")" file
report_case "3,000,000 empty lines" \
    "$(make_input empty-lines.txt "import sys; sys.stdout.write('\n' * 3_000_000)")" file
report_case "3,000,000 lone markers" \
    "$(make_input lone-markers.txt "import sys; sys.stdout.write('*\n' * 3_000_000)")" file
exit $over
