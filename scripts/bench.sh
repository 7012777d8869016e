#!/usr/bin/env bash
# Benchmarks of the build folder given (default build): the cost of one counter message
# in-process, counting through a pseudo-terminal at full speed and paced at 9600 bit/s,
# and the start of the program with an empty data folder.
#   BENCH_PACED_MESSAGES   messages in the paced run (default 2000, about 15 s)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake --build "$build" --target dravo-bench dravo-start-probe
export QT_QPA_PLATFORM=offscreen
# The offscreen platform warns on every window it shows; nothing else is dropped.
quiet() { grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2 || true; }

echo "== Messages: in-process and through the pseudo-terminal"
"$build/bench/dravo-bench" --benchmark_counters_tabular=true 2> >(quiet)

echo
echo "== Start with an empty data folder (median of 5)"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
results=$(for run in 1 2 3 4 5; do
  rm -rf "${home:?}"/*
  HOME=$home "$build/bench/dravo-start-probe" "$(date +%s%N)" 2> >(quiet)
done)
for figure in start_to_window_ms resident_kb; do
  runs=$(awk -v name="$figure" '$1 == name { print $2 }' <<<"$results" | sort -n)
  printf '%-20s median %s (runs: %s)\n' "$figure" "$(sed -n 3p <<<"$runs")" "$(tr '\n' ' ' <<<"$runs")"
done
echo
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), load average $(cut -d" " -f1-3 /proc/loadavg), $(date -u +%Y-%m-%d)"
