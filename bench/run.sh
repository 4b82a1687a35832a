#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints each figure next to its baseline and target:
# the wrapper alone, a click, the I2C page and the start-up. Google Benchmark options given
# here go to the three benchmark programs, for example --benchmark_repetitions=5.
# A missed target is reported in the tables; the script goes on and fails at the end.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh || exit 1
cmake --preset bench >/dev/null && cmake --build --preset bench || exit 1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
bin=build/bench/bench

status=0
for program in WrapperBench ClickBench I2cPageBench; do
  echo "=== $program ==="
  "$bin/$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@" || status=1
done
echo "=== start-up ==="
"$bin/StartupHarness" "$bin/StartupForm" "$bin/StartupBare" 21 "$bin/StartupCaption" || status=1
exit $status
