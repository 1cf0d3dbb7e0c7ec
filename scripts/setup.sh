#!/usr/bin/env bash
# Installs the Debian 12 packages each need named takes, and only those
# missing: with everything in place it runs no apt-get at all.
#   scripts/setup.sh run        building and running the program (scripts/run.sh)
#   scripts/setup.sh test       that, and every test of the release and sanitizer
#                               suites, the packages' included, and the benchmarks
#                               (scripts/test.sh, bench.sh, package.sh)
#   scripts/setup.sh windows    that of run, and the Windows build, its tests
#                               under Wine and its installer (scripts/windows.sh)
# Several may be named at once.
set -euo pipefail
cd "$(dirname "$0")/.."

run=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools mdbtools-dev libsqlite3-dev
  libxcb1-dev  # the startup id's messages on X11
  imagemagick  # the build makes the program icon's pixels from its PNG files
  librsvg2-bin  # the build draws the icon theme's sizes from icon.svg
  dpkg-dev  # dpkg-buildflags: Debian's hardening flags
  # Loaded at run time: a face with the Chinese characters, Qt's Chinese
  # texts, and Qt's Wayland platform, which the program's package recommends.
  fonts-wqy-zenhei qt6-translations-l10n qt6-wayland
  # The program's own title bar there, a plugin of Qt's Wayland client.
  qt6-wayland-dev qt6-base-private-dev
)
# What the tests and the Windows build both use: a private X server with a
# window manager, its properties and keys; the cross compiler (the tests'
# syntax check of crypto/, jet4/, data/ and app/ for Windows).
x_server_and_cross_compiler=(
  xvfb xauth openbox x11-utils xdotool
  g++-mingw-w64-x86-64-posix
)
tests=(
  clang libclang-rt-dev  # the sanitizers and the fuzzers
  clang-format  # the format check of the sources
  qt6-image-formats-plugins
  mdbtools libssl-dev libgtest-dev libbenchmark-dev
  # OpenCC's dictionary, which the LIKE folding of traditional characters is checked against.
  opencc
  x11-xserver-utils
  # The window on Wayland: Qt's wayland platform under weston and mutter,
  # headless; mutter's screenshots through PipeWire; a second start under
  # mutter, with the test's own client that asks for an activation token.
  weston mutter libwayland-dev wayland-protocols
  pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools python3-dbus python3-gi
  # What a screen reader meets: a D-Bus session, the accessibility bus, a client.
  dbus at-spi2-core python3-pyatspi
  # What a listener hears: Debian's screen reader and its speech.
  orca speech-dispatcher speech-dispatcher-espeak-ng
  libxcb-damage0-dev  # the start-up benchmark reads the X server's drawing
  # Installing and packaging, and the checks of both.
  file desktop-file-utils appstream lintian libxml2-utils man-db
  devscripts  # hardening-check, on the packaged executables
  acl  # setfacl and getfacl: the edition tool keeps a replaced file's ACL
)
# Node.js and npm (the peer reader mdb-reader) may come from outside Debian's
# packages on these machines.
command -v npm >/dev/null || tests+=(nodejs npm)
# KDE's compositor for the Wayland tests, with its title bars (Breeze), and
# without the hundreds of packages of a Plasma session that it recommends.
tests_without_recommends=(kwin-wayland kwin-style-breeze)
windows=(
  # Its C libraries and Qt Test, built from Debian's source packages.
  autoconf automake libtool tcl perl ninja-build
  wine wine64 nsis
  fonts-droid-fallback  # a Chinese face Wine draws whole, where Windows would have its own
)

usage="usage: scripts/setup.sh run|test|windows..."
(($#)) || { echo "$usage" >&2; exit 2; }
packages=("${run[@]}")
packages_without_recommends=()
for need in "$@"; do
  case $need in
  run) ;;
  test)
    packages+=("${x_server_and_cross_compiler[@]}" "${tests[@]}")
    packages_without_recommends+=("${tests_without_recommends[@]}")
    ;;
  windows) packages+=("${x_server_and_cross_compiler[@]}" "${windows[@]}") ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
  esac
done

# Installs those of the packages not yet installed (after options for apt-get).
install_missing() {
  local options=() missing=() package sudo=""
  while [[ ${1:-} == -* ]]; do
    options+=("$1")
    shift
  done
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}"
}
install_missing "${packages[@]}"
install_missing --no-install-recommends "${packages_without_recommends[@]}"

# npm packages the tests need, from the committed lock file, into the project.
if [[ " $* " == *" test "* ]] && [ -f tests/js/package-lock.json ]; then
  stamp=tests/js/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ tests/js/package-lock.json -nt "$stamp" ]; then
    npm ci --prefix tests/js --no-audit --no-fund --loglevel=error
  fi
fi
