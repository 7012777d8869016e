#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows once, static, from Debian's own source package
# with Debian's patch series applied (the version of the machine's qt6-base-dev, which is
# also the host Qt the build uses), into a cache folder outside the repository; later builds
# of dravo reuse it. Takes about 35-60 minutes on two cores and shows its progress on
# stderr; the work tree (about 3.4 GB) is removed once Qt is installed. Prints the Qt
# prefix as its last line.
#   DRAVO_CACHE   cache folder (default ~/.cache/dravo)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/prefixes.sh"
if [[ -x $qt/bin/qt-cmake ]]; then
  echo "$qt"
  exit 0
fi
source "$here/debian-sources.sh"
toolchain=$here/mingw64-toolchain.cmake
work=$cache/qt-work
downloads=$cache/qt-sources
trap 'echo "build-qt.sh: failed; its logs are in $work" >&2' ERR
rm -rf "$work"
mkdir -p "$work" "$downloads"

if [[ ! -f $downloads/qt6-base_$qt_source_version.dsc ]]; then
  echo "Fetching Debian's source of qt6-base $qt_source_version and of SQLite" >&2
  debian_source "$downloads" qt6-base "$qt_source_version" >/dev/null
  debian_source "$downloads" sqlite3 >/dev/null
fi
# dpkg-source unpacks with Debian's patches applied, as Debian's own build of Qt has them.
qtsrc=$work/qtbase
dpkg-source --no-check -x "$downloads/qt6-base_$qt_source_version.dsc" "$qtsrc" >"$work/unpack.log" 2>&1

# Debian's tarball leaves out the bundled SQLite; the Sql driver is built from the
# amalgamation of Debian's own sqlite3 source.
dpkg-source --no-check -x "$(ls "$downloads"/sqlite3_*.dsc | sort -V | tail -1)" "$work/sqlite3" >>"$work/unpack.log" 2>&1
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$work/sqlite3/configure" >/dev/null && make sqlite3.c >/dev/null)
mkdir -p "$qtsrc/src/3rdparty/sqlite"
cp "$work/build-sqlite"/sqlite3.{c,h} "$work/build-sqlite/sqlite3ext.h" "$qtsrc/src/3rdparty/sqlite/"

build=$work/build-qt
mkdir -p "$build"
cd "$build"
echo "Configuring Qt for Windows" >&2
# direct2d stays on: without it Qt 6.4.2's windows plugin does not link.
"$qtsrc/configure" -prefix "$qt" -qt-host-path /usr -xplatform win32-g++ \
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
# Ninja's "[done/all]" lines, told every 5 %; the whole output stays in the log.
cmake --build . --parallel "$(nproc)" 2>&1 | tee "$work/build.log" |
  awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ { p = int($2 * 100 / $3)
                   if (p >= shown + 5) { shown = p - p % 5
                     printf "Qt for Windows: %d %% (%d of %d steps)\n", shown, $2, $3 > "/dev/stderr"; fflush("/dev/stderr") } }'
cmake --install . >"$work/install.log"
cd "$cache"
rm -rf "$work"
echo "$qt"
