# Sourced by the Windows build scripts and the Makefile: where the libraries the Windows
# build needs are cached. Qt is named by the Debian source version it is built from, so a
# new Debian revision of Qt (a security fix) is built anew rather than mixed with the old.
cache=${DRAVO_CACHE:-$HOME/.cache/dravo}
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || echo unknown)
qt=$cache/qt-$qt_source_version-mingw-static
postgres=$cache/libpq-openssl-mingw-static

# Qt for Windows and its PostgreSQL driver are both there.
windows_libraries_built() {
  [[ -x $qt/bin/qt-cmake && -f $qt/plugins/sqldrivers/libqsqlpsql.a && -f $postgres/lib/libpq.a ]]
}
