#!/usr/bin/env bash
# A long faulty run of the program on the counter simulator's pseudo-terminal, offscreen,
# in Counting mode: 1,000,000 messages (SOAK_MESSAGES) with garbage lines, split messages
# and hang-ups followed by a new line. Fails unless the count shown equals the last count
# sent, no error left the status line and resident memory held still. When PostgreSQL is
# installed, the shared journal's server is stopped for part of the run and started again,
# and every record must arrive on it exactly once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
messages=${SOAK_MESSAGES:-1000000}

cmake --build "$build" --target dravo-soak dravo-counter-sim
export QT_QPA_PLATFORM=offscreen
"$build/bench/dravo-soak" --messages "$messages" "$build/tools/dravo-counter-sim" \
  2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2 || true)
