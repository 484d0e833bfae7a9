#!/usr/bin/env bash
# The Windows program's figures under Wine: the Generate command at the input box's limit,
# and the time from starting Vandrel.exe to its window being shown. Runs inside
# tests/wine/session.sh (make bench does that).
set -euo pipefail
bin=${1:-build/windows/bin}

wine "$bin/generate_at_limit_bench.exe" </dev/null

# Start to shown window: from launching the process until the dialog holds the focus.
times=()
for _ in 1 2 3 4 5 6 7; do
    start=$(date +%s%N)
    wine "$bin/Vandrel.exe" </dev/null >/dev/null 2>&1 &
    until [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null || true)" == Vandrel ]]; do
        sleep 0.005
    done
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
    xdotool key Escape
    wait
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
echo "start to shown window (ms, 7 runs, sorted): $sorted; median $(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p) ms"
