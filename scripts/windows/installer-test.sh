#!/usr/bin/env bash
# The installer as a press computer gets it, in the Wine prefix wine-test.sh prepared: a
# silent install into Program Files with its Start-menu entry, the installed program started
# for 3 seconds writing its first settings into C:\kestrova, a silent uninstall that takes
# the program away and leaves the data folder alone.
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

rm -rf "$data"
echo "installing $(basename "$installer") silently"
"$wine" "$installer" /S </dev/null >/dev/null 2>&1
[[ -f $installed/dravo.exe ]] || fail "no dravo.exe in C:\\Program Files\\dravo"
[[ -f $installed/uninstall.exe ]] || fail "no uninstaller in C:\\Program Files\\dravo"
ls "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/dravo/dravo.lnk" >/dev/null \
  || fail "no Start-menu shortcut"

echo "starting the installed program for 3 seconds"
"$wine" "$installed/dravo.exe" </dev/null >"$build/installed-program.log" 2>&1 &
program=$!
sleep 3
kill -0 "$program" 2>/dev/null || { cat "$build/installed-program.log" >&2; fail "the program did not keep running for 3 seconds"; }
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
