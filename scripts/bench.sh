#!/usr/bin/env bash
# Benchmarks of the build folder given (default build): the cost of one counter message
# in-process, counting through a pseudo-terminal at full speed and paced at 9600 bit/s,
# the history window on a journal of 10,000 runs, a journal of 10,000 runs of the version
# before brought up to date, the journal's start on journals of up to 100,000 sessions, the
# labels of a 100,000-copy job as PDF, fifty presses writing live sessions to one PostgreSQL
# server with a board watching (on an empty server and on one holding years of sessions), and
# the program's start beside a bare Qt window.
#   BENCH_PACED_MESSAGES   messages in the paced run (default 2000, about 15 s)
#   BENCH_START_RUNS       start-up runs of each (default 15)
#   BENCH_EARLIER_SESSIONS sessions on the server before the presses begin, in its second run (default 300000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${BENCH_START_RUNS:-15}

cmake --build "$build" --target dravo-bench dravo-journal-bench dravo-migration-bench dravo-journal-start-bench dravo-labels-bench dravo-many-presses \
  dravo-start-probe dravo-bare-window-probe
# The platforms warn on every window they show; nothing else is dropped.
quiet() { grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2 || true; }

echo "== Messages: in-process and through the pseudo-terminal"
QT_QPA_PLATFORM=offscreen "$build/bench/dravo-bench" --benchmark_counters_tabular=true 2> >(quiet)

echo
echo "== History window: 10,000 runs in the week shown, with make-ready waste and two stops each: constructed to"
echo "   totals shown (openHistory, goal < 300 ms); the shift report of one whole day of them as PDF (shiftReportOfADay, goal < 1 s)"
QT_QPA_PLATFORM=offscreen "$build/bench/dravo-journal-bench" 2> >(quiet)

echo
echo "== Journal of 10,000 runs of the version before (7 points each), brought up to date on opening"
QT_QPA_PLATFORM=offscreen "$build/bench/dravo-migration-bench" 2> >(quiet)

echo
echo "== The journal's start, empty and of 10,000 and 100,000 sessions (ten rows, two stops and a timeline each):"
echo "   made to the last session answered (journalStartToLastSession), to the unfinished job answered (journalStartToUnfinishedJob)"
QT_QPA_PLATFORM=offscreen "$build/bench/dravo-journal-start-bench" 2> >(quiet)

echo
echo "== Labels: 2,000 bundles of a 100,000-copy job as PDF (goal < 2 s)"
QT_QPA_PLATFORM=offscreen "$build/bench/dravo-labels-bench" --benchmark_counters_tabular=true 2> >(quiet)

echo
echo "== Fifty presses writing their live sessions every 5 s to one server, a board watching (75 s)"
"$build/bench/dravo-many-presses"

echo
echo "== The same on a server holding 300,000 earlier sessions of those presses (filled first: some minutes)"
"$build/bench/dravo-many-presses" --earlier-sessions "${BENCH_EARLIER_SESSIONS:-300000}"

echo
# A real X server when there is one to start, as an operator's desktop has.
xvfb=""
if command -v Xvfb >/dev/null; then
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  sleep 1
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
  echo "== Start to window shown, under Xvfb, empty data folder: the program beside a bare Qt window"
else
  export QT_QPA_PLATFORM=offscreen
  echo "== Start to window shown, offscreen (no Xvfb), empty data folder: the program beside a bare Qt window"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"; [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true' EXIT
program=""
bare=""
# Interleaved, so a busy moment of the machine weighs on both alike.
for ((run = 1; run <= runs; run++)); do
  rm -rf "${home:?}"/*
  program+=$(HOME=$home "$build/bench/dravo-start-probe" "$(date +%s%N)" 2> >(quiet))$'\n'
  bare+=$(HOME=$home "$build/bench/dravo-bare-window-probe" "$(date +%s%N)" 2> >(quiet))$'\n'
done
median() { awk -v name="$2" '$1 == name { print $2 }' <<<"$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for figure in start_to_window_ms resident_kb; do
  p=$(median "$program" "$figure")
  b=$(median "$bare" "$figure")
  printf '%-20s program %8s   bare window %8s   ratio %s\n' "$figure" "$p" "$b" "$(awk -v p="$p" -v b="$b" 'BEGIN { printf "%.2f", p / b }')"
done
echo "(medians of $runs interleaved runs each)"
echo
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), load average $(cut -d" " -f1-3 /proc/loadavg), $(date -u +%Y-%m-%d)"
