#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a bounded time.
#   FUZZ_SECONDS   seconds per target (default 60)
#   --smoke        a few seconds per target (FUZZ_SMOKE_SECONDS, default 10), as CI runs it
# Inputs the fuzzer finds are kept in build-fuzz/corpus/<target>; the inputs of faults
# already fixed live in tests/fuzz-regressions/<target> and seed every run. A crash, hang
# or sanitizer report stops the script and names the input to keep.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
if [[ ${1:-} == --smoke ]]; then
  seconds=${FUZZ_SMOKE_SECONDS:-10}
fi
targets=(counter_line field_text text_file last_params)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (apt-get install clang libclang-rt-dev)" >&2
  exit 1
fi
# Line tables are all a fault's stack trace needs.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DDRAVO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
# The targets run side by side, as many at once as there are cores, each with a core's time.
fuzz_target() {
  local target=$1 corpus="$build/corpus/$1" artifacts="$build/artifacts/$1" log="$build/$1.log"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix="$artifacts/" -print_final_stats=1 \
       "$corpus" "tests/fuzz-regressions/$target" >"$log" 2>&1; then
    grep -v propagateSizeHints "$log" | tail -40 >&2
    echo "fuzz.sh: $target failed; keep the input from $artifacts/ in tests/fuzz-regressions/$target/ once fixed" >&2
    return 1
  fi
}
at_once=$(nproc)
running=()
failed=0
for target in "${targets[@]}"; do
  if (( ${#running[@]} >= at_once )); then
    wait "${running[0]}" || failed=1
    running=("${running[@]:1}")
  fi
  fuzz_target "$target" &
  running+=($!)
done
for pid in "${running[@]}"; do wait "$pid" || failed=1; done
(( failed == 0 )) || exit 1

for target in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
  units=$(find "$build/corpus/$target" -type f | wc -l)
  printf '%-14s %6ss %10s runs %6s corpus inputs   clean\n' "$target" "$seconds" "$runs" "$units"
done
