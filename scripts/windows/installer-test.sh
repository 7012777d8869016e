#!/usr/bin/env bash
# The installer as a press computer gets it, in the Wine prefix wine-test.sh prepared: refused
# on a Windows older than 10; a silent install into Program Files with its Start-menu entry and
# its entry in "Apps and features"; the installed program started, writing its first settings
# into C:\kestrova, while neither the installer nor the uninstaller may replace or remove it;
# a silent uninstall that takes the program away and leaves the data folder alone.
#   installer-test.sh <build folder>
set -euo pipefail

build=$1
wine=/usr/lib/wine/wine64
installer=$(ls "$build"/dravo-setup-*.exe | head -1)
drive_c=$WINEPREFIX/drive_c
installed="$drive_c/Program Files/dravo"
data=$drive_c/kestrova

fail() {
  echo "installer-test: $*" >&2
  exit 1
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\dravo'
registry_value() { # <name>: the value in the uninstall entry, as reg query shows it
  "$wine" reg query "$uninstall_key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

version=$(basename "$installer" .exe)
version=${version#dravo-setup-}
echo "the program file carries its version details and manifest"
[[ $(strings -el "$build/dravo.exe" | grep -A1 -x ProductVersion | tail -1) == "$version" ]] \
  || fail "dravo.exe has no version details of $version"
grep -qa '<dpiAwareness[^>]*>PerMonitorV2<' "$build/dravo.exe" || fail "dravo.exe has no manifest declaring per-monitor DPI awareness"

rm -rf "$data"
echo "on Windows 7 the installer refuses"
"$wine" winecfg /v win7 </dev/null >/dev/null 2>&1
status=0
"$wine" "$installer" /S </dev/null >/dev/null 2>&1 || status=$?
"$wine" winecfg /v win10 </dev/null >/dev/null 2>&1
[[ $status == 3 ]] || fail "on Windows 7 the installer ended with $status, not 3 (refused)"
[[ ! -e $installed/dravo.exe ]] || fail "on Windows 7 the installer installed the program"

echo "installing $(basename "$installer") silently"
"$wine" "$installer" /S </dev/null >/dev/null 2>&1
[[ -f $installed/dravo.exe ]] || fail "no dravo.exe in C:\\Program Files\\dravo"
[[ -f $installed/uninstall.exe ]] || fail "no uninstaller in C:\\Program Files\\dravo"
ls "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/dravo/dravo.lnk" >/dev/null \
  || fail "no Start-menu shortcut"
[[ $(registry_value Publisher) == "dravo maintainers" ]] || fail "Publisher in Apps and features: '$(registry_value Publisher)'"
size_kb=$(( $(registry_value EstimatedSize) ))
installed_kb=$(( $(du -sk "$installed" | cut -f1) ))
(( size_kb > installed_kb * 9 / 10 && size_kb < installed_kb * 11 / 10 )) \
  || fail "EstimatedSize in Apps and features is $size_kb kB; the program folder holds $installed_kb kB"

echo "starting the installed program for 3 seconds"
"$wine" "$installed/dravo.exe" </dev/null >"$build/installed-program.log" 2>&1 &
program=$!
sleep 3
kill -0 "$program" 2>/dev/null || { cat "$build/installed-program.log" >&2; fail "the program did not keep running for 3 seconds"; }
echo "while it runs, the installer and the uninstaller refuse"
before=$(sha256sum <"$installed/dravo.exe")
status=0
"$wine" "$installer" /S </dev/null >/dev/null 2>&1 || status=$?
[[ $status == 2 ]] || fail "installing over the running program ended with $status, not 2 (refused)"
"$wine" "$installed/uninstall.exe" /S </dev/null >/dev/null 2>&1 || true
# The uninstaller goes on as a copy of itself in the temporary folder: its end is awaited.
for _ in $(seq 100); do pgrep -f '~nsu[^ ]*[.]tmp' >/dev/null || break; sleep 0.1; done
[[ -f $installed/uninstall.exe ]] || fail "uninstalling the running program took the uninstaller away"
[[ $(sha256sum <"$installed/dravo.exe") == "$before" ]] || fail "the running program's file was changed"
"$wine" taskkill /F /IM dravo.exe </dev/null >/dev/null 2>&1 || true
wait "$program" 2>/dev/null || true

cmp <(printf '1\r\n10000\r\n1\r\n1\r\n0\r\n1\r\n') "$data/lastparams.ini" \
  || fail "C:\\kestrova\\lastparams.ini after a first start: $(od -c "$data/lastparams.ini" 2>&1 | head -3)"
[[ -f $data/arrow.ini && ! -s $data/arrow.ini ]] || fail "C:\\kestrova\\arrow.ini is not an empty file after a first start"
[[ -s $data/journal.sqlite ]] || fail "no run journal in C:\\kestrova"
echo "C:\\kestrova holds lastparams.ini, arrow.ini and journal.sqlite as at a first start"

echo "uninstalling silently"
"$wine" "$installed/uninstall.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller copies itself away and finishes in the background.
for _ in $(seq 100); do [[ -e $installed/dravo.exe ]] || break; sleep 0.1; done
[[ ! -e $installed/dravo.exe ]] || fail "dravo.exe is still there after uninstalling"
[[ -f $data/lastparams.ini && -f $data/arrow.ini && -f $data/journal.sqlite ]] \
  || fail "uninstalling touched the data folder C:\\kestrova"
echo "installer-test: passed"
