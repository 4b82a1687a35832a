#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints each figure next to its baseline and target: the
# wrapper, the recorder and the runner, a click, the I2C page, the call log and the start-up.
# Each figure is the median of repeated runs (nine repetitions of each benchmark; the start-up
# from 31 starts of each program), shown with the middle half of them, and judged against its
# target with a margin (bench/Verdict.h): under the target it is met, above it by no more than
# the margin it is at the edge (reported, no failure), beyond that it missed. Google Benchmark
# options given here go to the benchmark programs, for example --benchmark_filter=Click.
# Exits non-zero only when a figure that meets its target today misses it beyond its margin, or
# a program fails, and names it; a figure known to miss its target (below) is reported, not
# failed. STARTUP_PAIRS=n starts each program n times in the start-up benchmark.
set -uo pipefail
cd "$(dirname "$0")/.."

# The figures that miss their target today, by the label their program gives them. Take one off
# once it meets its target, so that falling back fails the run.
known_misses=(
  # The call goes over to the library thread and back, so that the busy cursor can go up during
  # a slow call (window/LibraryThread.h): some 30 us of thread hand-over.
  "click Get_DAC_Vref, until both fields written"
)

# The start-up is timed on an X server of its own with a window manager.
scripts/install-deps.sh xvfb openbox libxcb-damage0-dev || exit 1
cmake --preset bench >/dev/null && cmake --build --preset bench || exit 1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
bin=build/bench/bench
log=$(mktemp)
trap 'rm -f "$log"' EXIT

failed=()
# Runs a program with its output shown and kept; exit status 1 means a missed target, which the
# "missed target:" lines name; anything else but 0 is a failure of the program itself.
run() {
  "$@" | tee -a "$log"
  local status=${PIPESTATUS[0]}
  [ "$status" -le 1 ] || failed+=("$(basename "$1") failed with status $status")
}

for program in WrapperBench RecorderBench ClickBench I2cPageBench CallLogBench; do
  echo "=== $program ==="
  run "$bin/$program" --benchmark_repetitions=9 "$@"
done
echo "=== RunnerMemoryBench ==="
run "$bin/RunnerMemoryBench"
echo "=== start-up ==="
run "$bin/StartupHarness" build/bench/app/mcp2221-tester "$bin/StartupCaption" "${STARTUP_PAIRS:-31}"

echo "=== targets ==="
mapfile -t missed < <(sed -n 's/^missed target: //p' "$log")
is_known() {
  local known
  for known in "${known_misses[@]}"; do [ "$known" = "$1" ] && return 0; done
  return 1
}
mapfile -t edge < <(sed -n 's/^at the edge of its target: //p' "$log")
for label in "${edge[@]}"; do
  echo "at the edge of its target, within its margin: $label"
done
for label in "${missed[@]}"; do
  if is_known "$label"; then
    echo "known miss, reported: $label"
  else
    failed+=("missed its target beyond its margin: $label")
  fi
done
for known in "${known_misses[@]}"; do
  printf '%s\n' "${missed[@]}" "${edge[@]}" | grep -qxF -- "$known" || echo "meets its target now: $known (take it off known_misses in bench/run.sh)"
done
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "every figure that meets its target today still does, within its margin"
