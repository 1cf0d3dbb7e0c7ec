#!/usr/bin/env bash
# Installs both packages into this machine's /usr with apt-get, runs the
# installed program and tool, purges both and checks that nothing of them
# stays. It changes the system, so it runs only as root and when asked:
# ORVESSA_TEST_SYSTEM_INSTALL=1 (CI's machine is thrown away).
#   system-install.sh PACKAGE_DIR PROBE APP_ID VERSION
. "$(dirname "$0")/lib.sh"
packages=$1 probe=$2 id=$3 version=$4
skipped=77
if [ "${ORVESSA_TEST_SYSTEM_INSTALL:-}" != 1 ] || [ "$(id -u)" -ne 0 ]; then
  echo "skipped: needs root and ORVESSA_TEST_SYSTEM_INSTALL=1"
  exit $skipped
fi
arch=$(dpkg --print-architecture)
debs=("$packages/orvessa_${version}_$arch.deb" "$packages/orvessa-edition_${version}_$arch.deb")
for deb in "${debs[@]}"; do
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }'
done >"$scratch/files"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "${debs[@]}" || { fail "apt-get cannot install the packages"; finish; }

new_session
QT_QPA_PLATFORM=offscreen run_probed "$probe" "$scratch/report" /usr/bin/orvessa ||
  fail "the program ended with status $?"
check_program_run "$scratch/report" /usr/share/orvessa/images "$id"
expect_eq "orvessa-edition --version" "orvessa-edition $version" "$(orvessa-edition --version)"
expect_eq "menu entry" "$id.desktop" "$(basename "$(grep -lx 'Name=Orvessa' /usr/share/applications/*.desktop)")"

apt-get purge -y -q orvessa orvessa-edition || fail "apt-get cannot purge the packages"
for package in orvessa orvessa-edition; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null)
  [ -z "$status" ] || [[ "$status" == un* ]] || fail "$package is still known to dpkg: $status"
done
while read -r file; do
  [ ! -e "$file" ] || fail "$file outlived the purge"
done <"$scratch/files"
for folder in /usr/share/orvessa /usr/share/doc/orvessa /usr/share/doc/orvessa-edition; do
  [ ! -e "$folder" ] || fail "$folder outlived the purge"
done
finish
