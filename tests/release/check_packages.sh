#!/usr/bin/env bash
# Checks the release packages as a user and as Debian get them: what the Windows zip holds;
# the Debian package checked by lintian and its man page by mandoc (any error or warning
# fails), installed with dpkg -i (as root; otherwise unpacked into a scratch directory), run,
# its man page found, its binary hardened, and removed again.
#
#   tests/release/check_packages.sh VERSION ZIP DEB WINDOWS_BUILD_DIR
set -euo pipefail

version=$1 zip=$2 deb=$3 windows_build=$4
failures=0
check() {  # check WHAT EXPECTED ACTUAL
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
    else
        printf 'FAILED: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
        failures=$((failures + 1))
    fi
}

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

# As Debian checks a package: lintian fails on errors and warnings (and shows the
# informational tags); mandoc on the man page's errors and warnings.
lintian_status=0
lintian --allow-root --info --display-experimental --fail-on error,warning "$deb" ||
    lintian_status=$?
check "lintian reports no error or warning" "0" "$lintian_status"
scratch_page=$(mktemp)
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
    trap 'dpkg -r vandrel-cli >/dev/null' EXIT
    # Slim Debian images exclude /usr/share/man from every install; the page is tested too.
    dpkg --path-include='/usr/share/man/man1/vandrel-cli.1.gz' -i "$deb" >/dev/null
    program=/usr/bin/vandrel-cli
    unset MANPATH
else
    echo "not root: unpacking $deb instead of installing it"
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    dpkg-deb -x "$deb" "$scratch"
    program=$scratch/usr/bin/vandrel-cli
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

if [[ $(id -u) == 0 ]]; then
    trap - EXIT
    dpkg -r vandrel-cli >/dev/null
    check "dpkg -r removes vandrel-cli" "" "$(command -v vandrel-cli || true)"
fi

if ((failures > 0)); then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
