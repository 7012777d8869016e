#!/usr/bin/env bash
# Builds the PostgreSQL client (libpq, with OpenSSL for TLS) for 64-bit Windows once, static,
# from Debian's own source packages, into the cache beside Qt; then Qt's PostgreSQL driver
# against it, into the static Qt that build-qt.sh made. Takes about 15 minutes on two cores.
# Prints the client's prefix as its last line.
#   DRAVO_CACHE   cache folder (default ~/.cache/dravo)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/prefixes.sh"
if windows_libraries_built; then
  echo "$postgres"
  exit 0
fi
source "$here/debian-sources.sh"
prefix=$postgres
# Each stage is skipped when what it makes is there: an interrupted build goes on.
work=$cache/pq-work
mkdir -p "$work/src" "$prefix/include" "$prefix/lib"
jobs=$(nproc)
# Run from `make windows`, the makes below would inherit its level and flags; PostgreSQL's
# makefiles then take themselves for nested and skip making their generated headers.
unset MAKELEVEL MAKEFLAGS MFLAGS
trap 'echo "build-pq.sh: failed; its logs are in $work" >&2' ERR
host=x86_64-w64-mingw32

# dpkg-source unpacks each with Debian's own patches applied.
openssl_src=$work/src/openssl
postgres_src=$work/src/postgresql
if [[ ! -d $openssl_src || ! -d $postgres_src ]]; then
  echo "Fetching Debian's sources of OpenSSL and PostgreSQL" >&2
  rm -rf "$work/src" && mkdir -p "$work/src"
  debian_source "$work/src" openssl >/dev/null
  debian_source "$work/src" postgresql-15 >/dev/null
  dpkg-source --no-check -x "$(ls "$work"/src/openssl_*.dsc)" "$openssl_src" >/dev/null 2>&1
  dpkg-source --no-check -x "$(ls "$work"/src/postgresql-15_*.dsc)" "$postgres_src" >/dev/null 2>&1
fi

# OpenSSL's libraries only: the program needs no engines, modules or command-line tools.
# Its configuration folder is the one Windows keeps for administrators alone; a folder
# named after a Linux path would resolve under C:\, where any user may create it.
if [[ ! -f $prefix/lib/libcrypto.a ]]; then
  echo "Building OpenSSL ($(ls "$work"/src/openssl_*.dsc | sed "s/.*_//; s/.dsc//")) for Windows" >&2
  (cd "$openssl_src" &&
    ./Configure mingw64 no-shared no-module no-engine no-tests \
      --cross-compile-prefix=$host- --prefix="$prefix" --libdir=lib \
      --openssldir="C:/Program Files/Common Files/SSL" >"$work/openssl-configure.log" 2>&1 &&
    make -j"$jobs" build_libs >"$work/openssl-build.log" 2>&1 &&
    make install_dev >"$work/openssl-install.log" 2>&1)
fi

# libpq with TLS; its own objects and those of the two internal libraries it needs (both
# built in their variant for a shared library, as libpq itself is) go into one archive, so
# the program links the client statically. libpq's version resource is left out: the
# program has its own.
if [[ ! -f $prefix/lib/libpq.a ]]; then
  echo "Building libpq ($(ls "$work"/src/postgresql-15_*.dsc | sed "s/.*_//; s/.dsc//")) for Windows" >&2
  (cd "$postgres_src" &&
    ./configure --host=$host --without-readline --without-zlib --without-icu --with-ssl=openssl \
      CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" LIBS="-lcrypt32 -lws2_32 -lgdi32" \
      >"$work/postgres-configure.log" 2>&1 &&
    for target in "src/include all" "src/common libpgcommon_shlib.a" "src/port libpgport_shlib.a" \
                  "src/interfaces/libpq all"; do
      make -j"$jobs" -C $target >>"$work/postgres-build.log" 2>&1 || exit 1
    done)
  libpq_objects=$(find "$postgres_src/src/interfaces/libpq" -maxdepth 1 -name '*.o' ! -name 'libpqrc.o' | sort)
  {
    echo "create $prefix/lib/libpq.a"
    for object in $libpq_objects; do echo "addmod $object"; done
    echo "addlib $postgres_src/src/common/libpgcommon_shlib.a"
    echo "addlib $postgres_src/src/port/libpgport_shlib.a"
    echo "save"
    echo "end"
  } | $host-ar -M
  # libpq brings a small pthreads of its own for Windows, with types of its own, under the
  # names the program's threads library (winpthreads) defines too: renamed within libpq.
  $host-nm --defined-only -g "$postgres_src/src/interfaces/libpq/pthread-win32.o" |
    awk '$2 == "T" { print $3, "pq_" $3 }' >"$work/pthread-renames"
  $host-objcopy --redefine-syms="$work/pthread-renames" "$prefix/lib/libpq.a"
  $host-ranlib "$prefix/lib/libpq.a"
  cp "$postgres_src/src/interfaces/libpq/libpq-fe.h" "$postgres_src/src/include/postgres_ext.h" \
     "$postgres_src/src/include/pg_config_ext.h" "$postgres_src/src/include/pg_config.h" "$prefix/include/"
fi

# Qt's own PostgreSQL driver, from the same Qt source, built against the client above.
echo "Building Qt's PostgreSQL driver" >&2
rm -rf "$work/src/qtbase" "$work/build-driver"
dpkg-source --no-check -x "$cache/qt-sources/qt6-base_$qt_source_version.dsc" "$work/src/qtbase" >/dev/null 2>&1
"$qt/bin/qt-cmake" -G Ninja -S "$work/src/qtbase/src/plugins/sqldrivers" -B "$work/build-driver" -DCMAKE_BUILD_TYPE=Release \
  -DFEATURE_sql_psql=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF \
  -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
  -DPostgreSQL_INCLUDE_DIR="$prefix/include" -DPostgreSQL_LIBRARY="$prefix/lib/libpq.a" \
  >"$work/driver-configure.log" 2>&1
cmake --build "$work/build-driver" >"$work/driver-build.log" 2>&1
cmake --install "$work/build-driver" >/dev/null
rm -rf "$work"
echo "$prefix"
