#!/usr/bin/env bash
# The two Debian packages: their control fields, and between them exactly the
# files of the staged install, each in its own package.
#   package-contents.sh PACKAGE_DIR STAGE VERSION HOMEPAGE
. "$(dirname "$0")/lib.sh"
packages=$1 stage=$2 version=$3 homepage=$4
arch=$(dpkg --print-architecture)
program_deb=$packages/orvessa_${version}_$arch.deb
tool_deb=$packages/orvessa-edition_${version}_$arch.deb

field() { dpkg-deb -f "$1" "$2"; }
for deb in "$program_deb" "$tool_deb"; do
  [ -f "$deb" ] || { fail "no package $deb"; finish; }
  dpkg-deb -I "$deb"
  expect_eq "$deb Version" "$version" "$(field "$deb" Version)"
  expect_eq "$deb Priority" optional "$(field "$deb" Priority)"
  expect_eq "$deb Homepage" "$homepage" "$(field "$deb" Homepage)"
  expect_eq "$deb Architecture" "$arch" "$(field "$deb" Architecture)"
  [[ "$(field "$deb" Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "$deb Maintainer is no name and address"
  [ "$(field "$deb" Description | wc -l)" -gt 2 ] || fail "$deb has no long description"
done
expect_eq "program package" orvessa "$(field "$program_deb" Package)"
expect_eq "tool package" orvessa-edition "$(field "$tool_deb" Package)"
expect_eq "program section" education "$(field "$program_deb" Section)"
expect_eq "tool section" utils "$(field "$tool_deb" Section)"

# Depends: the libraries as dpkg-shlibdeps found them, and what it cannot see.
depends() { field "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//'; }
for needed in libc6 libqt6widgets6 libqt6gui6 libmdb3 libsqlite3-0 qt6-translations-l10n fonts-wqy-zenhei; do
  depends "$program_deb" | grep -qx "$needed" || fail "orvessa does not depend on $needed"
done
# The title bar plugin holds for the Qt release it was built with alone.
qt_release=$(dpkg-query -W -f '${Version}' libqt6core6 | sed 's/[+~-].*//')
field "$program_deb" Depends | tr ',' '\n' | grep -qx " *qt6-base-abi (= $qt_release)" ||
  fail "orvessa does not depend on Qt $qt_release exactly (qt6-base-abi)"
expect_eq "orvessa recommends" qt6-wayland "$(field "$program_deb" Recommends)"
expect_eq "orvessa-edition recommends" "" "$(field "$tool_deb" Recommends)"
depends "$tool_deb" | grep -qx libc6 || fail "orvessa-edition does not depend on libc6"
depends "$tool_deb" | grep -q '^libqt6' && fail "orvessa-edition depends on Qt"

files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort; }
files "$program_deb" >"$scratch/program"
files "$tool_deb" >"$scratch/tool"
(cd "$stage" && find . -type f | sed 's|^\./||' | sort) >"$scratch/staged"
diff -u "$scratch/staged" <(sort "$scratch/program" "$scratch/tool") ||
  fail "the packages' files differ from the staged install (- only staged, + only packaged)"
[ -z "$(comm -12 "$scratch/program" "$scratch/tool")" ] || fail "files in both packages"
expect_eq "the tool package's files" \
  "usr/bin/orvessa-edition usr/share/doc/orvessa-edition/changelog.gz usr/share/doc/orvessa-edition/copyright usr/share/man/man1/orvessa-edition.1.gz" \
  "$(paste -sd' ' "$scratch/tool")"
dpkg-deb -c "$program_deb" | awk '$1 !~ /^d/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" { print }' >"$scratch/modes"
dpkg-deb -c "$tool_deb" | awk '$1 !~ /^d/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" { print }' >>"$scratch/modes"
[ ! -s "$scratch/modes" ] || fail "files with unusual modes: $(cat "$scratch/modes")"
finish
