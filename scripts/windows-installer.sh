#!/usr/bin/env bash
# Makes the Windows installer from the Windows build's dist folder, with NSIS:
#   scripts/windows-installer.sh     writes build/windows/Orvessa-VERSION-setup.exe
#                                    and prints its path
# The version, publisher and home page are the Windows build's own settings.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
dist=$build/dist

setting() {
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=$(setting CMAKE_PROJECT_VERSION)
publisher=$(setting ORVESSA_PACKAGE_MAINTAINER | sed 's/ *<.*//')
installer=$build/Orvessa-$version-setup.exe

# One Delete for each picture the installer puts in place.
images_uninstall=$build/installer-images-uninstall.nsh
for picture in "$dist"/images/*; do
  printf 'Delete "$INSTDIR\\images\\%s"\n' "$(basename "$picture")"
done >"$images_uninstall"

makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DHOMEPAGE=$(setting ORVESSA_HOMEPAGE)" \
  "-DDIST=$(realpath "$dist")" "-DICON=$(realpath assets/orvessa.ico)" \
  "-DIMAGES_UNINSTALL=$(realpath "$images_uninstall")" "-DOUTFILE=$(realpath -m "$installer")" \
  windows/installer/orvessa.nsi >&2
echo "$installer"
