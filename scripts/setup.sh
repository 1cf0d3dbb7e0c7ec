#!/usr/bin/env bash
# Installs what building and testing Orvessa needs on Debian 12, and only what
# is missing: with everything in place it runs no apt-get at all.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ clang libclang-rt-dev pkg-config
  clang-format  # the format check of the sources, part of the test command
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
  mdbtools mdbtools-dev libsqlite3-dev libssl-dev
  libgtest-dev libbenchmark-dev
  fonts-wqy-zenhei xvfb xauth qt6-translations-l10n
  imagemagick  # the build makes the program icon's pixels from its PNG files
  # OpenCC's dictionary, which the LIKE folding of traditional characters is checked against.
  opencc
  # The window as the desktop sees it: a window manager, properties, keys.
  openbox x11-xserver-utils xdotool
  # The window on Wayland: Qt's wayland platform under weston and mutter,
  # headless; mutter's screenshots through PipeWire; a second start under
  # mutter, with the test's own client that asks for an activation token.
  qt6-wayland weston mutter libwayland-dev wayland-protocols
  # The program's own title bar there, a plugin of Qt's Wayland client.
  qt6-wayland-dev qt6-base-private-dev
  pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools python3-dbus python3-gi
  # What a screen reader meets: a D-Bus session, the accessibility bus, a client.
  dbus at-spi2-core python3-pyatspi
  # What a listener hears: Debian's screen reader and its speech.
  orca speech-dispatcher speech-dispatcher-espeak-ng
  # The start-up benchmark reads the X server.
  libxcb1-dev libxcb-damage0-dev
  g++-mingw-w64-x86-64-posix  # the Windows syntax check of crypto/, data/ and app/
  # The Windows build (scripts/windows.sh): its C libraries built from source,
  # its tests under Wine, its installer.
  autoconf automake libtool tcl make perl wine wine64 nsis
  fonts-droid-fallback  # a Chinese face Wine draws whole, where Windows would have its own
  # Installing and packaging, and the checks of both.
  librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian libxml2-utils
  man-db x11-utils
  devscripts  # hardening-check, on the packaged executables
  acl  # setfacl and getfacl: the edition tool keeps a replaced file's ACL
  # Reading what the X server holds, in the tests of several running copies.
  libxcb1-dev
)
# Node.js and npm may come from outside Debian's packages on these machines.
command -v npm >/dev/null || packages+=(nodejs npm)

source scripts/install-missing.sh
install_missing "${packages[@]}"
# KDE's compositor for the Wayland tests, with its title bars (Breeze), and
# without the hundreds of packages of a Plasma session that it recommends.
install_missing --no-install-recommends kwin-wayland kwin-style-breeze

# npm packages the tests need, from the committed lock file, into the project.
if [ -f tests/js/package-lock.json ]; then
  stamp=tests/js/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ tests/js/package-lock.json -nt "$stamp" ]; then
    npm ci --prefix tests/js --no-audit --no-fund --loglevel=error
  fi
fi
