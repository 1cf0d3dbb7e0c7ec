#!/usr/bin/env bash
# The staged install (DESTDIR) holds every file it should, drawn and named as
# the desktop expects, and nothing of the build folder.
#   staged-files.sh STAGE BUILD_DIR SOURCE_DIR APP_ID
. "$(dirname "$0")/lib.sh"
stage=$1 build=$2 source=$3 id=$4
usr=$stage/usr

expected=(
  bin/orvessa
  bin/orvessa-edition
  lib/orvessa/plugins/wayland-decoration-client/liborvessa-title-bar.so
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/orvessa.1.gz
  share/man/man1/orvessa-edition.1.gz
  share/doc/orvessa/README
  share/doc/orvessa/copyright
  share/doc/orvessa/changelog.gz
  share/doc/orvessa-edition/copyright
  share/doc/orvessa-edition/changelog.gz
)
icon_sizes=(16 22 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
# Every picture the edition names, and whatever else the build drew beside them.
while read -r name; do expected+=("share/orvessa/images/$name"); done \
  < <(tail -n +2 "$source/edition/source/edition.tsv" | cut -f5 | sort -u)
while read -r name; do expected+=("share/orvessa/images/$name"); done \
  < <(ls "$build/app/images")

sort -u <(printf '%s\n' "${expected[@]}") >"$scratch/expected"
(cd "$usr" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$scratch/staged"
if ! diff -u "$scratch/expected" "$scratch/staged"; then
  fail "the staged files differ from the expected ones (- missing, + unexpected)"
fi
[ -z "$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside the prefix: $(ls "$stage")"

for size in "${icon_sizes[@]}"; do
  expect_eq "icon ${size}px" "PNG ${size}x$size" \
    "$(identify -format '%m %wx%h' "$usr/share/icons/hicolor/${size}x$size/apps/$id.png" 2>&1)"
done

for program in bin/orvessa bin/orvessa-edition lib/orvessa/plugins/wayland-decoration-client/liborvessa-title-bar.so; do
  [[ $program != bin/* ]] || [ -x "$usr/$program" ] || fail "$program is not executable"
  rpath=$(readelf -d "$usr/$program" | grep -E 'RPATH|RUNPATH')
  [ -z "$rpath" ] || fail "$program keeps a run path: $rpath"
done

# No build or source path in any installed file, text or binary.
for path in "$build" "$source" "$(realpath "$build")" "$(realpath "$source")"; do
  hits=$(grep -rlF -- "$path" "$usr")
  [ -z "$hits" ] || fail "files naming $path: $hits"
done

for page in orvessa orvessa-edition; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page(1): $warnings"
done
finish
