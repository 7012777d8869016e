#!/bin/sh
# A whole job in about a minute, without hardware: the counter simulator talks on a new
# pseudo-terminal, the program finds it as COM1 through the data folder's "com1" link, and
# three destinations of 300 copies each are set up for a run of 1,000 copies. The rows turn
# green one after another, the remaining copies turn red near the end, and the run ends.
# Usage: scripts/demo.sh [build-folder]   (make demo passes "build")
set -eu

build=${1:-build}
program="$build/dravo"
simulator="$build/tools/dravo-counter-sim"
sample_journal="$build/tools/dravo-sample-journal"
# 72,000 copies an hour: 1,000 copies in fifty seconds.
speed=72000

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "demo: dravo needs a display, and none is set (DISPLAY / WAYLAND_DISPLAY)." >&2
    exit 1
fi
for binary in "$program" "$simulator" "$sample_journal"; do
    if [ ! -x "$binary" ]; then
        echo "demo: $binary is missing; build first (make demo builds it)." >&2
        exit 1
    fi
done
if ! command -v xdotool >/dev/null; then
    echo "demo: xdotool is missing (apt-get install xdotool)." >&2
    exit 1
fi

home="$(cd "$build" && pwd)/demo-home"
data="$home/kestrova"
mkdir -p "$data"

# The simulator prints the path of its pseudo-terminal as its first line, and starts
# counting once the program opens the line.
sim_out="$home/counter-sim.out"
: >"$sim_out"
"$simulator" --speed "$speed" --count 1010 --hold >"$sim_out" &
sim_pid=$!
program_pid=""
trap 'kill "$sim_pid" ${program_pid:+"$program_pid"} 2>/dev/null || true' EXIT INT TERM

tries=0
until [ "$(wc -l <"$sim_out")" -ge 1 ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ] || ! kill -0 "$sim_pid" 2>/dev/null; then
        echo "demo: the counter simulator did not report its device." >&2
        exit 1
    fi
    sleep 0.1
done
device=$(head -n 1 "$sim_out")
ln -sfn "$device" "$data/com1"

# Keep the last run, a run of 1000, bundles of 100, COM1 chosen, format 126.
printf '%s\r\n' -1 1000 1 -1 0 1 >"$data/lastparams.ini"
# The destinations to share the run out to (the file is Windows-1251 text).
printf '%s\r\n' "ЦЕНТР" "СЕВЕР" "ЮГ" | iconv -f UTF-8 -t WINDOWS-1251 >"$data/arrow.ini"
# A week of earlier runs, so the history ("Файл → Журнал тиражей") has something to show;
# each demo adds its own run to them.
"$sample_journal" "$data/journal.sqlite"

HOME="$home" "$program" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^DRAVO <1\.0>$' | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

# As an operator would by keyboard: from the run field, Tab to row 1's destination and
# pick the first name, the next row the second, the third row the third; then 300 copies
# for each of the three, and the mode button.
keys() { xdotool key --window "$window" --delay 120 "$@"; }
keys Tab Tab Tab Down Tab Down Down Tab Down Down Down Tab
for quantity in 300 300 300; do
    keys Tab ctrl+a
    xdotool type --window "$window" --delay 120 "$quantity"
done
# Past row 4's field, the list and reset buttons, to the mode button.
keys Tab Tab Tab Tab space

echo "demo: counting 1,000 copies on $device (COM1) at $speed copies an hour."
echo "demo: rows 1 to 3 turn green at 300, 600 and 900; the remaining copies turn red at 10;"
echo "demo: the run ends at 1,000. \"Файл → Журнал тиражей\" shows it among earlier runs."
echo "demo: close the window to end the demo."
wait "$program_pid"
