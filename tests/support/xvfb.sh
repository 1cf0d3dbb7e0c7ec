# Sourced by the shell tests that need an X server of their own.

# start_xvfb FOLDER WIDTHxHEIGHTxDEPTH [Xvfb options...]
# Xvfb on a display it picks itself, so that runs beside each other never
# meet on one display; its log goes to FOLDER/xvfb.log. Exports DISPLAY and
# sets XVFB_PID for the caller to end it.
start_xvfb() {
  local folder=$1 screen=$2
  shift 2
  Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$folder/display")"
}
