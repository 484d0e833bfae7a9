#!/usr/bin/env bash
# Builds the whole release a second time as a packager would: from the source archive,
# unpacked where no git repository is to be found, under umask 077, another time zone and
# another locale, with the tests left out. Checks that every file has the same bytes as the
# one given (those `make dist` made), and that no package holds a directory other than
# 0755 or a file other than 0644 or 0755.
#
#   tests/release/reproducible.sh BUILD_ROOT SOURCE_ARCHIVE FILE...
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_root=$(realpath -m "$1")
archive=$(realpath "$2")
shift 2

# Whatever the first build ran under, the second runs under something else.
if [[ $(umask) == 0077 ]]; then second_umask=022; else second_umask=077; fi
if [[ ${TZ:-} == Pacific/Kiritimati ]]; then second_tz=America/Adak; else second_tz=Pacific/Kiritimati; fi
if [[ $(locale 2>/dev/null | sed -n 's/^LC_COLLATE="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p') == C ]]; then
    second_locale=C.UTF-8
else
    second_locale=C
fi

rm -rf "$build_root"
mkdir -p "$build_root"
(
    umask "$second_umask"
    tar -xzf "$archive" -C "$build_root" --no-same-permissions
    cd "$build_root"/vandrel-*/
    echo "building the release again in $(pwd): umask $second_umask, TZ=$second_tz, LC_ALL=$second_locale, no git"
    # No git above the unpacked tree either: the build must not need one.
    export GIT_CEILING_DIRECTORIES=$build_root
    TZ=$second_tz LC_ALL=$second_locale \
        make --no-print-directory dist "CONFIGURE_ARGS=-DVANDREL_TESTS=OFF -DVANDREL_BENCHMARKS=OFF" \
        >"$build_root/build.log" 2>&1 ||
        { tail -n 40 "$build_root/build.log" >&2; exit 1; }
)
second_dist=$(echo "$build_root"/vandrel-*/build/dist)

# Every entry's mode and name, from the listing of a .deb or a zip.
listing() {
    case $1 in
        *.deb) dpkg-deb --fsys-tarfile "$1" | tar -tvf - | awk '{print $1, $6}' ;;
        *.zip) unzip -Z "$1" | awk '$1 ~ /^[-d]/ {print $1, $NF}' ;;
        *.tar.gz) tar -tvzf "$1" | awk '{print $1, $6}' ;;
    esac
}

status=0
for file in "$@"; do
    name=$(basename "$file")
    again=$second_dist/$name
    first_sum=$(sha256sum <"$file" | cut -d' ' -f1)
    second_sum=$(if [[ -e $again ]]; then sha256sum <"$again" | cut -d' ' -f1; fi)
    if [[ $first_sum == "$second_sum" ]]; then
        echo "same bytes: $name $first_sum"
    else
        echo "DIFFERENT: $name: $first_sum ($file) against ${second_sum:-nothing} ($again)" >&2
        if [[ -e $again ]]; then
            diff <(listing "$file") <(listing "$again") >&2 || true
        fi
        status=1
    fi
    odd_modes=$(listing "$file" | grep -v -E '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ' || true)
    if [[ -n $odd_modes ]]; then
        printf 'FAILED: %s holds modes other than 0755 and 0644:\n%s\n' "$name" "$odd_modes" >&2
        status=1
    else
        echo "ok: every mode in $name is 0755 or 0644"
    fi
done
if [[ $status == 0 ]]; then rm -rf "$build_root"; fi
exit $status
