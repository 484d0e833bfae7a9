#!/usr/bin/env bash
# Runs a command inside a private Wine session: a virtual X display (Xvfb), a Wine
# prefix under the build tree, booted once, and a persistent wineserver so that each
# Wine process starts in well under a second. Everything is ended on the way out.
#
#   tests/wine/session.sh PREFIX_DIR COMMAND [ARG...]
set -euo pipefail

# Debian's Wine has no preloader: its loader sits at 0x7d000000 and the kernel starts the
# loader's heap at a random place up to 1 GiB above it. Now and then that heap covers
# 0x7ffe0000, where every Wine process maps its shared user data, and the new process ends
# before it runs ("failed to map the shared user data: c0000018"; its parent's CreateProcess
# fails with error 1359, a window never shows). Without the randomised layout the heap
# always follows the loader, so everything in the session runs that way.
if [[ -z "${VANDREL_WINE_FIXED_LAYOUT:-}" ]]; then
    export VANDREL_WINE_FIXED_LAYOUT=1
    exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi

prefix_dir=$(realpath -m "$1")
shift

export WINEPREFIX="$prefix_dir"
export WINEARCH=win64
# Wine's own errors only: a process Wine cannot start says why.
export WINEDEBUG=-all,err+all
# No Mono or Gecko installer dialogs while the prefix boots.
export WINEDLLOVERRIDES="mscoree,mshtml="

display_file=$(mktemp)
xvfb_pid=""
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -f "$display_file"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the descriptor we give it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" \
    </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$display_file" ]] && break
    sleep 0.1
done
[[ -s "$display_file" ]] || { echo "session.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

# Wine's helper processes inherit the descriptors of whoever starts them first, so the
# server and the prefix boot get none of ours: otherwise callers reading our output
# (ctest, subprocess pipes) would wait for them forever.
mkdir -p "$prefix_dir"
wineserver -p </dev/null >/dev/null 2>&1
if [[ ! -f "$prefix_dir/.booted" ]]; then
    wineboot -i </dev/null >/dev/null 2>&1
    # The virtual display has no window manager, so Wine draws the windows' frames itself
    # (rather than waiting up to seconds for a window manager on every hide), and a crash
    # ends its process at once instead of waiting in the debugger.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        </dev/null >/dev/null 2>&1
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
        /v Debugger /t REG_SZ /d '' /f </dev/null >/dev/null 2>&1
    touch "$prefix_dir/.booted"
fi
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

set +e
"$@"
status=$?
set -e
exit "$status"
