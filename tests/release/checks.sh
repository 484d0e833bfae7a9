# What the release checks share; sourced by them, not run.

app_id=invalid.vandrel.Vandrel
failures=0

check() {  # check WHAT EXPECTED ACTUAL
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
    else
        printf 'FAILED: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
        failures=$((failures + 1))
    fi
}

# The menu entry and the AppStream description under SHARE_DIR: valid, and the entry opening
# PAGE in the user's browser.
check_menu_entry() {  # check_menu_entry SHARE_DIR PAGE
    local status=0
    desktop-file-validate "$1/applications/$app_id.desktop" || status=$?
    check "desktop-file-validate finds nothing" "0" "$status"
    check "the menu entry opens $2" "Exec=sensible-browser $2" \
        "$(grep '^Exec=' "$1/applications/$app_id.desktop")"
    status=0
    appstreamcli validate --no-net "$1/metainfo/$app_id.metainfo.xml" || status=$?
    check "appstreamcli validate passes" "0" "$status"
}

finish() {  # finish WHAT: exits 1 when a check failed
    if ((failures > 0)); then
        echo "$failures $1 check(s) failed" >&2
        exit 1
    fi
}
