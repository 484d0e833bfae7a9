#!/usr/bin/env bash
# A user's whole path through Vandrel.exe, under Wine on the session's virtual display:
# type a roster, generate, copy and paste elsewhere, meet every error message, leave
# with Esc. Keys and mouse come from xdotool, the X clipboard is read with xclip.
#
#   tests/e2e/vandrel_e2e.sh VANDREL_EXE HOLD_CLIPBOARD_EXE SCREENSHOT_PNG
# Runs inside tests/wine/session.sh (DISPLAY and WINEPREFIX set).
#
# Every wait is a bounded poll for what the screen shows: a window with a given title
# shown or gone, clipboard content, a process ended. Windows are found by title among
# the shown windows, never by the X focus: Wine 8.0 sometimes loses its request to focus
# a new window, while its own keyboard focus is right.
set -euo pipefail

exe=$1
holder_exe=$2
screenshot=$3

# Seconds any one awaited thing may take before the run fails. A bound only decides how
# long a failing run takes, so it is set for a machine with both cores busy (a load average
# of 15 on two cores).
bound=60

failures=0
passes=0
started=${EPOCHREALTIME/./}
elapsed() { printf '%6.1f s' "$(((${EPOCHREALTIME/./} - started) / 100000))e-1"; }
pass() { passes=$((passes + 1)); echo "$(elapsed) ok: $1"; }
fail() { failures=$((failures + 1)); echo "$(elapsed) FAILED: $1" >&2; }
note() { echo "$(elapsed) note: $1"; }
check() { # check DESCRIPTION ACTUAL EXPECTED
    if [[ "$2" == "$3" ]]; then pass "$1"; else fail "$1: got [$2], wanted [$3]"; fi
}
# Ends the run at once: what follows a step that went wrong proves nothing.
fatal() {
    fail "$1"
    echo "$passes passed, $failures failed (stopped)"
    exit 1
}

# --- Waiting -------------------------------------------------------------------------

# wait_until SECONDS COMMAND [ARG...]: runs COMMAND until it succeeds; fails after SECONDS.
wait_until() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    until "$@"; do
        ((${EPOCHREALTIME/./} < deadline)) || return 1
        sleep 0.05
    done
}

# True while process $1 exists and has not ended (a child that ended but was not yet
# waited for is a zombie, state Z).
process_running() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
    [[ -n "$state" && "$state" != Z ]]
}
process_ended() { ! process_running "$1"; }

# Waits up to $bound seconds for our child process $1 to end, killing it when the bound
# runs out; sets `reaped` to its exit status.
reap() {
    reaped=0
    if ! wait_until "$bound" process_ended "$1"; then
        kill "$1" 2>/dev/null || true
        reaped="still running after ${bound} s, killed"
        return
    fi
    wait "$1" 2>/dev/null || reaped=$?
}

# --- Windows on the display ----------------------------------------------------------

# The X id of a shown window titled exactly $1, or nothing.
shown_window() {
    local pattern
    pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g')\$"
    xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true
}
window_shown() { [[ -n "$(shown_window "$1")" ]]; }
window_gone() { [[ -z "$(shown_window "$1")" ]]; }

# "ID TITLE" for every shown window with a title (the root window has none).
open_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
        printf '%s %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null || true)"
    done
}
# The shown windows other than the dialog, on one line.
other_windows() { open_windows | grep -v -x "$dialog Vandrel" | paste -sd ';' || true; }

focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null || true; }
has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null || true)" == "$1" ]]; }

# Gives window $1 (titled $2) the X focus if Wine's own request for it was lost. Wine
# routes keys to its own focus window whichever X window they arrive at, so this only
# puts the X focus where Wine's is.
settle_focus() {
    wait_until 1 has_focus "$1" && return
    note "Wine left the X focus on \"$(focused_name)\" when \"$2\" became active;\
 giving it to \"$2\" explicitly"
    xdotool windowfocus "$1" 2>/dev/null || true
    wait_until "$bound" has_focus "$1" || note "\"$2\" did not take the X focus either"
}

# --- Input ---------------------------------------------------------------------------

# Every key and click goes to the dialog alone: if any other window is shown (a message
# box nobody expected), the run ends here rather than typing into it.
guard() {
    [[ -z "$(other_windows)" ]] || fatal "before $1, a window besides the dialog is open: $(other_windows)"
    window_shown Vandrel || fatal "before $1, the dialog is gone"
}
key() {
    guard "key $1"
    xdotool key "$1"
}

# A click in the input box puts the focus there. Successive clicks alternate between two
# spots 40 pixels apart, so that two of them never merge into a double click.
clicks=0
focus_input() {
    guard "a click in the input box"
    clicks=$((clicks + 1))
    xdotool mousemove --window "$dialog" $((30 + clicks % 2 * 40)) $((40 + clicks % 2 * 30)) click 1
}

# Ctrl+A does nothing in the edit control: select from the start to the end instead.
replace_input() { # replace_input TEXT
    focus_input
    key ctrl+Home
    key ctrl+shift+End
    key BackSpace
    if [[ -n "$1" ]]; then
        guard "typing"
        xdotool type --delay 5 "$1"
    fi
}

# Focus moves with Tab in the dialog's tab order: input box, Generate, output box,
# Copy, About. Each command is reached from the input box and pressed with Space.
press_button() { # press_button TABS_FROM_INPUT_BOX
    focus_input
    for _ in $(seq "$1"); do key Tab; done
    key space
}
generate() { press_button 1; }
copy_output() { press_button 3; }
about() { press_button 4; }

# Expects a message box captioned $1 beside the dialog; closes it with Enter (its OK
# button) and waits until the dialog is alone again.
expect_message_box() {
    wait_until "$bound" window_shown "$1" ||
        fatal "no message box \"$1\" (shown: $(open_windows | paste -sd ';'))"
    local box others
    box=$(shown_window "$1")
    others=$(other_windows)
    [[ "$others" == "$box $1" ]] || fatal "besides the dialog and \"$1\", shown: $others"
    settle_focus "$box" "$1"
    xdotool key Return
    wait_until "$bound" window_gone "$1" || fatal "message box \"$1\" stayed open"
    pass "message box \"$1\""
    settle_focus "$dialog" Vandrel
}

# --- The X clipboard -------------------------------------------------------------------

# xclip writes to /dev/null: an xclip left owning the selection must hold no pipe of ours.
# Reading waits for the selection's owner to answer, so it is bounded too.
read_clipboard() { # sets `clip`; fails if the owner did not answer in time
    clip=$(timeout -k 1 5 xclip -o -selection clipboard </dev/null 2>/dev/null)
}
clipboard_holds() { read_clipboard && [[ "$clip" == "$1" ]]; }
clipboard_changed() { read_clipboard && [[ "$clip" != "$cleared" ]]; }
cleared="(the end-to-end script cleared the clipboard)"
# xclip takes the selection from its background process, so the script waits until
# it has.
clear_clipboard() {
    printf '%s' "$cleared" | xclip -selection clipboard >/dev/null 2>&1
    wait_until "$bound" clipboard_holds "$cleared" || fatal "xclip could not clear the clipboard"
}
# Puts $1 on the clipboard, as another program would, and waits until it is there.
offer_on_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1
    wait_until "$bound" clipboard_holds "$1" || fatal "xclip could not put the text on the clipboard"
}
# Copies the output box to the clipboard and sets `pasted` to what arrived there.
copy_and_paste() {
    clear_clipboard
    copy_output
    wait_until "$bound" clipboard_changed || fatal "Copy put nothing on the clipboard"
    pasted=$clip
}

# --- The clipboard holder ------------------------------------------------------------

scratch=$(mktemp -d)
wine_pid=""
holder_pid=""
holder_in=""
finish() {
    [[ -z "$holder_in" ]] || exec {holder_in}>&-
    for pid in $holder_pid $wine_pid; do
        if process_running "$pid"; then kill "$pid" 2>/dev/null || true; fi
    done
    rm -rf "$scratch"
}
trap finish EXIT

holder_says_holding() { grep -q '^holding the clipboard' "$scratch/holder.out"; }
holder_ready() { holder_says_holding || process_ended "$holder_pid"; }

# Starts the holder and waits until it says it has the clipboard.
hold_clipboard() {
    mkfifo "$scratch/holder.in"
    wine "$holder_exe" <"$scratch/holder.in" >"$scratch/holder.out" 2>/dev/null &
    holder_pid=$!
    exec {holder_in}>"$scratch/holder.in"
    wait_until "$bound" holder_ready || fatal "the clipboard holder did not start"
    holder_says_holding || fatal "the clipboard holder could not open the clipboard"
}
release_clipboard() {
    exec {holder_in}>&-
    holder_in=""
    reap "$holder_pid"
    check "the clipboard holder let go and ended" "$reaped" 0
}

# --- The user's path -----------------------------------------------------------------

wine "$exe" </dev/null >/dev/null 2>"$scratch/vandrel.err" &
wine_pid=$!
if ! wait_until "$bound" window_shown Vandrel; then
    state="still running"
    if process_ended "$wine_pid"; then
        reap "$wine_pid"
        state="ended with status $reaped, Wine said: $(tail -n 3 "$scratch/vandrel.err" | paste -sd ' ')"
    fi
    shown=$(open_windows | paste -sd ';' || true)
    fatal "Vandrel did not show its window within ${bound} s (its process: $state; shown: $shown)"
fi
dialog=$(shown_window Vandrel)
pass "the window opened"
settle_focus "$dialog" Vandrel

# Error: an empty input box.
generate
expect_message_box "Error"

# Error: Copy before any generation.
copy_output
expect_message_box "Error!"

# A roster of five, typed as a user types it: two who cannot host.
replace_input $'Anna\nBob*\nCleo\nDan*\nEve'
generate
copy_and_paste
first_pairings=$pasted
check "generate and copy took five names without a message" "$(other_windows)" ""
lines=$(printf '%s\n' "$pasted" | grep -c . || true)
check "three pairing lines reached the clipboard" "$lines" "3"
check "Eve, Anna or Cleo gets the free round" \
    "$(printf '%s\n' "$pasted" | grep -c -E '^(Anna|Cleo|Eve) gets a free round\.$')" "1"
check "no host marker in the pairings" "$(printf '%s\n' "$pasted" | grep -c '\*' || true)" "0"
check "each non-host meets a host, host named first" \
    "$(printf '%s\n' "$pasted" | grep -c -E '^(Anna|Cleo|Eve) vs\. (Bob|Dan)$')" "2"
mkdir -p "$(dirname "$screenshot")"
timeout -k 1 "$bound" import -window "$dialog" "$screenshot" </dev/null >/dev/null 2>&1 ||
    fail "no screenshot"

# Error: a duplicate; the earlier pairings stay on the clipboard's side.
replace_input $'Anna\nBob*\nanna\nBob'
generate
expect_message_box "Duplicate players!"
copy_and_paste
check "after the duplicate report Copy still gives the earlier pairings" "$pasted" "$first_pairings"

# A second roster replaces the first in full: text left over from it would make
# duplicates or extra names.
replace_input $'Hal\nIda*\nJon\nKim*'
generate
copy_and_paste
check "the second roster's two pairs, host named first" \
    "$(printf '%s\n' "$pasted" | grep -c -E '^(Hal|Jon) vs\. (Ida|Kim)$')" "2"
check "the second roster's names, each once" \
    "$(printf '%s\n' "$pasted" | sed 's/ vs\. /\n/' | sort | paste -sd ' ')" "Hal Ida Jon Kim"

# A roster in Cyrillic and CJK, pasted from another program: the names reach the X
# clipboard exactly as typed, in UTF-8. Two hosts and two who cannot host, so each pair
# is a host and a non-host; which with which, and in which order, is the draw's.
offer_on_clipboard $'Иван Петров\n李雷*\nМария*\n王芳'
replace_input ""
key ctrl+v
generate
copy_and_paste
unicode_pairings=(
    $'Иван Петров vs. 李雷\n王芳 vs. Мария'
    $'王芳 vs. Мария\nИван Петров vs. 李雷'
    $'Иван Петров vs. Мария\n王芳 vs. 李雷'
    $'王芳 vs. 李雷\nИван Петров vs. Мария'
)
matched=no
for pairings in "${unicode_pairings[@]}"; do [[ "$pasted" == "$pairings" ]] && matched=yes; done
if [[ $matched == yes ]]; then
    pass "the pasted Cyrillic and CJK roster reached the clipboard exactly"
else
    fail "the pasted Cyrillic and CJK roster: the clipboard holds [$pasted]"
fi

# Error: the clipboard held open by another program.
hold_clipboard
copy_output
expect_message_box "Error"
release_clipboard

# About, then leave with Esc from inside the input box.
about
expect_message_box "About"
focus_input
key Escape
wait_until "$bound" window_gone Vandrel || fatal "Esc did not end the program"
reap "$wine_pid"
check "Esc ended the program" "$reaped" 0

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
