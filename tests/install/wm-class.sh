#!/usr/bin/env bash
# On a real X server the staged program's window reports the class that the
# desktop entry's StartupWMClass names, so that docks group its window with
# the entry's name and icon.
#   wm-class.sh STAGE PROBE APP_ID
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/xvfb.sh"
stage=$1 probe=$2 id=$3
desktop=$stage/usr/share/applications/$id.desktop

new_session
start_xvfb "$scratch" 1024x768x24
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$scratch"' EXIT

ORVESSA_PROBE_CLOSE_WHEN=$scratch/close QT_QPA_PLATFORM=xcb \
  run_probed "$probe" "$scratch/report" "$stage/usr/bin/orvessa" &
program=$!
for _ in $(seq 300); do grep -q '^window id: ' "$scratch/report" 2>/dev/null && break; sleep 0.1; done
window=$(report_value "$scratch/report" "window id")
wm_class=$(xprop -id "$window" WM_CLASS)
touch "$scratch/close"
wait $program || fail "the program ended with status $?"
cat "$scratch/report"
echo "$wm_class"

startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$startup_class" ] || fail "the desktop entry names no StartupWMClass"
# WM_CLASS holds the instance name, then the class.
class=$(sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
expect_eq "window class" "$startup_class" "$class"
finish
