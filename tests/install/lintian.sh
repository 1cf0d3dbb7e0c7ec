#!/usr/bin/env bash
# lintian reports no error on either package; what it still warns about is
# printed here for the record.
#   lintian.sh PACKAGE_DIR VERSION
. "$(dirname "$0")/lib.sh"
check() {
  lintian --fail-on error --display-info "$2" || fail "lintian reports errors on $2"
}
each_package "$1" "$2" check
finish
