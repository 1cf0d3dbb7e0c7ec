#!/usr/bin/env bash
# Sets up, builds the program alone (the release build without its tests) and
# starts Orvessa with its embedded edition.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
bash scripts/build.sh program
exe=build/release/app/orvessa
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. To see the window, run it under a virtual X server"
  echo "(Debian's package xvfb):"
  echo "  xvfb-run -a -s '-screen 0 1024x768x24' $exe"
  exit 1
fi
exec "$exe"
