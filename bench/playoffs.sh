#!/usr/bin/env bash
# The playoffs through vandrel-cli, whole process, as an organiser runs them: 10,000 players
# after 6 Swiss rounds (csv, random pairs with results, made here), cut to the best 1,024,
# then every playoff round to the champion, each drawn from the rounds before it (its
# results filled in here: the better seed wins 2 games in 3). Each playoff round's draw is
# timed by hyperfine, in single and in double elimination, the two commands given A B A B
# so that the machine's drift falls on both; `uptime` is printed before each (goal: 50 ms a
# round).
# Usage: bench/playoffs.sh [BUILD_DIR] (default build/native) [RUNS] (default 5)
set -euo pipefail

build=${1:-build/native}
runs=${2:-5}
cli=$build/bin/vandrel-cli
[[ -x $cli ]] || { echo "missing $cli (make native)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "missing hyperfine (make deps-bench)" >&2; exit 2; }
work=$build/bench-playoffs
mkdir -p "$work"

python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
rng = random.Random(36)
players = ["Player %05d" % k for k in range(1, 10001)]
for number in range(1, 7):
    order = players[:]
    rng.shuffle(order)
    with open("%s/swiss%d.csv" % (work, number), "w", newline="") as out:
        out.write("host,guest,needs_host,result\r\n")
        for k in range(0, len(order) - 1, 2):
            out.write("%s,%s,false,%s\r\n" % (order[k], order[k + 1], rng.choice(["host", "guest", "draw"])))
with open("%s/roster.txt" % work, "w") as out:
    out.write("".join(name + ("*" if k % 10 == 3 else "") + "\n" for k, name in enumerate(players)))
PY

# The results of a json playoff round: the better seed wins two games in three.
fill_results() {
    python3 - "$1" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as f:
    round_ = json.load(f)
for k, pair in enumerate(round_["pairs"]):
    if "result" not in pair:
        host, guest = pair["seeds"]
        better = "host" if host < guest else "guest"
        pair["result"] = better if k % 3 else ("guest" if better == "host" else "host")
with open(path, "w") as f:
    json.dump(round_, f, indent=1)
PY
}

swiss=()
for k in $(seq 1 6); do swiss+=(--avoid "$work/swiss$k.csv"); done
declare -A played=([single]="" [double]="")
for ((round = 1; ; round++)); do
    named=()
    for elimination in single double; do
        file=$work/$elimination-$round.json
        command="$cli --cut 1024 --elimination $elimination --format json ${swiss[*]}${played[$elimination]} $work/roster.txt"
        if $command -o "$file" 2>/dev/null; then
            named+=("$elimination" "$command")
            fill_results "$file"
            played[$elimination]+=" --avoid $file"
        fi
    done
    ((${#named[@]} > 0)) || break
    args=()
    for pass in A B; do
        for ((i = 0; i < ${#named[@]}; i += 2)); do
            args+=(-n "${named[i]} $pass" "${named[i + 1]}")
        done
    done
    echo "== playoff round $round; uptime: $(uptime)"
    hyperfine -N --warmup 1 --runs "$runs" --output=null --style basic "${args[@]}"
    echo "   load after: $(cut -d' ' -f1-3 /proc/loadavg)"
done
