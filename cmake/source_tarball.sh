#!/usr/bin/env bash
# Writes the source release, vandrel-VERSION.tar.gz, from the tree it is run in: the files
# git tracks (with their changes not yet committed), or, in a tree without git such as an
# unpacked source release, every file but the build trees. The archive has the same bytes
# wherever it is made: names in byte order, one owner, modes without the umask's say, every
# time the one cmake/source_date_epoch.sh gives, and no name or time in the gzip header.
#
#   cmake/source_tarball.sh VERSION OUTPUT
set -euo pipefail

version=$1
output=$(realpath -m "$2")
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd -P)

list_files() {
    local toplevel
    toplevel=$(git rev-parse --show-toplevel 2>/dev/null || true)
    if [[ -n $toplevel && $(cd "$toplevel" && pwd -P) == "$root" ]]; then
        git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                # Tracked files deleted from the tree are not released.
                if [[ -e $file || -L $file ]]; then printf '%s\0' "$file"; fi
            done
    else
        find . \( -name .git -o -name node_modules -o -path ./build \) -prune -o \
            \( -type f -o -type l \) -printf '%P\0'
    fi
}

epoch=$(cmake/source_date_epoch.sh)
list_files | LC_ALL=C sort -z |
    tar --create --format=gnu --transform="s,^,vandrel-$version/," --mtime="@$epoch" \
        --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX' \
        --no-recursion --null --files-from=- |
    gzip -n -9 >"$output.part"
mv "$output.part" "$output"
