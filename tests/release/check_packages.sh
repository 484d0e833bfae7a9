#!/usr/bin/env bash
# Checks the release packages as a user and as Debian get them: what the Windows zip holds;
# the Debian packages checked by lintian, the man page by mandoc, the menu entry by
# desktop-file-validate and the AppStream description by appstreamcli (any error or warning
# fails), installed with dpkg -i (as root; otherwise unpacked into a scratch directory), run,
# the man page found, the binary hardened, the menu entry's page there, and removed again.
#
#   tests/release/check_packages.sh VERSION ZIP DEB DESKTOP_DEB WINDOWS_BUILD_DIR
set -euo pipefail

version=$1 zip=$2 deb=$3 desktop_deb=$4 windows_build=$5
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# The zip: the programs the Windows build makes, the organisers' guide, the licence and the
# notices, at the top.
expected_files="LICENSE.txt NOTICES.txt README.txt Vandrel.exe"
if [[ -e $windows_build/bin/vandrel-cli.exe ]]; then
    expected_files="$expected_files vandrel-cli.exe"
fi
check "zip holds $expected_files" "$expected_files" "$(unzip -Z1 "$zip" | sort | xargs)"
readme=$(unzip -p "$zip" README.txt)
check "README.txt is titled with the version" "Vandrel $version"$'\r' "$(head -1 <<<"$readme")"
check "README.txt's title rule is as long as the title" \
    "$(head -1 <<<"$readme" | tr -c '\r\n' '=')" "$(sed -n 2p <<<"$readme")"
check "README.txt has Windows line ends only" "0" "$(grep -c -v $'\r$' <<<"$readme" || true)"
check "README.txt explains vandrel-cli.exe with an example" "yes" \
    "$(grep -q 'vandrel-cli\.exe .*players' <<<"$readme" && echo yes || echo no)"
# Each program's version record (UTF-16 strings in its resources) holds the version.
for program in $expected_files; do
    if [[ $program == *.exe ]]; then
        check "$program's version record says $version" "FileVersion $version ProductVersion $version" \
            "$(unzip -p "$zip" "$program" | strings -el | grep --no-group-separator -A1 -x -E 'FileVersion|ProductVersion' | xargs)"
    fi
done
licence=$(dirname "${BASH_SOURCE[0]}")/../../LICENSE
check "LICENSE.txt is the licence" "$(cat "$licence")" "$(unzip -p "$zip" LICENSE.txt | tr -d '\r')"

# The .deb: its name, version and the files it installs, owned by root.
check "package fields" "vandrel-cli $version amd64" \
    "$(dpkg-deb -f "$deb" Package Version Architecture | cut -d' ' -f2 | xargs)"
check "package files" \
    "-rwxr-xr-x root/root ./usr/bin/vandrel-cli
-rw-r--r-- root/root ./usr/share/doc/vandrel-cli/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/vandrel-cli/copyright
-rw-r--r-- root/root ./usr/share/lintian/overrides/vandrel-cli
-rw-r--r-- root/root ./usr/share/man/man1/vandrel-cli.1.gz" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}')"

# The desktop's package: the page, its menu entry, icon and AppStream description, and
# Debian's files; nothing of the command line's.
check "desktop package fields" "vandrel $version all sensible-utils" \
    "$(dpkg-deb -f "$desktop_deb" Package Version Architecture Depends | cut -d' ' -f2 | xargs)"
check "desktop package files" \
    "-rw-r--r-- root/root ./usr/share/applications/$app_id.desktop
-rw-r--r-- root/root ./usr/share/doc/vandrel/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/vandrel/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/$app_id.svg
-rw-r--r-- root/root ./usr/share/metainfo/$app_id.metainfo.xml
-rw-r--r-- root/root ./usr/share/vandrel/index.html
-rw-r--r-- root/root ./usr/share/vandrel/vandrel-engine.js
-rw-r--r-- root/root ./usr/share/vandrel/vandrel.css
-rw-r--r-- root/root ./usr/share/vandrel/vandrel.js" \
    "$(dpkg-deb -c "$desktop_deb" | awk '$1 !~ /^d/ {print $1, $2, $6}')"

# As Debian checks a package: lintian fails on errors and warnings (and shows the
# informational tags); mandoc on the man page's errors and warnings.
for package in "$deb" "$desktop_deb"; do
    lintian_status=0
    lintian --allow-root --info --display-experimental --fail-on error,warning "$package" ||
        lintian_status=$?
    check "lintian reports no error or warning on $(basename "$package")" "0" "$lintian_status"
done
scratch_page=$(mktemp --suffix=.1)  # mandoc checks the section against the name
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/vandrel-cli.1.gz | gzip -d >"$scratch_page"
mandoc_status=0
mandoc -T lint -W warning "$scratch_page" || mandoc_status=$?
rm -f "$scratch_page"
check "mandoc -T lint -W warning finds nothing" "0" "$mandoc_status"

# Installed, or unpacked where no root is at hand.
if [[ $(id -u) == 0 ]]; then
    if dpkg-query -W vandrel-cli >/dev/null 2>&1; then
        echo "vandrel-cli is installed already; remove it first (dpkg -r vandrel-cli)" >&2
        exit 1
    fi
    if dpkg-query -W vandrel >/dev/null 2>&1; then
        echo "vandrel is installed already; remove it first (dpkg -r vandrel)" >&2
        exit 1
    fi
    trap 'dpkg -r vandrel-cli vandrel >/dev/null' EXIT
    # Slim Debian images exclude /usr/share/man from every install; the page is tested too.
    dpkg --path-include='/usr/share/man/man1/vandrel-cli.1.gz' -i "$deb" >/dev/null
    dpkg -i "$desktop_deb" >/dev/null
    program=/usr/bin/vandrel-cli
    installed=
    unset MANPATH
else
    echo "not root: unpacking $deb and $desktop_deb instead of installing them"
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    dpkg-deb -x "$deb" "$scratch"
    dpkg-deb -x "$desktop_deb" "$scratch"
    program=$scratch/usr/bin/vandrel-cli
    installed=$scratch
    export MANPATH=$scratch/usr/share/man
    export PATH=$scratch/usr/bin:$PATH
fi
check "vandrel-cli is on the PATH" "$program" "$(command -v vandrel-cli)"
check "vandrel-cli --version" "vandrel-cli $version" "$(vandrel-cli --version)"
check "installed vandrel-cli draws" "Anna vs. Bob" "$(printf 'Anna\nBob*\n' | vandrel-cli --seed 0 2>/dev/null)"
check "man -w vandrel-cli" "${MANPATH:-/usr/share/man}/man1/vandrel-cli.1.gz" "$(man -w vandrel-cli)"
check "the man page is this version's" "1" \
    "$(MANWIDTH=80 man vandrel-cli 2>/dev/null | tail -1 | grep -c "^vandrel-cli $version " || true)"
# Fortify and control-flow marking are not asked for: see README.md, "Releases".
hardening_status=0
hardening=$(hardening-check --nofortify --nocfprotection "$program") || hardening_status=$?
echo "$hardening"
check "hardening-check passes" "0" "$hardening_status"

# The guide's examples (its lines indented by four blanks), run by the installed vandrel-cli
# in their order: each file they write is in the format its name says.
examples=$(mktemp -d)
printf 'Anna\nBob*\nCleo\nDan*\nEve\nFay\n' >"$examples/players.txt"
example_status=0
while read -r _program arguments; do
    (cd "$examples" && eval "vandrel-cli $arguments" >/dev/null 2>&1) || example_status=$?
done < <(tr -d '\r' <<<"$readme" | sed -n 's/^    \(vandrel-cli\.exe .*\)$/\1/p')
check "README.txt's examples run" "0" "$example_status"
for written in "$examples"/*.csv "$examples"/*.json; do
    [[ -e $written ]] || continue
    case $written in
        *.csv) expected="host,guest,needs_host" ;;
        *.json) expected="{" ;;
    esac
    check "README.txt's example writes $(basename "$written") as its name says" "$expected" \
        "$(head -c ${#expected} "$written")"
done
rm -rf "$examples"

# The menu entry: valid, and opening the installed page in the user's browser.
desktop_file=$installed/usr/share/applications/$app_id.desktop
check_menu_entry "$installed/usr/share" /usr/share/vandrel/index.html
check "the page is where the menu entry looks" "yes" \
    "$([[ -f $installed/usr/share/vandrel/index.html ]] && echo yes || echo no)"
check "the menu entry's icon is in the hicolor theme" "yes" \
    "$([[ -f $installed/usr/share/icons/hicolor/scalable/apps/$app_id.svg ]] && echo yes || echo no)"

if [[ $(id -u) == 0 ]]; then
    trap - EXIT
    dpkg -r vandrel-cli vandrel >/dev/null
    check "dpkg -r removes vandrel-cli" "" "$(command -v vandrel-cli || true)"
    check "dpkg -r removes vandrel" "no" \
        "$([[ -e /usr/share/vandrel || -e $desktop_file ]] && echo yes || echo no)"
fi

finish package
