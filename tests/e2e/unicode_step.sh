#!/usr/bin/env bash
# One step of the end-to-end run: a roster in Cyrillic and CJK, pasted into Vandrel.exe
# from the X clipboard, is drawn, and Copy puts the pairings on the X clipboard exactly,
# as UTF-8. Source this file inside the Wine session (DISPLAY and WINEPREFIX set), then:
#
#   unicode_roster_step VANDREL_EXE     # prints what it checked; returns 1 on a failure
#
# It starts and ends its own Vandrel.exe, and waits for what the screen shows with
# bounded polls.

unicode_roster_step() {
    local exe=$1
    # Two hosts and two players who cannot host, so every draw pairs a host with a
    # non-host; which with which, and in which order, is the draw's.
    local roster=$'Иван Петров\n李雷*\nМария*\n王芳'
    # The four pairing texts the draw can give, as the X clipboard serves them (UTF-8).
    local -a possible=(
        $'Иван Петров vs. 李雷\n王芳 vs. Мария\n'
        $'王芳 vs. Мария\nИван Петров vs. 李雷\n'
        $'Иван Петров vs. Мария\n王芳 vs. 李雷\n'
        $'王芳 vs. 李雷\nИван Петров vs. Мария\n'
    )
    local marker="clipboard before Copy" status=0 pasted="" dialog="" _

    # Polls a command's output (up to 10 s) until it equals $1; 1 if it never does.
    _unicode_wait_for() {
        local want=$1
        shift
        for _ in $(seq 200); do
            [[ "$("$@" 2>/dev/null)" == "$want" ]] && return 0
            sleep 0.05
        done
        return 1
    }
    _unicode_focused() { xdotool getwindowfocus getwindowname 2>/dev/null || true; }
    _unicode_clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
    # Focus to the input box with a click near its corner, then Tab to a button, Space.
    _unicode_press() {
        xdotool mousemove --window "$dialog" 30 40 click 1
        for _ in $(seq "$1"); do xdotool key --delay 30 Tab; done
        xdotool key space
    }

    printf '%s' "$roster" | xclip -selection clipboard -i >/dev/null 2>&1
    wine "$exe" </dev/null >/dev/null 2>&1 &
    local wine_pid=$!
    if ! _unicode_wait_for Vandrel _unicode_focused; then
        echo "FAILED: Vandrel did not show its window" >&2
        kill "$wine_pid" 2>/dev/null
        return 1
    fi
    dialog=$(xdotool getwindowfocus)

    xdotool mousemove --window "$dialog" 30 40 click 1
    xdotool key ctrl+v
    _unicode_press 1 # Generate
    printf '%s' "$marker" | xclip -selection clipboard -i >/dev/null 2>&1
    _unicode_press 3 # Copy to clipboard
    for _ in $(seq 200); do
        pasted=$(_unicode_clipboard; echo .)  # the dot keeps trailing line breaks
        pasted=${pasted%.}
        [[ -n "$pasted" && "$pasted" != "$marker" ]] && break
        sleep 0.05
    done
    if [[ "$(_unicode_focused)" != Vandrel ]]; then
        echo "FAILED: a message box came up: $(_unicode_focused)" >&2
        status=1
    fi
    local match=""
    for text in "${possible[@]}"; do [[ "$pasted" == "$text" ]] && match=yes; done
    if [[ -n "$match" ]]; then
        echo "ok: the pasted Cyrillic and CJK roster reached the X clipboard exactly, as UTF-8"
    else
        echo "FAILED: the X clipboard holds [$(printf '%s' "$pasted" | od -An -c)]" >&2
        status=1
    fi

    xdotool mousemove --window "$dialog" 30 40 click 1
    xdotool key Escape
    if ! _unicode_wait_for "" xdotool search --onlyvisible --name '^Vandrel$'; then
        echo "FAILED: Esc did not end Vandrel" >&2
        status=1
    fi
    wait "$wine_pid" 2>/dev/null || true
    return "$status"
}
