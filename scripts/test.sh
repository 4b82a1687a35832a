#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: against Qt 6, against Qt 5.15,
# against Qt 6 with AddressSanitizer and UndefinedBehaviorSanitizer, and (the test programs only)
# against Qt 6 with ThreadSanitizer and built with clang; then
# the fuzzers, the Debian package and the Windows tests under Wine.
# Exits 0 when everything ran and passed, 1 when anything failed, and 77 when everything that
# ran passed but a step was skipped because this machine lacks its tools (each says which);
# under CI=true such a step fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

needs "the tests" scripts/install-deps.sh

for preset in qt6 qt5 sanitize tsan clang; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null || fail "cmake --preset $preset"
  cmake --build --preset "$preset" || fail "cmake --build --preset $preset"
  ctest --preset "$preset" || fail "ctest --preset $preset"
done

skipped=()
# step WHAT SCRIPT...: a step that may skip; the others still run.
step() {
  local what=$1
  shift
  ran "$@" && return
  [ "${CI:-}" != true ] || fail "$what skipped, which CI=true allows not."
  skipped+=("$what")
}
step "the fuzzers" scripts/fuzz-tests.sh # each fuzzer for a short fixed number of runs (clang, libFuzzer, the sanitizers)
echo "=== package ==="
step "the package test" scripts/package-test.sh
step "the Windows tests" scripts/wine-tests.sh # the vendor-DLL backend, cross-built for 32-bit Windows and run under Wine

if [ ${#skipped[@]} -gt 0 ]; then
  echo "Everything that ran passed, but this machine skipped (see above):" >&2
  printf '  %s\n' "${skipped[@]}" >&2
  exit "$skipped_status"
fi
echo "Every test passed."
