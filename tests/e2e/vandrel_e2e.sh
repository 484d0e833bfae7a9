#!/usr/bin/env bash
# A user's whole path through Vandrel.exe, under Wine on the session's virtual display:
# type a roster, generate, copy and paste elsewhere, meet every error message, leave
# with Esc. Keys and mouse come from xdotool, the X clipboard is read with xclip.
#
#   tests/e2e/vandrel_e2e.sh VANDREL_EXE HOLD_CLIPBOARD_EXE SCREENSHOT_PNG
# Runs inside tests/wine/session.sh (DISPLAY and WINEPREFIX set).
set -euo pipefail

exe=$1
holder_exe=$2
screenshot=$3

failures=0
passes=0
pass() { passes=$((passes + 1)); echo "ok: $1"; }
fail() { failures=$((failures + 1)); echo "FAILED: $1" >&2; }
check() { # check DESCRIPTION ACTUAL EXPECTED
    if [[ "$2" == "$3" ]]; then pass "$1"; else fail "$1: got [$2], wanted [$3]"; fi
}

# The name of the X window that holds the keyboard focus. A Wine window takes the focus
# when it is shown, and the display has no window manager to move it elsewhere.
focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null || true; }

# Waits until the focused window is titled exactly $1; prints its X id.
wait_focused() {
    for _ in $(seq 100); do
        if [[ "$(focused_name)" == "$1" ]]; then xdotool getwindowfocus; return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits until no window titled $1 is left on the display.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Expects a message box captioned $1 in front; closes it with Enter (its OK button).
expect_message_box() {
    if wait_focused "$1" >/dev/null; then
        xdotool key Return
        if wait_gone "$1"; then pass "message box \"$1\""; else fail "message box \"$1\" stayed open"; fi
        wait_focused Vandrel >/dev/null || fail "the dialog did not take the focus back"
    else
        fail "no message box \"$1\" (focus is on \"$(focused_name)\")"
    fi
}

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Focus moves with Tab in the dialog's tab order: input box, Generate, output box,
# Copy, About. Each command is reached from the input box and pressed with Space.
press_button() { # press_button TABS_FROM_INPUT_BOX
    focus_input
    for _ in $(seq "$1"); do xdotool key --delay 30 Tab; done
    xdotool key space
    sleep 0.3
}
# A click near the input box's top-left corner puts the focus there.
focus_input() {
    xdotool mousemove --window "$dialog" 30 40 click 1
    sleep 0.1
}
generate() { press_button 1; }
copy_output() { press_button 3; }
about() { press_button 4; }

select_all_input_and_type() {
    focus_input
    xdotool key ctrl+a BackSpace
    [[ -n "$1" ]] && xdotool type --delay 5 "$1"
    sleep 0.2
}

wine "$exe" </dev/null >/dev/null 2>&1 &
wine_pid=$!
dialog=$(wait_focused Vandrel) || { echo "FAILED: Vandrel did not show its window" >&2; exit 1; }
pass "the window opened"
sleep 0.5

# Error: an empty input box.
generate
expect_message_box "Error"

# Error: Copy before any generation.
copy_output
expect_message_box "Error!"

# A roster of five, typed as a user types it: two who cannot host.
select_all_input_and_type $'Anna\nBob*\nCleo\nDan*\nEve'
generate
check "generate took five names without a message" "$(focused_name)" "Vandrel"
echo -n "" | xclip -selection clipboard
copy_output
pasted=$(clipboard)
lines=$(printf '%s\n' "$pasted" | grep -c . || true)
check "three pairing lines reached the clipboard" "$lines" "3"
check "Eve, Anna or Cleo gets the free round" \
    "$(printf '%s\n' "$pasted" | grep -c -E '^(Anna|Cleo|Eve) gets a free round\.$')" "1"
check "no host marker in the pairings" "$(printf '%s\n' "$pasted" | grep -c '\*' || true)" "0"
check "each non-host meets a host, host named first" \
    "$(printf '%s\n' "$pasted" | grep -c -E '^(Anna|Cleo|Eve) vs\. (Bob|Dan)$')" "2"
import -window "$dialog" "$screenshot"

# Error: a duplicate; the earlier pairings stay on the clipboard's side.
select_all_input_and_type $'Anna\nBob*\nanna\nBob'
generate
expect_message_box "Duplicate players!"
echo -n "" | xclip -selection clipboard
copy_output
check "after the duplicate report Copy still gives the earlier pairings" "$(clipboard)" "$pasted"

# Error: the clipboard held open by another program.
wine "$holder_exe" 4 </dev/null >/dev/null 2>&1 &
holder_pid=$!
sleep 1.5
copy_output
expect_message_box "Error"

wait "$holder_pid" 2>/dev/null || true

# About, then leave with Esc from inside the input box.
about
expect_message_box "About"
focus_input
xdotool key Escape
if wait_gone Vandrel; then pass "Esc ended the program"; else fail "Esc did not end the program"; fi
wait "$wine_pid" 2>/dev/null || true

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
