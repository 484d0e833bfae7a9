# Sourced by the CLI benchmarks: finds the native build's binaries and makes sure the
# generated names file exists. Sets root, build, cli, make_names, count and names.
# VANDREL_BENCH_NAMES changes the number of names (default 1,000,000).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build/native}" && pwd)
cli=$build/bin/vandrel-cli
make_names=$build/bin/vandrel-make-names
count=${VANDREL_BENCH_NAMES:-1000000}
names=$build/bench-names-$count.txt

for tool in "$cli" "$make_names"; do
    [[ -x $tool ]] || { echo "missing $tool: build the native preset first" >&2; exit 2; }
done
[[ -s $names ]] || "$make_names" "$count" >"$names"
