#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, offscreen, with COM1 on pseudo-terminals, then
# tries the installer: silent install, the installed program started and closed, its data
# folder checked byte for byte, silent uninstall.
#   wine-test.sh [build folder]     (default build-windows)
#   DRAVO_WINDOWS_TESTS             a pattern: only the test programs it matches
#   DRAVO_WINDOWS_TEST_TIMEOUT      seconds a test program may take (default 300)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$source_dir/build-windows}" && pwd)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# A prefix of the run's own, so nothing of an earlier run or of the user's Wine is in the way.
work=$(mktemp -d /tmp/dravo-wine.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
broker_folder=$work/broker
mkdir -p "$broker_folder"
# The PostgreSQL server's own folder: its programs run as another user when this is root.
server_folder=$(mktemp -d /tmp/dravo-wine-server.XXXXXX)
chmod 755 "$server_folder"

finish() {
  rm -rf "$broker_folder"
  [[ -n ${broker_pid:-} ]] && wait "$broker_pid" 2>/dev/null
  touch "$server_folder/quit"
  [[ -n ${server_pid:-} ]] && wait "$server_pid" 2>/dev/null
  rm -rf "$server_folder"
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

echo "== Wine prefix"
"$wine" wineboot -i </dev/null >"$work/wineboot.log" 2>&1
# Wine hands no QT_* variable of Linux to a Windows program: set them in the prefix. Logging
# goes to stderr, where a console would show it.
"$wine" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /d offscreen /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f >/dev/null 2>&1
# The offscreen platform reads fonts from a folder, not from Windows: Debian's DejaVu.
"$wine" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /d 'Z:\usr\share\fonts\truetype\dejavu' /f >/dev/null 2>&1
"$wineserver" -k
# One wineserver for the whole run (a Wine process then starts in a fraction of a second),
# with every stream detached so it cannot hold a caller's pipe open.
"$wineserver" -p </dev/null >/dev/null 2>&1
"$wine" cmd /c exit </dev/null >/dev/null 2>&1
# COM1 and COM2 lead nowhere until a test puts a device on COM1; Wine's own guess (the
# machine's /dev/ttyS0 and /dev/ttyS1) would let tests reach a real port.
ln -sfn /nonexistent/dravo-com1 "$WINEPREFIX/dosdevices/com1"
ln -sfn /nonexistent/dravo-com2 "$WINEPREFIX/dosdevices/com2"

echo "== PostgreSQL server with TLS on 127.0.0.1 for the shared journal's tests"
"$here/test-server.sh" "$server_folder" </dev/null >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 300); do
  [[ -e $server_folder/port ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; exit 1; }
  sleep 0.1
done
export DRAVO_TEST_SERVER="Z:${server_folder//\//\\}"

echo "== Tests (COM1 on pseudo-terminals)"
"$here/pty-broker.sh" "$broker_folder" "$WINEPREFIX" </dev/null >/dev/null 2>&1 &
broker_pid=$!
export DRAVO_PTY_BROKER="Z:${broker_folder//\//\\}"
(cd "$build" && ctest --output-on-failure --timeout ${DRAVO_WINDOWS_TEST_TIMEOUT:-300} ${DRAVO_WINDOWS_TESTS:+-R "$DRAVO_WINDOWS_TESTS"})

echo "== Installer"
"$here/installer-test.sh" "$build"
