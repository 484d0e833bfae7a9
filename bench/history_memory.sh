#!/usr/bin/env bash
# Peak memory of the earlier-round reader: the maximum resident set size that
# `/usr/bin/time -v` reports for `vandrel-cli --seed 1 --avoid FILE roster.txt` (a roster
# of three players named in none of the rounds, or in one pair), on large rounds in every
# format, set against 3 times the file's size. Prints the exit code beside each case: the file of
# one pair over and over is refused (it names its players twice), after being read.
# Usage: bench/history_memory.sh [BUILD_DIR] (default build/native); VANDREL_CLI picks
# another binary (to set two builds side by side). Exits 1 when a case is over 3 times.
set -euo pipefail

[[ -x /usr/bin/time ]] || { echo "missing /usr/bin/time (apt-get install time)" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build/native}" && pwd)
cli=${VANDREL_CLI:-$build/bin/vandrel-cli}
[[ -x $cli ]] || { echo "missing $cli: build the native preset first" >&2; exit 2; }
work=$build/bench-history-memory
mkdir -p "$work"
printf 'Ann\nBob\nCy\n' >"$work/roster.txt"

make_input() {
    local file=$work/$1
    [[ -s $file ]] || python3 -c "$2" >"$file"
    echo "$file"
}

# 1,000,000 pairs of names met nowhere else, in each format; one pair 1,700,000 times; a
# tourney file of 10 rounds of 100,000 pairs among the same 200,000 players.
pairs=1000000
text=$(make_input unknown.txt "
import sys
sys.stdout.writelines(f'N{i:07d} vs. M{i:07d}\n' for i in range($pairs))")
csv=$(make_input unknown.csv "
import sys
sys.stdout.write('host,guest,needs_host,result\r\n')
sys.stdout.writelines(f'N{i:07d},M{i:07d},false,\r\n' for i in range($pairs))")
json=$(make_input unknown.json "
import sys
pairs = ',\n'.join(f'    {{\"host\": \"N{i:07d}\", \"guest\": \"M{i:07d}\", \"needs_host\": false}}'
                   for i in range($pairs))
sys.stdout.write('{\n  \"seed\": 1,\n  \"roster_size\": 2000000,\n  \"pairs\": [\n' + pairs +
                 '\n  ],\n  \"free_round\": null\n}\n')")
tourney=$(make_input tourney.json "
import sys
players = 200000
def round_json(k):
    pairs = ',\n'.join(
        f'    {{\"host\": \"P{i:07d}\", \"guest\": \"P{(i + k * 2 + 1) % players:07d}\", \"needs_host\": false}}'
        for i in range(0, players, 2))
    return '{\n  \"seed\": ' + str(k + 1) + ',\n  \"roster_size\": ' + str(players) + \
        ',\n  \"pairs\": [\n' + pairs + '\n  ],\n  \"free_round\": null\n}'
roster = ', '.join(f'\"P{i:07d}\"' for i in range(players))
sys.stdout.write('{\"format\": \"vandrel-tourney\", \"version\": 2, \"roster\": [' + roster +
                 '], \"rounds\": [' + ', '.join(round_json(k) for k in range(10)) + ']}\n')")
same=$(make_input same-pair.txt "
import sys
sys.stdout.write('Ann vs. Bob\n' * 1700000)")

# A roster that holds one pair of the text file: the other 1,999,998 names are counted off
# the roster, each once, and five of them named.
printf 'N0000000\nM0000000\nCy\n' >"$work/roster-one-pair.txt"

echo "load: $(uptime | sed 's/.*load average: //')"
printf '%-30s %12s %14s %7s %5s\n' case "file bytes" "peak RSS KiB" ratio exit
over=0
for entry in "text, unknown names:$text" "text, names off the roster:$text:roster-one-pair.txt" \
    "csv, unknown names:$csv" "json, unknown names:$json" "tourney file, 10 rounds:$tourney" \
    "text, one pair again:$same"; do
    IFS=: read -r name file roster <<<"$entry"
    bytes=$(stat -c %s "$file")
    code=0
    report=$(/usr/bin/time -v "$cli" --seed 1 --avoid "$file" "$work/${roster:-roster.txt}" \
        2>&1 >/dev/null) ||
        code=$?
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' <<<"$report")
    [[ $report == *"Command exited with non-zero status"* ]] && code=$(sed -n \
        's/.*Command exited with non-zero status \([0-9]*\).*/\1/p' <<<"$report")
    printf '%-30s %12d %14d %6.2fx %5s%s\n' "$name" "$bytes" "$rss" \
        "$(bc -l <<<"$rss * 1024 / $bytes")" "$code" "$([[ $rss -le $((3 * bytes / 1024)) ]] || echo '  OVER')"
    [[ $rss -le $((3 * bytes / 1024)) ]] || over=1
done
exit $over
