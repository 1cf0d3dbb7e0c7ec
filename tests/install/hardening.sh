#!/usr/bin/env bash
# Both packaged executables, and the program's plugin, are built with
# Debian's hardening: PIE, the stack protector, _FORTIFY_SOURCE, read-only
# relocations, immediate binding and control-flow protection
# (-fcf-protection=full, which Debian's next release builds with), as
# hardening-check (devscripts) reads them from the files.
# Its control-flow check reads the CET note, which the link sets (see
# cmake/OrvessaHardening.cmake), so the code is looked at too: an endbr64 at
# the entry of each function that may be reached indirectly, of which a
# build without the flag has none in .text but the C start files' few.
# Its fortify check is left out: it passes only when it finds a __*_chk
# call, and GCC emits one only for a copy of unknown length into storage of
# known size; whether these executables hold such a copy depends on the code
# of the day (what std::vector, std::string and QByteArray hold, and a
# caller's buffer, are of unknown size), not on the flag, which every source
# is built with.
#   hardening.sh PACKAGE_DIR VERSION
. "$(dirname "$0")/lib.sh"
check() {
  dpkg-deb -x "$2" "$scratch/$1"
  local program=$scratch/$1/usr/bin/$1 entries
  hardening-check --nofortify "$program" || fail "$1 is not fully hardened"
  entries=$(objdump -d -j .text "$program" | grep -c endbr64)
  ((entries >= 500)) || fail "$1 has $entries endbr64 in its code: not built with -fcf-protection"
  # The program's title bar plugin, a library loaded into it (no PIE to check).
  local plugin=$scratch/$1/usr/lib/orvessa/plugins/wayland-decoration-client/liborvessa-title-bar.so
  if [ "$1" = orvessa ]; then
    hardening-check --nofortify "$plugin" || fail "the title bar plugin is not fully hardened"
  fi
}
each_package "$1" "$2" check
finish
