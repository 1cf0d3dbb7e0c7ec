#!/usr/bin/env bash
# Cross-builds the C libraries Orvessa for Windows needs, for 64-bit Windows
# with MinGW-w64, as static libraries, from Debian bookworm's source packages:
#   scripts/windows-libraries.sh [PREFIX]     (build/windows-deps/prefix unless named)
# libmdb (mdbtools) and SQLite, which the data layer reads with, and OpenSSL's
# libcrypto, which the tests take the cipher's reference answers from. Does
# nothing when PREFIX already holds them, built with the options below; the
# versions built are in PREFIX/versions.txt.
#
# libmdb is built without GLib (mdbtools' own small stand-in, mdbfakeglib.h)
# and with our own iconv, windows/iconv/, over Windows' code page conversions:
# without iconv libmdb converts through a UTF-8 locale of the C runtime, which
# MinGW's msvcrt does not have, and GNU libiconv is not packaged for MinGW.
#
# Where the mirror no longer serves bookworm's source of mdbtools (its files
# are gone from the pool), trixie's is taken instead, through an apt list of
# this script's own: the system's sources stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

host=x86_64-w64-mingw32
# SQLite as Debian builds it, as far as the data layer can tell: column
# metadata (the query's column origins), thread safety, the variable limit.
# Loading extensions is left out: no DLL is ever loaded from a query.
sqlite_flags=(-O2 -fno-strict-aliasing -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_THREADSAFE=1
  -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_OMIT_LOAD_EXTENSION)
mdbtools_options=(--disable-glib --disable-man)
openssl_options=(mingw64 no-shared no-asm no-tests no-module)
options="sqlite3: ${sqlite_flags[*]}; mdbtools: ${mdbtools_options[*]}, windows/iconv; openssl: ${openssl_options[*]}"

prefix=$(realpath -m "${1:-build/windows-deps/prefix}")
source_root=$PWD
work=$(dirname "$prefix")/src
stamp=$prefix/versions.txt
if [ -f "$stamp" ] && grep -qxF "options $options" "$stamp" \
  && [ -f "$prefix/lib/libmdb.a" ] && [ -f "$prefix/lib/libsqlite3.a" ] && [ -f "$prefix/lib/libcrypto.a" ]; then
  exit 0
fi

bash scripts/setup.sh windows
source scripts/debian-sources.sh
add_debian_sources

rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
jobs=$(nproc)

# The source package's version, from the .dsc that apt-get source fetched.
version_of() {
  sed -n 's/^Version: //p' "$1"_*.dsc | head -1
}

# trixie's mdbtools source. Its .dsc is missing from the pool, so apt-get
# fails after fetching both tarballs: they are checked against digests pinned
# here (those of trixie's signed index) instead. Debian's patches are applied
# as dpkg-source would (this revision has none).
trixie_mdbtools_orig=mdbtools_1.0.1.orig.tar.gz
trixie_mdbtools_orig_sha256=750cbf793bf5b7e296fdc359124393a0aef89ee663b7741ba4b1ca2ce30b3b37
trixie_mdbtools_debian=mdbtools_1.0.1-0.1.debian.tar.xz
trixie_mdbtools_debian_sha256=c6c93642c8527adb45f8f8fa6fb6df96e895cdfafbc134cb5fa9c0f690314e2f
fetch_trixie_mdbtools() {
  local apt_dir=$work/trixie-apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache"
  echo 'deb-src http://deb.debian.org/debian trixie main' >"$apt_dir/sources.list"
  local apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  apt-get "${apt_options[@]}" -qq update
  apt-get "${apt_options[@]}" -qq source --download-only mdbtools/trixie >/dev/null 2>&1 || true
  printf '%s  %s\n' "$trixie_mdbtools_orig_sha256" "$trixie_mdbtools_orig" \
    "$trixie_mdbtools_debian_sha256" "$trixie_mdbtools_debian" | sha256sum --quiet -c
  tar xf "$trixie_mdbtools_orig"
  tar xf "$trixie_mdbtools_debian" -C mdbtools-1.0.1
  if [ -f mdbtools-1.0.1/debian/patches/series ]; then
    (cd mdbtools-1.0.1 && sed -e 's/#.*//' -e '/^ *$/d' debian/patches/series |
      while read -r name _; do patch -s -p1 <"debian/patches/$name"; done)
  fi
  echo "mdbtools $(dpkg-parsechangelog -l mdbtools-1.0.1/debian/changelog -S Version) (trixie)" >>"$work/versions.txt"
}

# SQLite: the amalgamation, made from the full source tree on this machine
# (tclsh does it), then compiled for Windows.
apt-get source -qq sqlite3 >/dev/null 2>&1
sqlite_dir=$(find . -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
(cd "$sqlite_dir" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
$host-gcc-posix "${sqlite_flags[@]}" -c "$sqlite_dir/sqlite3.c" -o sqlite3.o
$host-ar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
cp "$sqlite_dir/sqlite3.h" "$sqlite_dir/sqlite3ext.h" "$prefix/include/"
echo "sqlite3 $(version_of sqlite3)" >>"$work/versions.txt"

# iconv for libmdb, of our own.
$host-gcc-posix -std=c11 -O2 -c "$source_root/windows/iconv/iconv.c" -o iconv.o
$host-ar rcs "$prefix/lib/libiconv.a" iconv.o
cp "$source_root/windows/iconv/iconv.h" "$prefix/include/"

# libmdb: the library alone, none of mdbtools' programs. Its configure links
# its iconv check with libtool's -no-undefined, which gcc refuses: the answer
# is given instead.
if apt-get source -qq mdbtools >/dev/null 2>&1; then
  echo "mdbtools $(version_of mdbtools)" >>"$work/versions.txt"
else
  fetch_trixie_mdbtools
fi
mdb_dir=$(find . -maxdepth 1 -type d -name 'mdbtools-*' | head -1)
(
  cd "$mdb_dir"
  # 1.0.1 expects a newer MinGW-w64 than Debian's (locale_t, a renamed
  # _spawnv); 1.0.0's settings for it still hold.
  if grep -q 'CFLAGS -D_spawnv=spawnv' configure.ac; then
    sed -i 's/CFLAGS="$CFLAGS -D_spawnv=spawnv"/LOCALE_T=_locale_t/' configure.ac
    rm -f configure
  fi
  [ -x configure ] || autoreconf -fi >/dev/null 2>&1
  ./configure -q --host=$host CC=$host-gcc-posix --prefix="$prefix" --enable-static --disable-shared \
    "${mdbtools_options[@]}" --with-libiconv-prefix="$prefix" \
    am_cv_func_iconv=yes am_cv_lib_iconv=yes CPPFLAGS="-I$prefix/include" >/dev/null 2>&1
  grep -q '^#define MDBTOOLS_H_HAVE_ICONV_H 1' include/mdbtools.h
  make -s -C src/libmdb -j "$jobs" >/dev/null
  make -s -C src/libmdb install >/dev/null
  make -s -C include install >/dev/null
  sed 's/^Libs: .*/& -liconv/' libmdb.pc | install -D -m 644 /dev/stdin "$prefix/lib/pkgconfig/libmdb.pc"
)
# The data layer includes <glib.h> before mdbtools.h, as a GLib build wants;
# here the stand-in answers for it, with C linkage (it declares none itself).
printf '%s\n' '#pragma once' '#ifdef __cplusplus' 'extern "C" {' '#endif' '#include <mdbfakeglib.h>' \
  '#ifdef __cplusplus' '}' '#endif' >"$prefix/include/glib.h"
rm -f "$prefix"/lib/*.la

# OpenSSL: libcrypto alone.
apt-get source -qq openssl >/dev/null 2>&1
openssl_dir=$(find . -maxdepth 1 -type d -name 'openssl-*' | head -1)
(
  cd "$openssl_dir"
  ./Configure "${openssl_options[@]}" --cross-compile-prefix=$host- CC=gcc-posix >/dev/null
  make -s -j "$jobs" build_generated >/dev/null
  make -s -j "$jobs" libcrypto.a >/dev/null
  cp libcrypto.a "$prefix/lib/"
  cp -r include/openssl "$prefix/include/"
)
echo "openssl $(version_of openssl)" >>"$work/versions.txt"

{
  cat "$work/versions.txt"
  echo "options $options"
} >"$stamp"
echo "Built into $prefix:"
cat "$stamp"
