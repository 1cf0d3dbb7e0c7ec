#!/usr/bin/env bash
# Sets up, builds a Release build and starts Orvessa with its embedded edition.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
exe=build/release/app/orvessa
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. To see the window, run it under a virtual X server:"
  echo "  xvfb-run -a -s '-screen 0 1024x768x24' $exe"
  exit 1
fi
exec "$exe"
