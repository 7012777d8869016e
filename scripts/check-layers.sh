#!/usr/bin/env bash
# Holds the program's layers: each folder may include only the folders beneath it, and no
# chain of includes runs in a circle. Prints every offending include and fails on one.
set -euo pipefail
cd "$(dirname "$0")/.."

# What each folder may include besides itself, bottom to top.
declare -A allowed=(
  [textconv]=""
  [storage]="textconv"
  [port]="textconv storage"
  [run]="textconv storage"
  [controls]="textconv"
  [destinations]="textconv storage"
  [journal]="textconv storage"
  [counting]="textconv storage port run"
  [accounting]="textconv storage journal"
  # The windows: each room opens only the rooms beneath it (the operator's window opens the
  # history, the history opens the board and the papers); reports are the papers' printing.
  [reports]="textconv storage controls journal accounting"
  [dispatch]="textconv storage controls journal accounting reports"
  [board]="textconv storage controls journal accounting"
  [history]="textconv storage controls journal accounting reports dispatch board"
  [operator]="textconv storage port run controls destinations journal counting accounting reports dispatch board history"
  [app]="textconv storage port run controls destinations journal counting accounting reports dispatch board history operator"
)

status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for folder in "${!allowed[@]}"; do
  while IFS= read -r file; do
    while IFS= read -r included; do
      target=${included%%/*}
      echo "$file $included" >>"$edges"
      [[ -n ${allowed[$target]+set} ]] || continue
      if [[ $target != "$folder" && " ${allowed[$folder]} " != *" $target "* ]]; then
        echo "layers: $file includes $included ($folder may not reach $target)"
        status=1
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done < <(find "$folder" -name '*.h' -o -name '*.cpp' | sort)
done

# A header and its source are one unit: a .cpp including its own .h is no circle.
if ! tsort <(sed 's/\.cpp / /; s/\.cpp$//; s/\.h / /; s/\.h$//' "$edges" | awk '$1 != $2') >/dev/null 2>"$edges.loop"; then
  echo "layers: includes run in a circle:"
  grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /' | sort -u
  status=1
fi
rm -f "$edges.loop"
[[ $status == 0 ]] && echo "layers: every include goes downwards, no circles"
exit $status
