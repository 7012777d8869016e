#!/usr/bin/env bash
# Makes pseudo-terminal pairs for the Windows tests running under Wine, which cannot make
# them itself. A test asks by putting a file into the folder both sides see:
#   open-<id>    -> a socat pair; Wine's COM1 is pointed at one end, ready-<id> names the other
#   held-<id>    -> holding-<id> says "yes" while some process has COM1's end open
#   hangup-<id>  -> the pair is taken away (the program sees its device vanish); gone-<id>
# Runs until the folder is removed; then every pair it made goes too.
#   pty-broker.sh <folder> <wine prefix>
set -uo pipefail

folder=$1
com1=$2/dosdevices/com1
# Where COM1 leads while no test has a device on it: nowhere, as on a machine without one.
nowhere=/nonexistent/dravo-com1
declare -A pairs
declare -A com1_ends

take_away() {
  local id=$1
  if [[ -n ${pairs[$id]:-} ]]; then
    kill "${pairs[$id]}" 2>/dev/null
    wait "${pairs[$id]}" 2>/dev/null
    [[ $(readlink "$com1") == "${com1_ends[$id]}" ]] && ln -sfn "$nowhere" "$com1"
    unset "pairs[$id]" "com1_ends[$id]"
  fi
}

trap 'for id in "${!pairs[@]}"; do take_away "$id"; done' EXIT

answer() {
  printf '%s\n' "$2" >"$folder/.$1"
  mv "$folder/.$1" "$folder/$1"
}

while [[ -d $folder ]]; do
  for request in "$folder"/open-* "$folder"/held-* "$folder"/hangup-*; do
    [[ -e $request ]] || continue
    name=${request##*/}
    id=${name#*-}
    # A request still being written has a temporary name with a suffix: its turn comes.
    [[ $id =~ ^[0-9]+-[0-9]+$ ]] || continue
    rm -f "$request"
    if [[ $name == open-* ]]; then
      log=$folder/socat-$id.log
      socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$log" &
      pairs[$id]=$!
      for _ in $(seq 500); do
        [[ $(grep -c 'PTY is' "$log") -ge 2 ]] && break
        sleep 0.01
      done
      mapfile -t ends < <(sed -n 's/.*PTY is \(.*\)$/\1/p' "$log")
      com1_ends[$id]=${ends[0]}
      ln -sfn "${ends[0]}" "$com1"
      answer "ready-$id" "${ends[1]}"
    elif [[ $name == held-* ]]; then
      # The wineserver holds the device's descriptor exactly while the program has it open;
      # socat's own descriptor of that end does not count.
      if [[ -n $(find /proc/[0-9]*/fd -lname "${com1_ends[$id]:-none}" 2>/dev/null \
                 | grep -v "^/proc/${pairs[$id]:-none}/" | head -1) ]]; then
        answer "holding-$id" yes
      else
        answer "holding-$id" no
      fi
    else
      take_away "$id"
      answer "gone-$id" ""
    fi
  done
  sleep 0.005
done
