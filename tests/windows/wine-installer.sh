#!/usr/bin/env bash
# The Windows installer under Wine, on a private X server with a Wine prefix of
# its own, in both of its modes: for every user (an administrator's default,
# into Program Files) and for the current user alone (/CurrentUser, into the
# user's programs folder). Each time: a silent install puts every file of the
# dist folder in place, a Start-menu shortcut to the program and an uninstall
# key; the program, started by the shortcut's target from another folder,
# shows its window and a picture from the installed images/; the silent
# uninstaller leaves none of it behind.
# usage: wine-installer.sh INSTALLER.exe DIST_FOLDER
set -euo pipefail
installer=$(realpath "$1")
dist=$(realpath "$2")
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvessa'

source "$(dirname "$0")/wine-desktop.sh"

# Waits for every process of the prefix, the uninstaller's copy of itself in
# the temporary folder among them: it returns before it has done its work.
wait_for_wine() {
  timeout 120 wineserver -w || fail "Wine's processes did not end"
}

# The program from the installed folder, run with another working folder: its
# window, and 合谷's picture (the 16th row) drawn from the installed images/.
check_program_starts() { # INSTALLED_FOLDER
  (cd "$work" && exec "$wine_run" "$1/orvessa.exe") >"$work/program.log" 2>&1 &
  local program=$! window colours
  pids+=("$program")
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1) ||
    fail "no window titled $title from $1"
  sleep 2 # the list fills after the window shows
  xdotool mousemove --window "$window" 93 489 click 1
  sleep 2
  colours=$(import -window "$window" -crop 200x150+300+250 +repage png:- | identify -format %k -)
  ((colours > 16)) || fail "no picture in the picture pane ($colours colours)"
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  for _ in $(seq 300); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program" 2>/dev/null && fail "the program did not end when its window closed"
  return 0
}

check_mode() { # OPTION HIVE INSTALLED_FOLDER START_MENU_FOLDER
  local option=$1 hive=$2 installed=$3 start_menu=$4 file
  echo "-- installing ${option:-for every user}"
  "$wine_run" "$installer" /S $option </dev/null >"$work/install.log" 2>&1 || fail "the installer failed"
  wait_for_wine

  (cd "$dist" && find . -type f) | while read -r file; do
    cmp -s "$dist/$file" "$installed/$file" || fail "$installed/$file is not the dist folder's $file"
  done
  [ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe in $installed"
  [ -f "$start_menu/Orvessa.lnk" ] || fail "no Start-menu shortcut at $start_menu/Orvessa.lnk"
  strings -el "$start_menu/Orvessa.lnk" | grep -q 'Orvessa\\orvessa.exe$' || fail "the shortcut does not start orvessa.exe"
  "$wine_run" reg query "$hive\\$uninstall_key" /v UninstallString >"$work/key.log" 2>&1 ||
    fail "no uninstall key in $hive"
  grep -q 'uninstall.exe' "$work/key.log" || fail "the uninstall key names no uninstaller"

  check_program_starts "$installed"
  wait_for_wine

  "$wine_run" "$installed/uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
  wait_for_wine
  if [ -e "$installed" ]; then
    fail "left behind in $installed: $(cd "$installed" && find . | head -5 | tr '\n' ' ')"
  fi
  [ ! -e "$start_menu/Orvessa.lnk" ] || fail "the Start-menu shortcut is still there"
  if "$wine_run" reg query "$hive\\$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstall key in $hive is still there"
  fi
  wait_for_wine
  echo "PASS: ${option:-for every user}: installed into $installed, started, uninstalled without a trace"
}

check_mode "" HKLM "$drive_c/Program Files/Orvessa" \
  "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
check_mode /CurrentUser HKCU "$user_folder/AppData/Local/Programs/Orvessa" \
  "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
