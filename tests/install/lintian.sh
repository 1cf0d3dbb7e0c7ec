#!/usr/bin/env bash
# lintian reports no error on either package; what it still warns about is
# printed here for the record.
#   lintian.sh PACKAGE_DIR VERSION
. "$(dirname "$0")/lib.sh"
packages=$1 version=$2
arch=$(dpkg --print-architecture)
for package in orvessa orvessa-edition; do
  deb=$packages/${package}_${version}_$arch.deb
  [ -f "$deb" ] || { fail "no package $deb"; continue; }
  lintian --fail-on error --display-info "$deb" || fail "lintian reports errors on $deb"
done
finish
