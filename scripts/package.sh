#!/usr/bin/env bash
# Sets up, builds a Release build and makes the Debian packages orvessa and
# orvessa-edition in build/package/, with the main window's screenshot that
# the AppStream file names (the vendor publishes it under the home page).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/build.sh release
out=build/package
rm -rf "$out"
cpack --config build/release/CPackConfig.cmake -B "$out"
rm -rf "$out/_CPack_Packages"

# The screenshot: the packaged program, started from the staged install on
# the offscreen platform, as it shows its first entry.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/stage" cmake --install build/release --prefix /usr >/dev/null
mkdir -p -m 700 "$work/runtime"
mkdir -p "$out/screenshots"
XDG_RUNTIME_DIR="$work/runtime" HOME="$work" QT_QPA_PLATFORM=offscreen \
  ORVESSA_PROBE_SCREENSHOT="$PWD/$out/screenshots/orvessa-main-window.png" \
  LD_PRELOAD="$PWD/build/release/tests/install/liborvessa_program_probe.so" \
  "$work/stage/usr/bin/orvessa" >/dev/null
ls -l "$out"/*.deb "$out/screenshots"
