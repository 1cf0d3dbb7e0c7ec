#!/usr/bin/env bash
# orvessa.exe from the Windows build's dist folder, under Wine on a private X
# server with a Wine prefix of its own: its window and title, the working
# file while it runs, a second start handing over to the first, and the
# working file gone once the window closes. Saves two screenshots: the window
# as it starts, and after a click on 合谷 (the 16th row of the list).
# usage: wine-end-to-end.sh DIST_FOLDER SCREENSHOT.png
set -euo pipefail
dist=$(realpath "$1")
screenshot=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../scripts/wine-run.sh"
title="Orvessa 1.2.20130120"

source "$here/../desktop/private-desktop.sh"
start_desktop 1280x1024 96
export WINEPREFIX="$work/wine"
# Wine's own services start with the first program and outlive it: they get
# no terminal of ours to hold open.
"$wine_run" cmd /c exit </dev/null >/dev/null 2>&1
working="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/_.dll"

fail() {
  echo "FAIL: $*"
  cat "$work"/*.log 2>/dev/null || true
  exit 1
}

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

(cd "$dist" && timeout 60 "$wine_run" orvessa.exe) >"$work/second.log" 2>&1 || fail "the second start did not end by itself"
windows=$(xdotool search --onlyvisible --name "^$title\$" | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows titled $title after a second start"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 300); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first" 2>/dev/null && fail "the program did not end when its window closed"
[ ! -e "$working" ] || fail "the working file is still there after the window closed"
echo "PASS: window \"$title\", working file held and removed, second start handed over; screenshot $screenshot"
