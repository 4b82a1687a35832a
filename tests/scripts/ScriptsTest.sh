#!/usr/bin/env bash
# The test command's exit statuses, with every tool it calls stubbed: scripts/test.sh,
# wine-tests.sh, build-windows.sh, install-deps.sh and common.sh run as they are, in a scratch
# copy of the tree, with stub apt, dpkg, cmake, ctest, cpack, Xvfb and Wine first on PATH (the
# fuzzers, the package test and the Qt build stand in as scripts that pass). Nothing is
# installed, built or started.
#   ScriptsTest.sh CASE     runs one case; ScriptsTest.sh --list names them.
# shellcheck disable=SC2016 # the stubs' bodies, in single quotes, are bash that runs later
set -uo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)

cases=(
  failed_cpack_fails_the_test_command
  cpack_without_an_installer_fails_the_test_command
  missing_wine_skips_the_windows_tests_saying_so
  missing_wine_fails_under_ci
  network_failure_fails_and_does_not_skip
  xvfb_that_does_not_start_fails
  windows_tests_run_on_the_display_xvfb_chose
  installing_without_root_or_sudo_skips
)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${cases[@]}"
  exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/tree
stubs=$scratch/bin
log=$scratch/calls.log
mkdir -p "$root/scripts" "$stubs"
touch "$log"

for script in common.sh test.sh wine-tests.sh build-windows.sh install-deps.sh; do
  cp "$source_root/scripts/$script" "$root/scripts/"
done
mkdir -p "$root/tests/wine"
cp "$source_root/tests/wine/in-own-prefix.sh" "$root/tests/wine/"

stub() { # stub NAME BODY: a command NAME on PATH that runs BODY (bash) after noting its call
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n%s\n' "$1" "$log" "$2" >"$stubs/$1"
  chmod +x "$stubs/$1"
}
for script in fuzz-tests.sh package-test.sh; do
  printf '#!/usr/bin/env bash\necho "%s"\n' "$script" >"$root/scripts/$script"
done
printf '#!/usr/bin/env bash\necho "qt: /opt/qt-windows"\n' >"$root/scripts/build-qt-windows.sh"
chmod +x "$root/scripts/"*.sh

# Every package is installed but those in STUB_MISSING; the archive offers every package but
# those in STUB_UNOFFERED; apt's downloads fail with STUB_NETWORK=down.
stub dpkg-query 'for p in ${STUB_MISSING:-}; do [ "$p" = "${@: -1}" ] && exit 1; done; echo "install ok installed"'
stub apt-cache 'for p in ${STUB_UNOFFERED:-}; do [ "$p" = "${@: -1}" ] && { echo "  Candidate: (none)"; exit 0; }; done; echo "  Candidate: 1.0"'
stub apt-get '[ "${STUB_NETWORK:-}" != down ] || { echo "E: Failed to fetch" >&2; exit 100; }'
stub dpkg '[ "$1" != --print-foreign-architectures ] || echo i386'
stub id 'echo "${STUB_UID:-0}"'
stub sudo '[ "$1" != -n ] || shift; "$@"'
stub cmake 'prev=""; for a; do [ "$prev" != --preset ] || mkdir -p "build/$a"; prev=$a; done'
stub ctest 'echo "ctest on DISPLAY=${DISPLAY:-}" >>'"$log"'; exit 0'
# STUB_CPACK: ok writes the installer, fail fails, empty writes nothing.
stub cpack 'case "${STUB_CPACK:-ok}" in ok) touch mcp2221-tester-1.0.0-win32.exe ;; fail) exit 1 ;; esac'
# The server writes its display number to the -displayfd descriptor once it accepts clients;
# with STUB_XVFB=dead it ends at once.
stub Xvfb '[ "${STUB_XVFB:-}" != dead ] || { echo "Fatal server error" >&2; exit 1; }
while [ $# -gt 0 ]; do [ "$1" = -displayfd ] && fd=$2; shift; done
echo 42 >&"$fd"; exec sleep 60'
# Wine runs every program and says nothing, so no test program reports a pass; wineboot makes
# a prefix of a registry alone.
for tool in winepath wineserver; do stub "$tool" ''; done
stub wine 'echo "wine on DISPLAY=${DISPLAY:-}" >>'"$log"
stub wineboot 'mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/system.reg"'

# run SCRIPT [VAR=VALUE...]: runs the tree's scripts/SCRIPT with the stubs; sets status, said.
run() {
  local script=$1
  shift
  said=$(cd "$root" && env -u CI -u BRIDGE_XVFB_DISPLAY PATH="$stubs:/usr/bin:/bin" "$@" "scripts/$script" 2>&1)
  status=$?
}

failures=0
check() { # check WHAT CONDITION...
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}
said_has() { grep -qF -- "$1" <<<"$said"; }
said_lacks() { ! said_has "$1"; }
said_has_line() { grep -qE -- "$1" <<<"$said"; }
last_line_matches() { tail -n 1 <<<"$said" | grep -qE -- "$1"; }
called() { grep -qF -- "$1" "$log"; }
not_called() { ! called "$1"; }
status_is() { [ "$status" -eq "$1" ]; }

failed_cpack_fails_the_test_command() {
  run test.sh STUB_CPACK=fail
  check "the test command fails with exit status 1, not $status" status_is 1
  check "it says that cpack failed" said_has "FAILED: cpack in build/windows"
  check "nothing is reported skipped" said_lacks SKIPPED
  check "the Windows tests do not run" not_called "ctest --preset windows"
  check "its end gives each step's time" said_has_line '^  qt6 +[0-9]+m[0-9]{2}s$'
  check "the failed step's time says it failed" said_has_line '^  the Windows tests +[0-9]+m[0-9]{2}s \(failed\)$'
  check "and the total comes last" last_line_matches '^  total +[0-9]+m[0-9]{2}s$'
}

cpack_without_an_installer_fails_the_test_command() {
  run test.sh STUB_CPACK=empty
  check "the test command fails with exit status 1, not $status" status_is 1
  check "it says that there is no installer" said_has "cpack wrote no installer"
  check "nothing is reported skipped" said_lacks SKIPPED
}

missing_wine_skips_the_windows_tests_saying_so() {
  run test.sh STUB_MISSING="wine32:i386" STUB_UNOFFERED="wine32:i386"
  check "the test command ends with the skip status 77, not $status" status_is 77
  check "install-deps says which package cannot be had" said_has "the archive offers no package wine32:i386"
  check "the Windows tests say they are skipped" said_has "SKIPPED the Windows tests"
  check "the summary names the skipped step" said_has "  the Windows tests"
  check "the other steps ran" called "ctest --preset sanitize"
  check "nothing of the Windows build was tried" not_called "cmake --preset windows"
  check "the skipped step's time says it skipped" said_has_line '^  the Windows tests +[0-9]+m[0-9]{2}s \(skipped\)$'
  check "the steps that ran are timed too" said_has_line '^  sanitize +[0-9]+m[0-9]{2}s$'
}

missing_wine_fails_under_ci() {
  run test.sh CI=true STUB_MISSING="wine32:i386" STUB_UNOFFERED="wine32:i386"
  check "under CI=true the test command fails with exit status 1, not $status" status_is 1
  check "it says that CI=true allows no skip" said_has "CI=true allows no skip"
  check "nothing is reported skipped" said_lacks SKIPPED
}

network_failure_fails_and_does_not_skip() {
  run wine-tests.sh STUB_MISSING="wine32:i386" STUB_NETWORK=down
  check "the Windows tests fail with exit status 1, not $status" status_is 1
  check "they say apt failed" said_has "FAILED: apt-get update"
  check "nothing is reported skipped" said_lacks SKIPPED
}

xvfb_that_does_not_start_fails() {
  run wine-tests.sh STUB_XVFB=dead
  check "the Windows tests fail with exit status 1, not $status" status_is 1
  check "they say Xvfb did not start, with its own words" said_has "Fatal server error"
  check "and say so" said_has "FAILED: Xvfb did not start."
  check "the installer was not tried without it" not_called "wine on DISPLAY"
}

# The tests on a display each start a server of their own through tests/wine/in-own-prefix.sh,
# which ctest runs; here the installer checks, run beside ctest, start one.
windows_tests_run_on_the_display_xvfb_chose() {
  run wine-tests.sh
  check "the Windows tests run" called "ctest --preset windows"
  check "the installer runs on the display the server chose" called "wine on DISPLAY=:42"
  check "the server chose it itself" called "-displayfd"
  # The stub Wine installs nothing, which must fail the script.
  check "an installer that installs nothing fails the script (status $status)" status_is 1
  check "saying so" said_has "FAILED: The installer put no Project1.exe"
}

installing_without_root_or_sudo_skips() {
  rm "$stubs/sudo"
  run install-deps.sh STUB_UID=1000 STUB_MISSING=cmake
  check "install-deps.sh skips with exit status 77, not $status" status_is 77
  check "it says why" said_has "that needs root, and there is no sudo"
  run install-deps.sh CI=true STUB_UID=1000 STUB_MISSING=cmake
  check "under CI=true it fails with exit status 1, not $status" status_is 1
}

case=${1:?the case to run (--list names them)}
[[ " ${cases[*]} " == *" $case "* ]] || { echo "no case $case"; exit 2; }
"$case"
if [ "$failures" -gt 0 ]; then
  printf '%s\n--- what the scripts said:\n%s\n--- the calls:\n' "$case" "$said"
  cat "$log"
  exit 1
fi
echo "PASS: $case"
