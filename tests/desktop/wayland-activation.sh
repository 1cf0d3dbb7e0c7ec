#!/usr/bin/env bash
# A second start on Wayland, under mutter (GNOME's compositor) or KWin
# (KDE's), run headless: the running copy, covered by another window,
# activates its window with the activation token that the second start's
# launcher gave it (xdg_activation_v1.activate), and with no other.
# WAYLAND_DEBUG shows the running copy's requests; the test's own client
# stands in for the launcher and asks the compositor for the token. Prints
# what it saw.
# usage: wayland-activation.sh PROGRAM TOKEN-CLIENT [mutter|kwin]
set -euo pipefail
program=$1
token_client=$2
compositor=${3:-mutter}

# Everything below runs inside a D-Bus session of its own, which the compositor needs.
if [ -z "${ORVESSA_WAYLAND_SESSION:-}" ]; then
  exec env ORVESSA_WAYLAND_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

# Its work folder and the processes it starts, taken down at exit (no X server here).
source "$(dirname "$0")/private-desktop.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p -m 700 "$work/compositor" "$work/home" "$work/first" "$work/cover"
if [ "$compositor" = kwin ]; then
  # A copy of KWin's binary, named as KWin needs to take its own Qt platform:
  # the installed one carries a file capability that fails here.
  mkdir "$work/kwin-bin"
  cp "$(command -v kwin_wayland)" "$work/kwin-bin/kwin_wayland"
  XDG_RUNTIME_DIR="$work/compositor" HOME="$work/home" \
    "$work/kwin-bin/kwin_wayland" --virtual --width 1920 --height 1080 --socket wl-m >"$work/compositor.log" 2>&1 &
else
  XDG_RUNTIME_DIR="$work/compositor" HOME="$work/home" \
    mutter --headless --wayland --no-x11 --virtual-monitor 1920x1080 --wayland-display=wl-m >"$work/compositor.log" 2>&1 &
fi
pids+=($!)
for _ in $(seq 300); do [ -S "$work/compositor/wl-m" ] && break; sleep 0.1; done
[ -S "$work/compositor/wl-m" ] || { cat "$work/compositor.log"; echo "$compositor did not start"; exit 1; }
export WAYLAND_DISPLAY="$work/compositor/wl-m" QT_QPA_PLATFORM=wayland HOME="$work/home"
unset DISPLAY XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID

log=$work/first.log
# Waits up to $3 tenths of a second (20 s unless given) for a line matching
# the pattern among those of the first copy's log past line $1.
logged_after() { # LINE PATTERN [TENTHS]
  for _ in $(seq "${3:-200}"); do
    tail -n +"$(($1 + 1))" "$log" | grep -qE "$2" && return 0
    sleep 0.1
  done
  return 1
}
lines() { wc -l <"$log"; }
# The window's states as the compositor last configured it: array[0] is
# none, array[4] the one state "activated" (a fixed-size window is never
# maximised, tiled or full-screen).
last_states() { grep -oE 'xdg_toplevel@[0-9]+\.configure\([0-9]+, [0-9]+, array\[[0-9]+\]\)' "$log" | tail -n1 |
  sed 's/.*array/array/; s/)$//'; }
activated='xdg_toplevel@[0-9]+\.configure\([0-9]+, [0-9]+, array\[4\]\)'
activation='xdg_activation_v1@[0-9]+\.activate\('

XDG_RUNTIME_DIR="$work/first" WAYLAND_DEBUG=1 "$program" >"$log" 2>&1 &
first=$!
pids+=($first)
logged_after 0 "$activated" || { tail -n 20 "$log"; echo "the first window was never activated"; exit 1; }
for _ in $(seq 200); do [ -S "$work/first/orvessa-window.socket" ] && break; sleep 0.1; done
echo "== first window up: $(last_states)"

# Another window over it (a copy of its own, with another runtime folder)
# takes the focus.
XDG_RUNTIME_DIR="$work/cover" "$program" >"$work/cover.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ "$(last_states)" = "array[0]" ] && break; sleep 0.1; done
echo "== covered: $(last_states)"
[ "$(last_states)" = "array[0]" ] || fail "the first window stayed active under the cover"

# A second start as a launcher starts it; prints its exit status.
second_start() { # [VAR=value ...]
  local status=0
  env XDG_RUNTIME_DIR="$work/first" "$@" timeout 20 "$program" >>"$work/second.log" 2>&1 || status=$?
  echo "$status"
}

before=$(lines)
[ "$(second_start)" = 0 ] || fail "the second start without a token did not end normally"
sleep 1
tail -n +"$((before + 1))" "$log" | grep -E "$activation" && fail "activated without a token"
echo "== second start without a token: no activation asked for"

before=$(lines)
[ "$(second_start 'XDG_ACTIVATION_TOKEN=not a token')" = 0 ] || fail "the second start with a malformed token did not end normally"
sleep 1
tail -n +"$((before + 1))" "$log" | grep -E "$activation" && fail "activated with a malformed token"
echo "== second start with a malformed token: no activation asked for"

token=$("$token_client" orvessa) || { echo "no activation token from $compositor"; exit 1; }
echo "== token from $compositor: $token"
before=$(lines)
[ "$(second_start "XDG_ACTIVATION_TOKEN=$token")" = 0 ] || fail "the second start with a token did not end normally"
if logged_after "$before" "${activation}\"$token\", wl_surface@"; then
  echo "== second start with the token: $(tail -n +"$((before + 1))" "$log" | grep -oE "${activation}[^)]*\)")"
else
  fail "no xdg_activation_v1.activate with the token"
fi
# Mutter and KWin activate for a token only where the token was asked for
# with a user's input (a key, a click) of the asking client's, or by the
# active window's client; a headless session has no input, so mutter marks
# the window as wanting attention instead, which a client does not see, and
# KWin hands out a token it never grants ("not-granted-…"). Said, not checked.
if logged_after "$before" "$activated" 30; then
  echo "== the window became active again: $(last_states)"
else
  echo "== $compositor did not activate the window (a token not bound to a user's input): $(last_states)"
fi

[ "$failures" -eq 0 ] && echo "PASS" || { tail -n 40 "$work/second.log"; echo "$failures failure(s)"; exit 1; }
