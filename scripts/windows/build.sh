#!/usr/bin/env bash
# Cross-compiles dravo for 64-bit Windows against the static Qt and PostgreSQL client that
# build-qt.sh and build-pq.sh make once.
#   build.sh program   dravo.exe and the installer, in build-windows/
#   build.sh tests     the same tree with the test suite (GoogleTest cross-built once too)
#   DRAVO_CACHE        cache folder (default ~/.cache/dravo)
set -euo pipefail

what=${1:-program}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$here/prefixes.sh"
build=${DRAVO_WINDOWS_BUILD:-$source_dir/build-windows}

if [[ ! -x $qt/bin/qt-cmake ]]; then
  echo "Qt for Windows is not built yet: building it once into $qt (35-60 minutes on two cores)."
  "$here/build-qt.sh" >/dev/null
fi
if ! windows_libraries_built; then
  echo "The PostgreSQL client (libpq with OpenSSL) and Qt's driver for it are not built yet: building them once into $postgres (about 15 minutes on two cores)."
  "$here/build-pq.sh" >/dev/null
fi

# A tree configured against another Qt (an earlier Debian revision) cannot be switched over.
if [[ -f $build/CMakeCache.txt ]] && ! grep -qF "$qt/" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi

testing=OFF
extra=()
if [[ $what == tests ]]; then
  testing=ON
  gtest=$cache/googletest-mingw
  if [[ ! -f $gtest/lib/libgtest.a ]]; then
    cmake -G Ninja -S /usr/src/googletest -B "$cache/googletest-build" \
      -DCMAKE_TOOLCHAIN_FILE="$here/mingw64-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
    cmake --build "$cache/googletest-build" --target install >/dev/null
  fi
  extra=(-DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$gtest"
         -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh")
fi

"$qt/bin/qt-cmake" -G Ninja -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=$testing "${extra[@]}" \
  -DPostgreSQL_INCLUDE_DIR="$postgres/include" -DPostgreSQL_LIBRARY="$postgres/lib/libpq.a" >/dev/null
cmake --build "$build"
ls -l "$build"/dravo.exe "$build"/dravo-setup-*.exe
