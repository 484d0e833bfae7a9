#!/usr/bin/env bash
# Checks `make install` as a packager uses it: under umask 077, with PREFIX and DESTDIR, it
# puts exactly the expected files there, directories 0755 and files 0644 or 0755, no file of
# Debian's own; the program keeps its symbols, and `make install-strip` strips them. The
# menu entry opens the page where it was installed, and passes desktop-file-validate; the
# AppStream description passes appstreamcli validate.
#
#   tests/release/install.sh SCRATCH_DIR
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(realpath -m "$1")
prefix=/opt/vandrel
source "$root/tests/release/checks.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
for target in install install-strip; do
    (umask 077 && make --no-print-directory -C "$root" "$target" DESTDIR="$scratch/$target" \
        PREFIX="$prefix" >"$scratch/$target.log" 2>&1) ||
        { cat "$scratch/$target.log" >&2; exit 1; }
done

staged=$scratch/install$prefix
check "make install DESTDIR=… PREFIX=$prefix: files and modes" \
    "drwxr-xr-x bin
-rwxr-xr-x bin/vandrel-cli
drwxr-xr-x share
drwxr-xr-x share/applications
-rw-r--r-- share/applications/$app_id.desktop
drwxr-xr-x share/icons
drwxr-xr-x share/icons/hicolor
drwxr-xr-x share/icons/hicolor/scalable
drwxr-xr-x share/icons/hicolor/scalable/apps
-rw-r--r-- share/icons/hicolor/scalable/apps/$app_id.svg
drwxr-xr-x share/man
drwxr-xr-x share/man/man1
-rw-r--r-- share/man/man1/vandrel-cli.1.gz
drwxr-xr-x share/metainfo
-rw-r--r-- share/metainfo/$app_id.metainfo.xml
drwxr-xr-x share/vandrel
-rw-r--r-- share/vandrel/index.html
-rw-r--r-- share/vandrel/vandrel-engine.js
-rw-r--r-- share/vandrel/vandrel.css
-rw-r--r-- share/vandrel/vandrel.js" \
    "$(cd "$staged" && find . -mindepth 1 -printf '%M %P\n' | LC_ALL=C sort -k2)"

sections() { readelf -S -W "$1" | grep -o -E ' \.(symtab|comment|note)( |$)' | xargs; }
check "make install keeps the program's symbols" ".comment .symtab" \
    "$(sections "$staged/bin/vandrel-cli" | tr ' ' '\n' | sort | xargs)"
check "make install-strip strips them, and the compiler's notes" "" \
    "$(sections "$scratch/install-strip$prefix/bin/vandrel-cli")"
check "the installed vandrel-cli runs" "vandrel-cli $(sed -n 's/^project.Vandrel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" \
    "$("$staged/bin/vandrel-cli" --version)"

check_menu_entry "$staged/share" "$prefix/share/vandrel/index.html"

finish install
rm -rf "$scratch"
