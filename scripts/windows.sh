#!/usr/bin/env bash
# Orvessa for 64-bit Windows, cross-built here with MinGW-w64:
#   scripts/windows.sh         builds orvessa.exe and orvessa-edition.exe into
#                              build/windows/dist/, with images/ beside them
#   scripts/windows.sh test    builds the Windows test programs and runs them
#                              under Wine, then the program itself on Xvfb
#   scripts/windows.sh package builds them, makes the installer
#                              build/windows/Orvessa-VERSION-setup.exe with
#                              NSIS and tries it under Wine
#   scripts/windows.sh bench   builds them and the bare window, and measures
#                              their start-up under Wine
# Installs what it needs first. The static Qt for Windows comes from
# ../shared/toolchains/qt6-mingw-static.tar.xz (or ORVESSA_QT_WINDOWS_ARCHIVE),
# unpacked into build/windows-deps/qt/.
set -euo pipefail
cd "$(dirname "$0")/.."
command=${1:-build}
deps=build/windows-deps

# The bench measures with the native launch harness, which the release build
# with its benchmarks holds.
if [ "$command" = bench ]; then
  bash scripts/setup.sh windows test
else
  bash scripts/setup.sh windows
fi

if [ ! -f "$deps/qt/prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  archive=${ORVESSA_QT_WINDOWS_ARCHIVE:-../shared/toolchains/qt6-mingw-static.tar.xz}
  if [ ! -f "$archive" ]; then
    cat >&2 <<EOF
No static Qt 6 for Windows at $archive. Make one (about 40 minutes on two
cores) from Debian's qt6-base source package, as ../shared/toolchains/README.md
describes: apt-get source qt6-base, then its configure with
  -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
  -qt-host-path /usr -release -static -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-vulkan
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
and its install in prefix/ packed as qt6-mingw-static.tar.xz; then set
ORVESSA_QT_WINDOWS_ARCHIVE to it and run this again.
EOF
    exit 1
  fi
  mkdir -p "$deps/qt"
  tar xf "$archive" -C "$deps/qt"
fi
bash scripts/windows-libraries.sh "$deps/prefix"
bash scripts/windows-qttest.sh "$deps/qt/prefix"

# The pictures are drawn by the native generator (see pictures/).
[ -f build/release/CMakeCache.txt ] || cmake --preset program >/dev/null
cmake --build build/release --target orvessa-pictures -j "$(nproc)"

cmake --preset windows >/dev/null
if [ "$command" = test ]; then
  cmake --build --preset windows -j "$(nproc)"
elif [ "$command" = bench ]; then
  cmake --build --preset windows -j "$(nproc)" --target orvessa orvessa-edition bare_window
  cmake --preset release >/dev/null
  cmake --build build/release --target launch_startup_bench -j "$(nproc)"
else
  cmake --build --preset windows -j "$(nproc)" --target orvessa orvessa-edition
fi

dist=build/windows/dist
rm -rf "$dist"
mkdir -p "$dist"
for program in build/windows/app/orvessa.exe build/windows/orvessa-edition.exe; do
  x86_64-w64-mingw32-strip -o "$dist/$(basename "$program")" "$program"
done
cp -r build/windows/app/images "$dist/"

case $command in
build) ;;
test)
  # The tests twice, each time in a Wine prefix of its own whose server stays
  # up between the tests rather than starting afresh for each of them: under
  # the ANSI code page of a Chinese Windows, 936, then of a Western one, 1252,
  # where the entries' text, made in 936, must read the same, and the edition
  # tool must make the same edition from its source. The window tests draw on
  # the static Qt's one platform, windows, and so on an X server of the run's.
  run=$(mktemp -d)
  source tests/support/xvfb.sh
  start_xvfb "$run" 1280x1024x24 -dpi 96
  trap 'for prefix in "$run"/wine-*; do WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; done
        kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$run"' EXIT
  for locale in zh_CN.UTF-8 en_US.UTF-8; do
    export ORVESSA_WINE_LOCALE=$locale WINEPREFIX=$run/wine-$locale
    echo "-- the Windows tests under Wine, locale $locale"
    mkdir -p "$WINEPREFIX"
    wineserver -p
    scripts/wine-run.sh cmd /c exit </dev/null >/dev/null 2>&1
    # Now and then Wine fails a program as it starts, many starting at once
    # (it ends within a second, having printed nothing): a test that fails
    # is run once more, and fails the run only if it fails again.
    ctest --preset windows -j "$(nproc)" --repeat until-pass:2
    SOURCE_DATE_EPOCH=0 scripts/wine-run.sh build/windows/orvessa-edition.exe check \
      --points pictures/points.tsv edition/source/edition.tsv
    SOURCE_DATE_EPOCH=0 scripts/wine-run.sh build/windows/orvessa-edition.exe build \
      edition/source/edition.tsv "$run/edition-$locale.mdb"
    wineserver -k
  done
  cmp "$run/edition-zh_CN.UTF-8.mdb" "$run/edition-en_US.UTF-8.mdb" ||
    { echo "the edition tool made another edition under code page 1252" >&2; exit 1; }
  unset ORVESSA_WINE_LOCALE
  bash tests/windows/wine-end-to-end.sh "$dist" build/windows/wine-main-window.png
  ;;
package)
  installer=$(bash scripts/windows-installer.sh)
  bash tests/windows/wine-installer.sh "$installer" "$dist"
  ;;
bench)
  # launch_startup_bench (bench/launch/, built natively) launches the program
  # and the bare window cross-built with the same static Qt, each through
  # Wine, in a prefix of the run's whose server stays up, as it is once a
  # user has logged in. The prefix is made here; Wine's desktop process
  # starts with the first launch (the bench's first round, not counted),
  # which gives it the bench's X server.
  run=$(mktemp -d)
  export WINEPREFIX=$run/wine
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$run"' EXIT
  scripts/wine-run.sh cmd /c exit </dev/null >/dev/null 2>&1
  wineserver -k
  wineserver -w
  wineserver -p
  x86_64-w64-mingw32-strip -o "$run/bare_window.exe" build/windows/bench/barewindow/bare_window.exe
  for program in "$(realpath "$dist/orvessa.exe")" "$run/bare_window.exe"; do
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$PWD/scripts/wine-run.sh" "$program" >"$run/$(basename "$program" .exe)"
    chmod +x "$run/$(basename "$program" .exe)"
  done
  build/release/bench/launch/launch_startup_bench --program="$run/orvessa" --bare-window="$run/bare_window" \
    --rounds="${ORVESSA_BENCH_ROUNDS:-10}"
  ;;
*)
  echo "usage: scripts/windows.sh [test|package|bench]" >&2
  exit 2
  ;;
esac
