#!/usr/bin/env bash
# The program on Wayland with Qt's own wayland platform, under weston and
# mutter, both headless, each with a D-Bus session and runtime folder of its
# own: what the program asks of the compositor, as WAYLAND_DEBUG=1 prints it.
# The window's title, app id and fixed size, framed by the program's own
# title bar; a message over the window a child of it (xdg_toplevel.set_parent)
# with the same title bar, the message of start-up a window of its own; on
# mutter, a maximise request (what a compositor may ask) undone, the window
# left at its size and place (the screen the same before and after, by
# mutter's ScreenCast), and the title bar under mutter's pointer (its
# RemoteDesktop): a double click leaves the window as it is, a drag moves it,
# the right button opens the window menu, the close box closes it. Leaves a
# screenshot of the window with its message from each. Prints what it read.
# usage: wayland-window.sh PROGRAM SCREENSHOT-FOLDER PROBE
set -euo pipefail
program=$1
shots=$2
probe=$3
source "$(dirname "$0")/private-desktop.sh"

# Waits up to 30 s for the compositor's socket $socket (a busy machine may
# take a while to start it).
wait_for_socket() { # WHAT
  for _ in $(seq 300); do [ -S "$socket" ] && return 0; sleep 0.1; done
  echo "$1 did not start"; cat "$work/compositor.log"; exit 1
}

start_weston() { # [SCALE]
  mkdir -p -m 700 "$work/weston"
  socket=$work/weston/wl-orvessa
  # Pixman draws, so that weston's screenshooter (allowed by --debug) has pixels.
  XDG_RUNTIME_DIR="$work/weston" weston --backend=headless-backend.so --use-pixman --no-config --debug \
    --socket=wl-orvessa --width=1920 --height=1080 --scale="${1:-1}" >"$work/compositor.log" 2>&1 &
  pids+=($!)
  wait_for_socket weston
}

# mutter with PipeWire and its session manager, for the screenshots, on a
# D-Bus session of their own.
start_mutter() {
  mkdir -p -m 700 "$work/mutter" "$work/mutter-home"
  socket=$work/mutter/wl-orvessa
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
  pids+=("${bus##* }")
  mutter_env=(HOME="$work/mutter-home" XDG_RUNTIME_DIR="$work/mutter" DBUS_SESSION_BUS_ADDRESS="${bus%% *}")
  env "${mutter_env[@]}" pipewire >"$work/pipewire.log" 2>&1 &
  pids+=($!)
  env "${mutter_env[@]}" wireplumber >"$work/wireplumber.log" 2>&1 &
  pids+=($!)
  env "${mutter_env[@]}" mutter --headless --wayland --no-x11 --virtual-monitor 1920x1080 \
    --wayland-display=wl-orvessa >"$work/compositor.log" 2>&1 &
  pids+=($!)
  wait_for_socket mutter
}

# The pointer on mutter's screen (mutter_pointer.py's steps).
mutter_pointer() { # STEP...
  env "${mutter_env[@]}" timeout 60 /usr/bin/python3 "$(dirname "$0")/mutter_pointer.py" "$@" >/dev/null 2>&1 ||
    fail "mutter: the pointer did not do $*"
}

# Where the window stands on mutter's screen, "X Y W H" of its frame: what
# differs from the screen without it (by more than a shade: the background's
# dithering differs a little from one picture to the next).
frame_on_screen() { # EMPTY-SCREEN SCREEN
  convert "$1" "$2" -compose difference -composite -fuzz 5% -format '%@\n' info: | sed 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\3 \4 \1 \2/'
}

# KWin on a D-Bus session of its own, run as a copy of its binary (the
# installed one carries a file capability that fails here; KWin takes its own
# Qt platform only when its program is named kwin_wayland).
start_kwin() {
  mkdir -p -m 700 "$work/kwin" "$work/kwin-home" "$work/kwin-bin"
  cp "$(command -v kwin_wayland)" "$work/kwin-bin/kwin_wayland"
  socket=$work/kwin/wl-orvessa
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
  pids+=("${bus##* }")
  kwin_env=(HOME="$work/kwin-home" XDG_RUNTIME_DIR="$work/kwin" DBUS_SESSION_BUS_ADDRESS="${bus%% *}")
  env "${kwin_env[@]}" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$work/kwin-bin/kwin_wayland" --virtual \
    --width 1920 --height 1080 --socket wl-orvessa >"$work/compositor.log" 2>&1 &
  pids+=($!)
  wait_for_socket KWin
}

kwin_screenshot() { # FILE
  env "${kwin_env[@]}" timeout 60 /usr/bin/python3 "$(dirname "$0")/kwin_screenshot.py" "$1" 1920 1080 >/dev/null 2>&1 ||
    { fail "KWin: no screenshot $1"; return 1; }
}

mutter_screenshot() { # FILE
  env "${mutter_env[@]}" timeout 60 /usr/bin/python3 "$(dirname "$0")/mutter_screenshot.py" "$1" >/dev/null 2>&1 ||
    { fail "mutter: no screenshot $1"; return 1; }
}

stop_compositor() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

# Starts the program with the probe, on the compositor's socket, with its own
# runtime folder and home (VAR=value ... as arguments).
start_program() {
  rm -rf "$work/prun" "$work/phome" "$work/steps"
  mkdir -p -m 700 "$work/prun" "$work/phome" "$work/steps"
  [ -n "${working_folder_blocked:-}" ] && mkdir "$work/prun/_.dll"
  env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/prun" HOME="$work/phome" WAYLAND_DISPLAY="$socket" \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 ORVESSA_PROBE_STEPS="$work/steps" "$@" \
    timeout 90 env LD_PRELOAD="$probe" "$program" >"$work/probe.out" 2>"$work/wayland.log" &
  program_pid=$!
  pids+=($program_pid)
}

stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
}

# Waits for the probe's step NAME; with a second argument, lets it go on.
at_step() { # NAME [go]
  for _ in $(seq 600); do
    grep -qx "step: $1" "$work/probe.out" && { [ -z "${2:-}" ] || touch "$work/steps/$1.done"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the probe never reached step $1"; cat "$work/probe.out"; tail -n 20 "$work/wayland.log"; return 1
}

reported() { sed -n "s/^$1: //p" "$work/probe.out"; }

# The requests of one protocol object, as WAYLAND_DEBUG prints them.
requests() { # OBJECT
  sed -n "s/^\[[ 0-9.]*\] *-> $1\.//p" "$work/wayland.log"
}

# The xdg_toplevel whose title is TITLE, the first one so titled.
toplevel_titled() { # TITLE
  sed -n "s/^\[[ 0-9.]*\] *-> \(xdg_toplevel@[0-9]*\)\.set_title(\"$1\")/\1/p" "$work/wayland.log" | head -n1
}

# Every window geometry the toplevel's surface was given, one line.
window_geometry() { # TOPLEVEL
  local surface
  surface=$(sed -n "s/^\[[ 0-9.]*\] *-> \(xdg_surface@[0-9]*\)\.get_toplevel(new id $1)/\1/p" "$work/wayland.log")
  requests "$surface" | sed -n 's/^set_window_geometry(\(.*\))/\1/p' | sort -u | paste -sd';'
}

# The program's own title bar around a window of fixed size W x H: 2 pixels
# each side and below, 24 above (its bar of 22 and the frame). Qt's would be
# 3, 30, 3, 3. The only geometry the window ever has. Where the compositor
# draws the title bar ($server_side set: KWin, through xdg-decoration), the
# window alone, the compositor told to draw one.
check_framed() { # WHAT TOPLEVEL W H
  local geometry expected decoration
  geometry=$(window_geometry "$2")
  if [ -n "${server_side:-}" ]; then
    expected="0, 0, $3, $4"
    decoration=$(sed -n "s/^\[[ 0-9.]*\] *-> zxdg_decoration_manager_v1@[0-9]*\.get_toplevel_decoration(new id \(zxdg_toplevel_decoration_v1@[0-9]*\), $2)/\1/p" "$work/wayland.log")
    # Mode 2: server side.
    grep -qE "^\[[ 0-9.]*\] $decoration\.configure\(2\)" "$work/wayland.log" ||
      fail "$1: the compositor did not take the title bar ($decoration)"
  else
    expected="0, 0, $(($3 + 4)), $(($4 + 26))"
  fi
  echo "  $2 window geometry: $geometry"
  [ "$geometry" = "$expected" ] || fail "$1: window geometry $geometry, not $expected"
}

# Title, app id, fixed size and window geometry of the main window; sets $main.
check_main_window() { # WHAT
  main=$(toplevel_titled 'Orvessa 1.2.20130120')
  [ -n "$main" ] || { fail "$1: no toplevel titled Orvessa 1.2.20130120"; return; }
  echo "  $main:"; requests "$main" | sort -u | sed 's/^/    /'
  echo "  window active before the checks: $(reported 'window active')"
  requests "$main" | grep -qx 'set_app_id("example.kelmora.orvessa")' || fail "$1: app id"
  requests "$main" | grep -qx 'set_min_size(665, 656)' || fail "$1: minimum size not 665x656"
  requests "$main" | grep -qx 'set_max_size(665, 656)' || fail "$1: maximum size not 665x656"
  check_framed "$1" "$main" 665 656
}

# The message over the window: a toplevel child of the main window.
check_message_over_window() { # WHAT
  echo "  message: $(reported message) (parent in the program: $(reported 'message parent'))"
  [ "$(reported message)" = '请输入搜索关键词！' ] || fail "$1: no message over the window"
  local box
  box=$(toplevel_titled Orvessa)
  [ -n "$box" ] || { fail "$1: no toplevel titled Orvessa"; return; }
  echo "  $box:"; requests "$box" | sort -u | sed 's/^/    /'
  requests "$box" | grep -qx "set_parent($main)" || fail "$1: the message is no child of the window ($main)"
  # A title bar on the box too: Qt's Wayland platform draws none on a sheet.
  local size
  size=$(requests "$box" | sed -n 's/^set_min_size(\([0-9]*\), \([0-9]*\))$/\1 \2/p' | tail -n1)
  [ -n "$size" ] && check_framed "$1: message" "$box" $size
}

# At the probe's step "shown": the window asked to maximise (as a title
# bar's maximise box or a compositor asks) keeps its size and place, the
# screen the same before and after, the title bar included; where it is not,
# the two screenshots are kept as orvessa-NAME-before-maximise.png and
# orvessa-NAME-maximised.png.
maximise_kept() { # WHAT NAME SCREENSHOT-COMMAND
  "$3" "$work/before.png" || true
  touch "$work/steps/shown.done"
  at_step maximised
  "$3" "$work/after.png" || true
  touch "$work/steps/maximised.done"
  if [ -s "$work/before.png" ] && [ -s "$work/after.png" ]; then
    changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1) || true
    echo "  pixels changed by the maximise request: $changed"
    [ "$changed" = 0 ] || {
      fail "$1: the window moved or changed"
      cp "$work/before.png" "$shots/orvessa-$2-before-maximise.png"
      cp "$work/after.png" "$shots/orvessa-$2-maximised.png"
    }
  fi
  echo "  after the maximise request: $(reported 'state after maximise'), $(reported 'size after maximise')"
  requests "$main" | grep -qx 'set_maximized()' || fail "$1: the probe's request never went out"
  [ "$(reported 'state after maximise')" = normal ] || fail "$1: the window stays maximised"
  [ "$(reported 'size after maximise')" = 665x656 ] || fail "$1: the window's size changed"
}

# At the probe's step "message": the message over the window, and a
# screenshot of both, orvessa-NAME-message.png.
message_over_window() { # WHAT NAME SCREENSHOT-COMMAND
  at_step message
  check_message_over_window "$1"
  "$3" "$shots/orvessa-$2-message.png" && echo "  screenshot: $shots/orvessa-$2-message.png"
  touch "$work/steps/message.done"
}

echo "== weston: the window, its message"
start_weston
# No maximise request here: Qt 6.4 acknowledges weston's maximised configure
# with the window's fixed size, which weston takes for a breach of the
# protocol and ends the program's connection (mutter lets it be).
ORVESSA_PROBE_MAXIMISE=skip start_program
at_step shown go
check_main_window weston
at_step message
check_message_over_window weston
# The screenshooter writes into the folder it runs in.
if (cd "$work" && XDG_RUNTIME_DIR="$work/weston" WAYLAND_DISPLAY=wl-orvessa timeout 30 weston-screenshooter); then
  mv "$(ls -t "$work"/wayland-screenshot-*.png | head -n1)" "$shots/orvessa-weston-message.png"
  echo "  screenshot: $shots/orvessa-weston-message.png"
else
  fail "weston: no screenshot"
fi
touch "$work/steps/message.done"
stop_program

echo "== weston: the message of start-up, before the window"
working_folder_blocked=1 ORVESSA_PROBE_MAXIMISE=skip start_program
at_step message
echo "  message: $(reported message)"
box=$(toplevel_titled Orvessa)
if [ -z "$box" ]; then
  fail "start-up: no toplevel titled Orvessa"
else
  echo "  $box:"; requests "$box" | sort -u | sed 's/^/    /'
  requests "$box" | grep -q '^set_parent(xdg_toplevel' && fail "start-up: the message has a parent"
fi
stop_program
stop_compositor

# The title bar grows with the window: at the compositor's scale (weston's
# output at 200 %, Qt drawing at twice the pixels in the same geometry) and
# at Qt's own (QT_SCALE_FACTOR, which multiplies the geometry; the frame's 2
# and 24 pixels rounded as they scale). A screenshot at 200 %. A title bar
# the user names (QT_WAYLAND_DECORATION) is Qt's to take: Qt's own, bradient,
# 3, 30, 3 and 3 pixels.
echo "== weston: the title bar at 125, 150 and 200 %, and the one the user names"
for scaled in "1 1.25 837x853" "1 1.5 1004x1023" "2 1 669x682" "1 1 671x689 QT_WAYLAND_DECORATION=bradient"; do
  read -r output_scale qt_factor expected named <<<"$scaled"
  start_weston "$output_scale"
  QT_SCALE_FACTOR=$qt_factor ORVESSA_PROBE_MAXIMISE=skip start_program ${named:+"$named"}
  at_step shown
  main=$(toplevel_titled 'Orvessa 1.2.20130120')
  geometry=$(window_geometry "$main")
  echo "  output scale $output_scale, Qt's factor $qt_factor${named:+, $named}: window geometry $geometry"
  [ "$geometry" = "0, 0, ${expected/x/, }" ] || fail "weston at $output_scale x $qt_factor: window geometry $geometry, not $expected"
  if [ "$output_scale" = 2 ]; then
    grep -q -- '-> wl_surface@[0-9]*\.set_buffer_scale(2)' "$work/wayland.log" || fail "weston at 200 %: not drawn at twice the pixels"
    if (cd "$work" && XDG_RUNTIME_DIR="$work/weston" WAYLAND_DISPLAY=wl-orvessa timeout 30 weston-screenshooter); then
      mv "$(ls -t "$work"/wayland-screenshot-*.png | head -n1)" "$shots/orvessa-weston-200.png"
      echo "  screenshot: $shots/orvessa-weston-200.png"
    else
      fail "weston at 200 %: no screenshot"
    fi
  fi
  stop_program
  stop_compositor
done

echo "== mutter: the window, a maximise request, its message"
start_mutter
start_program
at_step shown
check_main_window mutter
maximise_kept mutter mutter mutter_screenshot
echo "  $main after it:"
sed -n "/-> $main.set_maximized/,\$p" "$work/wayland.log" | grep -E "$main|xdg_surface" | head -n 8 | sed 's/^/    /'
requests "$main" | grep -qx 'unset_maximized()' || fail "mutter: the maximised window was not set back"
message_over_window mutter mutter mutter_screenshot
stop_program
stop_compositor

# KWin draws the title bars itself (the window asks it to, through
# xdg-decoration), and with the window's minimum and maximum size the same it
# offers no maximise and refuses a request. It places the message over the
# window.
echo "== kwin: the window, a maximise request, its message"
start_kwin
server_side=1
start_program
at_step shown
check_main_window KWin
maximise_kept KWin kwin kwin_screenshot
message_over_window KWin kwin kwin_screenshot
stop_program
stop_compositor
server_side=

# What the user does with the title bar: a double click on it leaves the
# window as it is (Qt's own maximised it); a press and a drag move the
# window; the right button, or a click on the icon, opens the window menu;
# the close box closes it.
echo "== mutter: the title bar under the pointer"
start_mutter
mutter_screenshot "$work/empty.png"
ORVESSA_PROBE_MAXIMISE=skip start_program
at_step shown
check_main_window mutter
mutter_screenshot "$work/shown.png"
read -r x y width height < <(frame_on_screen "$work/empty.png" "$work/shown.png")
echo "  frame on the screen: ${width}x${height} at $x,$y"
[ "${width}x${height}" = 669x682 ] || fail "mutter: the frame on the screen is ${width}x${height}, not 669x682"
title_x=$((x + 300)) title_y=$((y + 12))
mutter_pointer "move:$title_x,$title_y" click wait:100 click wait:1000
mutter_screenshot "$work/double-clicked.png"
read -r x2 y2 width2 height2 < <(frame_on_screen "$work/empty.png" "$work/double-clicked.png")
echo "  after a double click on the title bar: ${width2}x${height2} at $x2,$y2"
[ "$x2 $y2 $width2 $height2" = "$x $y $width $height" ] || fail "mutter: a double click changed the window"
requests "$main" | grep -q '^set_maximized' && fail "mutter: a double click asked to maximise"
mutter_pointer "move:$title_x,$title_y" press "move:$((title_x + 50)),$((title_y + 25))" \
  "move:$((title_x + 100)),$((title_y + 50))" release wait:1000
mutter_screenshot "$work/dragged.png"
read -r x3 y3 width3 height3 < <(frame_on_screen "$work/empty.png" "$work/dragged.png")
echo "  after a drag by 100,50: ${width3}x${height3} at $x3,$y3"
[ "$x3 $y3 $width3 $height3" = "$((x + 100)) $((y + 50)) $width $height" ] ||
  fail "mutter: the drag did not move the window by 100,50"
requests "$main" | grep -q '^move(wl_seat' || fail "mutter: no move asked for"
mutter_pointer "move:$((title_x + 100)),$((title_y + 50))" rightclick wait:500
requests "$main" | grep -q '^show_window_menu(wl_seat' || fail "mutter: the right button opened no window menu"
# The icon, 16 pixels 4 from the frame's left, as the system menu's box.
mutter_pointer "move:$((x3 + 2 + 4 + 8)),$((y3 + 2 + 11))" click wait:500
[ "$(requests "$main" | grep -c '^show_window_menu(wl_seat')" = 2 ] || fail "mutter: a click on the icon opened no window menu"
echo "  requests: $(requests "$main" | grep -oE '^(move|show_window_menu|set_maximized)' | sort | uniq -c | paste -sd' ')"
# The close box: 4 pixels from the frame's right, 20 x 16 in the bar.
mutter_pointer "move:$((x3 + width - 2 - 4 - 10)),$((y3 + 2 + 11))" click
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program_pid" 2>/dev/null; then
  fail "mutter: the close box did not close the window"
else
  echo "  the close box closed the window"
fi
stop_program
stop_compositor

finish
