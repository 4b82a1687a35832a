#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: against Qt 6, against Qt 5.15,
# against Qt 6 with AddressSanitizer and UndefinedBehaviorSanitizer, and (the test programs only)
# against Qt 6 with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in qt6 qt5 sanitize tsan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

scripts/fuzz-tests.sh # each fuzzer for a short fixed number of runs (clang, libFuzzer, the sanitizers)

echo "=== package ==="
scripts/package-test.sh
scripts/wine-tests.sh # the vendor-DLL backend, cross-built for 32-bit Windows and run under Wine
