#!/usr/bin/env bash
# Builds Qt 6.4.2's base module for 64-bit Windows once, static, from Debian's own source
# package, into a cache folder outside the repository; later builds of dravo reuse it.
# Takes about 35-60 minutes on two cores. Prints the Qt prefix as its last line.
#   DRAVO_CACHE   cache folder (default ~/.cache/dravo)
set -euo pipefail

cache=${DRAVO_CACHE:-$HOME/.cache/dravo}
prefix=$cache/qt-6.4.2-mingw-static
if [[ -x $prefix/bin/qt-cmake ]]; then
  echo "$prefix"
  exit 0
fi
work=$cache/qt-work
src=$work/src
mkdir -p "$src" "$work"
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw64-toolchain.cmake

# A source entry for apt, derived from the machine's own package sources, kept private.
apt_state=$work/apt
mkdir -p "$apt_state/sources.list.d" "$apt_state/lists/partial"
found=0
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -e $file ]] || continue
  if grep -q '^Types: *deb$' "$file" && grep -qi 'debian' "$file"; then
    sed 's/^Types: *deb$/Types: deb-src/' "$file" >"$apt_state/sources.list.d/$(basename "$file")"
    found=1
  fi
done
if [[ -f /etc/apt/sources.list ]] && grep -q '^deb .*debian' /etc/apt/sources.list; then
  sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >"$apt_state/sources.list.d/src.list"
  found=1
fi
if [[ $found == 0 ]]; then
  echo "build-qt.sh: no Debian package source found in /etc/apt to derive a source entry from" >&2
  exit 1
fi
apt_options=(-o "Dir::State::Lists=$apt_state/lists" -o "Dir::Etc::SourceParts=$apt_state/sources.list.d"
             -o "Dir::Etc::SourceList=/dev/null")

qtsrc=$src/qtbase-everywhere-src-6.4.2
if [[ ! -d $qtsrc ]]; then
  apt-get "${apt_options[@]}" update -qq
  (cd "$src" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)" sqlite3)
  tar -C "$src" -xf "$src"/qt6-base_6.4.2+dfsg.orig.tar.xz
fi

# Debian's tarball leaves out the bundled SQLite; the Sql driver is built from the
# amalgamation of Debian's own sqlite3 source.
if [[ ! -f $qtsrc/src/3rdparty/sqlite/sqlite3.c ]]; then
  sqlite_tar=$(ls "$src"/sqlite3_*.orig.tar.* | head -1)
  tar -C "$src" -xf "$sqlite_tar"
  sqlite_src=$(find "$src" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
  rm -rf "$work/build-sqlite" && mkdir -p "$work/build-sqlite"
  (cd "$work/build-sqlite" && "$sqlite_src/configure" >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$qtsrc/src/3rdparty/sqlite"
  cp "$work/build-sqlite"/sqlite3.{c,h} "$work/build-sqlite/sqlite3ext.h" "$qtsrc/src/3rdparty/sqlite/"
fi

build=$work/build-qt
mkdir -p "$build"
cd "$build"
if [[ ! -f build.ninja ]]; then
  # direct2d stays on: without it Qt 6.4.2's windows plugin does not link.
  "$qtsrc/configure" -prefix "$prefix" -qt-host-path /usr -xplatform win32-g++ \
    -static -release -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-openssl -no-feature-vulkan \
    -no-feature-network -no-feature-concurrent -no-feature-xml \
    -no-feature-direct2d1_1 -no-feature-tabletevent \
    -no-feature-sql-odbc -no-feature-sql-psql -no-feature-sql-mysql \
    -no-feature-sql-ibase -no-feature-sql-oci -no-feature-sql-db2 \
    -sql-sqlite -qt-sqlite \
    -qt-zlib -qt-pcre -qt-freetype -qt-harfbuzz -qt-libpng -qt-libjpeg \
    -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1
fi
cmake --build . --parallel "$(nproc)"
cmake --install . >/dev/null
echo "$prefix"
