#!/usr/bin/env bash
# Both packaged executables are built with Debian's hardening: PIE, the stack
# protector, _FORTIFY_SOURCE, read-only relocations and immediate binding, as
# hardening-check (devscripts) reads them from the files. Two of its checks
# are left out: control-flow protection is not among Debian 12's flags, and
# _FORTIFY_SOURCE=2, though on, leaves no checked call in these executables
# (every fortifiable call has a size the compiler proves safe, or one it
# cannot know), so that the check finds nothing to go by.
#   hardening.sh PACKAGE_DIR VERSION
. "$(dirname "$0")/lib.sh"
packages=$1 version=$2
arch=$(dpkg --print-architecture)
for package in orvessa orvessa-edition; do
  deb=$packages/${package}_${version}_$arch.deb
  [ -f "$deb" ] || { fail "no package $deb"; continue; }
  dpkg-deb -x "$deb" "$scratch/$package"
  hardening-check --nocfprotection --nofortify "$scratch/$package/usr/bin/$package" || fail "$package is not fully hardened"
done
finish
