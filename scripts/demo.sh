#!/bin/sh
# Shows a run being counted without hardware: the counter simulator talks on a new
# pseudo-terminal, and the program finds it as COM1 through the data folder's "com1" link.
# Usage: scripts/demo.sh [build-folder]   (make demo passes "build")
set -eu

build=${1:-build}
program="$build/dravo"
simulator="$build/tools/dravo-counter-sim"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "demo: dravo needs a display, and none is set (DISPLAY / WAYLAND_DISPLAY)." >&2
    exit 1
fi
for binary in "$program" "$simulator"; do
    if [ ! -x "$binary" ]; then
        echo "demo: $binary is missing; build first (make build)." >&2
        exit 1
    fi
done

home="$(cd "$build" && pwd)/demo-home"
data="$home/kestrova"
mkdir -p "$data"

# The simulator prints the path of its pseudo-terminal as its first line.
sim_out="$home/counter-sim.out"
: >"$sim_out"
"$simulator" >"$sim_out" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT INT TERM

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
# Keep the last run, run of 10000, bundles of 100, COM1 chosen, format 126.
printf '%s\r\n' -1 10000 1 -1 0 1 >"$data/lastparams.ini"
# A few destinations to share the run out to (the file is Windows-1251 text), unless the
# demo home already has its own.
if [ ! -e "$data/arrow.ini" ]; then
    printf '%s\r\n' "ЦЕНТР" "СЕВЕР" "ЮГ" | iconv -f UTF-8 -t WINDOWS-1251 >"$data/arrow.ini"
fi

echo "demo: the counter simulator sends on $device (COM1)."
echo "demo: press the mode button (\"Готов\") to start counting; close the window to end the demo."
HOME="$home" "$program"
