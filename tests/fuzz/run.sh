#!/usr/bin/env bash
# Runs libFuzzer targets of a fuzz build, each for SECONDS seconds, one after the other.
# Each works on a corpus of its own under BUILD_DIR/fuzz-corpus/, which starts from the
# committed seeds in tests/fuzz/corpus/ and keeps what earlier runs found. Fails on any
# finding (a crash, a sanitizer's report, a broken property, a leak, an input that runs
# for more than 10 seconds or takes more than 2 GiB); the input that caused it is kept in
# BUILD_DIR/fuzz-findings/ and should become a case in the native tests.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...] (default: every target)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:?usage: run.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: run.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(engine_fuzz cli_input_fuzz history_fuzz)

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[[ -x $symbolizer ]] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

findings=$build/fuzz-findings
mkdir -p "$findings"
for target in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$target
    mkdir -p "$corpus"
    echo "== $target: $seconds s"
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$corpus" "$here/corpus/$target"
done
