#!/usr/bin/env bash
# The standings under each tie-break list through vandrel-cli, whole process: the tourney of
# bench/standings.sh (10,000 players, 10 rounds with results, csv), `--standings --tiebreaks
# LIST` for the usual order, each preset and every tie-break at once. hyperfine runs the
# lists interleaved, A B C ... A B C ..., RUNS rounds of them, so that a change of the
# machine's load falls on all alike; the load average is printed before and after, and
# beside each figure. The goal: 150 ms for any list.
# Usage: bench/tiebreaks.sh [BUILD_DIR] (default build/native) [RUNS] (default 10)
set -euo pipefail

build=${1:-build/native}
runs=${2:-10}
cli=$build/bin/vandrel-cli
[[ -x $cli ]] || { echo "missing $cli (make native)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "missing hyperfine (make deps-bench)" >&2; exit 2; }
work=$build/bench-tiebreaks
mkdir -p "$work"
python3 "$(dirname "$0")/standings_tourney.py" "$work"

avoid=""
for k in $(seq 1 10); do avoid+=" --avoid $work/round$k.csv"; done
lists=(buchholz,sonneborn-berger,wins chess cards sos
       buchholz,buchholz-cut1,buchholz-median,sonneborn-berger,wins,direct-encounter,progressive,koya,omw,gw,ogw,sos,esos)
commands=()
for list in "${lists[@]}"; do
    commands+=("$cli --standings --tiebreaks $list$avoid $work/roster.txt")
done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# One round of every list at a time: hyperfine's own loop would run one list RUNS times.
for ((i = 0; i < runs; i++)); do
    hyperfine --runs 1 --style none --export-json "$work/run$i.json" "${commands[@]}" >/dev/null
done
python3 - "$work" "$runs" "${lists[@]}" <<'PY'
import json, statistics, sys
work, runs, lists = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
wall = {k: [] for k in range(len(lists))}
cpu = {k: [] for k in range(len(lists))}
for i in range(runs):
    for k, result in enumerate(json.load(open("%s/run%d.json" % (work, i)))["results"]):
        wall[k].append(result["mean"] * 1000)
        cpu[k].append((result["user"] + result["system"]) * 1000)
load = open("/proc/loadavg").read().split()[0]
for k, name in enumerate(lists):
    shown = name if len(name) <= 30 else "every tie-break (13)"
    print("tiebreaks %-30s wall median %6.1f ms, CPU median %6.1f ms, of %d runs (goal 150 ms)"
          "  load %s" % (shown, statistics.median(wall[k]), statistics.median(cpu[k]), runs, load))
PY
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
