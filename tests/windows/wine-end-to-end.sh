#!/usr/bin/env bash
# orvessa.exe from the Windows build's dist folder, under Wine on a private X
# server with a Wine prefix of its own: its window and title, the working
# file while it runs, the message owned by the window, a second start handing
# over to the first and restoring it from minimised, and the working file
# gone once the window closes. Saves two screenshots: the window as it starts, and after a click on 合谷 (the
# 16th row of the list).
# usage: wine-end-to-end.sh DIST_FOLDER SCREENSHOT.png
set -euo pipefail
dist=$(realpath "$1")
screenshot=$(realpath -m "$2")

source "$(dirname "$0")/wine-desktop.sh"
working="$user_folder/AppData/Local/_.dll"

(cd "$dist" && exec "$wine_run" orvessa.exe) >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1) || fail "no window titled $title"
[ -f "$working" ] || fail "no working file at $working while the program runs"
sleep 2 # the list fills after the window shows
import -window root "$screenshot"
xdotool mousemove --window "$window" 93 489 click 1
sleep 2
import -window root "${screenshot%.png}-hegu.png"

# 搜索 with no keyword: its message is owned by the window, which Wine tells
# the window manager as the box's WM_TRANSIENT_FOR.
xdotool mousemove --window "$window" 333 180 click 1
box=$(timeout 20 xdotool search --sync --onlyvisible --name "^Orvessa\$" | head -1) || fail "搜索 showed no message"
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$owner" ] && [ "$((owner))" = "$((window))" ] ||
  fail "the message is not owned by the window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
for _ in $(seq 100); do xdotool search --onlyvisible --name "^Orvessa\$" >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name "^Orvessa\$" >/dev/null && fail "Enter did not close the message"

(cd "$dist" && timeout 60 "$wine_run" orvessa.exe) >"$work/second.log" 2>&1 || fail "the second start did not end by itself"
windows=$(xdotool search --onlyvisible --name "^$title\$" | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows titled $title after a second start"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

# Minimised, the window is restored by a second start and becomes the active
# one. It is minimised the Windows way (as "show desktop" does; the window has
# no minimise box), by a program of the test's own: Wine leaves a window
# without one as it is when the X window manager minimises it.
minimised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
cat >"$work/minimise.c" <<'MINIMISE'
#include <windows.h>
int main(int argc, char **argv)
{
    HWND window = argc == 2 ? FindWindowA(NULL, argv[1]) : NULL;
    return window && ShowWindow(window, SW_MINIMIZE) ? 0 : 1;
}
MINIMISE
x86_64-w64-mingw32-gcc -o "$work/minimise.exe" "$work/minimise.c" || fail "could not build minimise.exe"
"$wine_run" "$work/minimise.exe" "$title" >"$work/minimise.log" 2>&1 || fail "minimise.exe found no window"
for _ in $(seq 100); do minimised && break; sleep 0.1; done
minimised || fail "the window was not minimised"
(cd "$dist" && timeout 60 "$wine_run" orvessa.exe) >"$work/restoring.log" 2>&1 ||
  fail "the second start on a minimised window did not end by itself"
for _ in $(seq 100); do minimised || break; sleep 0.1; done
minimised && fail "a second start left the window minimised: $(xprop -id "$window" _NET_WM_STATE)"
active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')
[ "$((active))" = "$((window))" ] || fail "a second start restored the window but left $active active"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 300); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first" 2>/dev/null && fail "the program did not end when its window closed"
[ ! -e "$working" ] || fail "the working file is still there after the window closed"
echo "PASS: window \"$title\", working file held and removed, the message owned by the window, second start handed over and restored the minimised window; screenshot $screenshot"
