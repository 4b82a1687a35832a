#!/usr/bin/env bash
# The fuzzers: builds them in the sanitize preset's tree (clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer; the test command has built the rest of it by then) and runs each fuzzer on a scratch copy of its seed corpus, so
# the committed seeds never change. A crash or a failed check fails the script and keeps the
# input that caused it in the build folder.
#   scripts/fuzz-tests.sh                        20000 runs each from a fixed seed, the same
#                                                inputs every time (what the test command does)
#   scripts/fuzz-tests.sh -max_total_time=600    any libFuzzer options, here ten minutes each
# FUZZ_BUILD_DIR chooses the build folder (build/sanitize by default). Exits 77 (skipped,
# scripts/common.sh) when clang and its libFuzzer cannot be had here, 1 when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build=${FUZZ_BUILD_DIR:-build/sanitize}
options=("$@")
[ ${#options[@]} -eq 0 ] && options=(-runs=20000 -seed=1)

needs "the fuzzers" scripts/install-deps.sh
cmake --preset sanitize -B "$build" >/dev/null || fail "cmake --preset sanitize"
cmake --build "$build" --target TextFuzzer OperationFuzzer ScriptFuzzer || fail "building the fuzzers"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for pair in TextFuzzer:text OperationFuzzer:operations ScriptFuzzer:script; do
  fuzzer=${pair%%:*}
  corpus=${pair#*:}
  cp -r "fuzz/corpus/$corpus" "$scratch/$corpus"
  echo "=== $fuzzer ${options[*]} ==="
  if ! "$build/fuzz/$fuzzer" "${options[@]}" -artifact_prefix="$build/fuzz/$fuzzer-" "$scratch/$corpus" \
    >"$scratch/$fuzzer.log" 2>&1; then
    tail -n 40 "$scratch/$fuzzer.log"
    fail "$fuzzer; the input is kept as $build/fuzz/$fuzzer-*"
  fi
  grep -E '^Done [0-9]+ runs' "$scratch/$fuzzer.log"
done
