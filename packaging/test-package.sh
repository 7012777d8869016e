#!/usr/bin/env bash
# Tries the built package as a press operator's machine gets it: lintian finds no error,
# apt-get installs it with what it depends on, the installed program starts headless and
# writes its first settings into a fresh home folder, and apt-get removes it again.
# Runs as root; the package is removed even when a check fails.
set -euo pipefail
deb=$(realpath "$1")

fail() {
  echo "package-test: $*" >&2
  exit 1
}

echo "== lintian"
lintian --fail-on error "$deb"

home=$(mktemp -d)
program=
finish() {
  [[ -n $program ]] && kill "$program" 2>/dev/null || true
  dpkg-query -W -f='${Status}\n' dravo 2>/dev/null | grep -q '^install ok installed' \
    && DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq dravo >/dev/null
  rm -rf "$home"
}
trap finish EXIT

echo "== installing $deb"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
[[ -x /usr/bin/dravo ]] || fail "/usr/bin/dravo is not there after installing"
appstreamcli validate --no-net /usr/share/metainfo/*dravo*.metainfo.xml
desktop-file-validate /usr/share/applications/*dravo*.desktop

echo "== starting /usr/bin/dravo for 3 seconds in $home"
HOME=$home QT_QPA_PLATFORM=offscreen /usr/bin/dravo >"$home/output" 2>&1 &
program=$!
sleep 3
kill -0 "$program" 2>/dev/null || { cat "$home/output" >&2; fail "the program did not keep running for 3 seconds"; }
kill "$program"
wait "$program" 2>/dev/null || true
program=

data=$home/kestrova
cmp <(printf '1\r\n10000\r\n1\r\n1\r\n0\r\n1\r\n') "$data/lastparams.ini" \
  || fail "lastparams.ini after a first start: $(od -c "$data/lastparams.ini" 2>&1 | head -3)"
[[ -f $data/arrow.ini && ! -s $data/arrow.ini ]] || fail "arrow.ini is not an empty file after a first start"
# Qt loads its SQLite driver as a plugin: the journal is there only if the package pulled it in.
[[ -s $data/journal.sqlite ]] || { cat "$home/output" >&2; fail "no run journal: is Qt's SQLite driver installed?"; }
echo "lastparams.ini, arrow.ini and journal.sqlite written as at a first start"

echo "== removing the package"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq dravo >/dev/null
[[ ! -e /usr/bin/dravo ]] || fail "/usr/bin/dravo is still there after removing the package"
echo "package-test: passed"
