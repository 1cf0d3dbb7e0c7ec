#!/usr/bin/env bash
# Both packaged executables are built with Debian's hardening: PIE, the stack
# protector, _FORTIFY_SOURCE, read-only relocations and immediate binding, as
# hardening-check (devscripts) reads them from the files. Two of its checks
# are left out. Control-flow protection is not among Debian 12's flags. The
# fortify check passes only when it finds a __*_chk call, and with
# _FORTIFY_SOURCE=2 (the level Debian 12's flags give) GCC makes none in
# these executables, though every source of them is built with it and -O3:
# their memcpy, memmove, memset, read and pread calls either copy into
# storage whose size the compiler cannot know (what std::vector, std::string
# and QByteArray hold, a caller's buffer) or have a length it proves to fit,
# and a checked call is emitted only for a known size and an unknown length.
# So the check can only report "only unprotected functions found" here.
#   hardening.sh PACKAGE_DIR VERSION
. "$(dirname "$0")/lib.sh"
check() {
  dpkg-deb -x "$2" "$scratch/$1"
  hardening-check --nocfprotection --nofortify "$scratch/$1/usr/bin/$1" || fail "$1 is not fully hardened"
}
each_package "$1" "$2" check
finish
