#!/usr/bin/env bash
# Builds the release packages a second time, from scratch in a build tree of its own, and
# checks that they have the same bytes as the ones given (those `make dist` made).
#
#   tests/release/reproducible.sh BUILD_ROOT FILE...   (packages, or programs such as Vandrel.exe)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_root=$(realpath -m "$1")
shift
cd "$root"

rm -rf "$build_root"
for preset in windows native; do
    cmake --preset "$preset" -B "$build_root/$preset" >/dev/null
    cmake --build "$build_root/$preset" --target vandrel_release_programs
    (cd "$build_root/$preset" && fakeroot cpack >/dev/null)
done

status=0
for package in "$@"; do
    name=$(basename "$package")
    again=$(find "$build_root" -maxdepth 3 -name "$name" -print -quit)
    first_sum=$(sha256sum <"$package" | cut -d' ' -f1)
    second_sum=$(if [[ -n $again ]]; then sha256sum <"$again" | cut -d' ' -f1; fi)
    if [[ $first_sum == "$second_sum" ]]; then
        echo "same bytes: $name $first_sum"
    else
        echo "DIFFERENT: $name: $first_sum (${package}) against ${second_sum:-nothing} (${again:-not built})" >&2
        status=1
    fi
done
if [[ $status == 0 ]]; then rm -rf "$build_root"; fi
exit $status
