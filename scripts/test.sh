#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: against Qt 6, against Qt 5.15,
# against Qt 6 built with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and (the test
# programs only) against Qt 6 with ThreadSanitizer; then the fuzzers (built in the sanitizers'
# tree), the Debian package (made from the Qt 6 build) and the Windows tests under Wine.
# Exits 0 when everything ran and passed, 1 when anything failed, and 77 when everything that
# ran passed but a step was skipped because this machine lacks its tools (each says which);
# under CI=true such a step fails instead. At its end, passed or not, it prints how long each
# step took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# ccache, where this machine has it, with its cache where ccache keeps it (outside the tree).
# The precompiled headers of the tests need its sloppiness to be cached.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
fi

# The build trees together take some 3 GB, and building Qt for Windows needs 1.5 GB more for a
# while; a disk without that room fails in the middle with "No space left on device", so say
# so first.
for folder in . "${TMPDIR:-/tmp}" "${XDG_CACHE_HOME:-$HOME/.cache}"; do
  mkdir -p "$folder" 2>/dev/null || continue
  free_mb=$(df -Pm "$folder" | awk 'NR == 2 { print $4 }')
  if [ -n "$free_mb" ] && [ "$free_mb" -lt 5120 ]; then
    echo "WARNING: only $free_mb MB free for $folder; the test command needs about 5 GB in all." >&2
  fi
done

# Each step's time, printed when the command ends, whatever the end.
times=()
started=$SECONDS
current=""
current_start=0
note_time() { # note_time WHAT START [HOW]
  local took=$((SECONDS - $2))
  times+=("$(printf '  %-20s %3dm%02ds%s' "$1" $((took / 60)) $((took % 60)) "${3:-}")")
}
print_times() {
  local status=$?
  if [ -n "$current" ]; then
    if [ "$status" -eq "$skipped_status" ]; then
      note_time "$current" "$current_start" " (skipped)"
    else
      note_time "$current" "$current_start" " (failed)"
    fi
  fi
  times+=("$(printf '  %-20s %3dm%02ds' total $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)))")
  echo "Time per step:"
  printf '%s\n' "${times[@]}"
}
trap print_times EXIT
# timed WHAT COMMAND...: runs COMMAND as the step WHAT; its status is the command's.
timed() {
  current=$1
  current_start=$SECONDS
  shift
  local status=0
  "$@" || status=$?
  local how=""
  [ "$status" -ne "$skipped_status" ] || how=" (skipped)"
  note_time "$current" "$current_start" "$how"
  current=""
  return "$status"
}

timed "dependencies" needs "the tests" scripts/install-deps.sh

# preset NAME: configures, builds and tests one native preset.
preset() {
  echo "=== $1 ==="
  cmake --preset "$1" >/dev/null || fail "cmake --preset $1"
  cmake --build --preset "$1" || fail "cmake --build --preset $1"
  ctest --preset "$1" || fail "ctest --preset $1"
}
for name in qt6 qt5 sanitize tsan; do
  timed "$name" preset "$name"
done

skipped=()
# step WHAT SCRIPT...: a step that may skip; the others still run.
step() {
  local what=$1
  shift
  timed "$what" ran "$@" && return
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
