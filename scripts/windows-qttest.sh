#!/usr/bin/env bash
# Adds Qt Test to the static Qt for Windows when its prefix lacks it:
#   scripts/windows-qttest.sh [QT_PREFIX]     (build/windows-deps/qt/prefix unless named)
# Configures Debian bookworm's qt6-base source, the version the static Qt was
# made from, for MinGW-w64 with that Qt's own options, builds the Test
# library alone and installs the module (library, headers, CMake package)
# into QT_PREFIX. A static library is an archive of its own objects: no other
# module is built for it, only the headers the build generates. Does nothing
# when QT_PREFIX already holds Qt Test.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$(realpath -m "${1:-build/windows-deps/qt/prefix}")
if [ -f "$prefix/lib/libQt6Test.a" ] && [ -f "$prefix/lib/cmake/Qt6Test/Qt6TestConfig.cmake" ]; then
  exit 0
fi
version=6.4.2+dfsg-10

bash scripts/setup.sh windows
source scripts/debian-sources.sh
add_debian_sources

work=$(dirname "$prefix")/qttest
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source -qq "qt6-base=$version" >/dev/null 2>&1
source_dir=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

# The options of ../shared/toolchains/README.md, which made the static Qt.
"$source_dir/configure" -prefix "$prefix" \
  -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
  -qt-host-path /usr -release -static -nomake examples -nomake tests \
  -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-vulkan \
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
  -- -G Ninja -DCMAKE_SYSTEM_NAME=Windows -DFEATURE_tabletevent=OFF \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
  -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
  -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres >configure.log 2>&1 ||
  { tail -40 configure.log >&2; exit 1; }

# The Test library's own build steps alone: ninja would build every module it
# links (Core, Gui, Widgets) first, which an archive of objects does not need.
# Its generated sources, its precompiled header, its objects side by side,
# then the archive.
ninja -t commands lib/libQt6Test.a | grep 'src/testlib' >steps.txt
run_each() {
  while IFS= read -r step; do bash -c "$step"; done
}
{
  grep -v -e ' -c /' -e '-mingw32-ar ' steps.txt | run_each
  grep -e '\.gch ' steps.txt | run_each
  grep -e ' -c /' steps.txt | grep -v -e '\.gch ' | tr '\n' '\0' | xargs -0 -n1 -P "$(nproc)" bash -c
  grep -e '-mingw32-ar ' steps.txt | run_each
} >build.log 2>&1 || { tail -40 build.log >&2; exit 1; }

# The module's own files; its package's dependencies and its qmake file are
# written by the configuration, installed with the whole of Qt otherwise.
cmake --install src/testlib >install.log
install -m 644 lib/cmake/Qt6Test/Qt6TestDependencies.cmake "$prefix/lib/cmake/Qt6Test/"
install -m 644 lib/Qt6Test.prl "$prefix/lib/"
cd ..
rm -rf "$work"
