#!/usr/bin/env bash
# The Windows tests, here without Windows: builds the program for 32-bit Windows
# (scripts/build-windows.sh), then under Wine
#   - every test of the Windows build (ctest): the wrapper, simulator and window tests on Qt's
#     offscreen platform, DllLibrary against stand-in DLLs of both calling conventions and
#     odd DLLs, and, on an X server (Xvfb), TForm1 on the real windows platform and Project1.exe
#     started as a user starts it;
#   - the simulated-chip Project1.exe opens its window;
#   - the installer: installed silently, the installed program opens Form1 with the stand-in DLL
#     beside it, the uninstaller removes the folder and the Start-menu entry.
# Installs what it needs. Exits 77 (skipped, scripts/common.sh) only when the tools cannot be had
# here, saying so; anything else that goes wrong fails. Judged by the programs' own results, not
# by Wine's exit codes. Prints the installer's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/common.sh

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# wine64 alone cannot run 32-bit programs: the i386 wine32 package is needed.
if ! dpkg --print-foreign-architectures | grep -x i386 >/dev/null; then
  [ ${#sudo[@]} -eq 0 ] || sudo -n true 2>/dev/null || skip "the Windows tests: adding the i386 architecture needs root."
  "${sudo[@]}" dpkg --add-architecture i386 || fail "dpkg --add-architecture i386"
fi
needs "the Windows tests" scripts/install-deps.sh --only wine wine32:i386 xvfb xauth

build_log=$root/build/windows-build.log
mkdir -p "$root/build"
# shellcheck disable=SC2317 # run by needs
build_windows() { scripts/build-windows.sh 2>&1 | tee "$build_log"; }
needs "the Windows tests" build_windows
installer=$(sed -n 's/^installer: //p' "$build_log" | tail -n 1)
[ -f "$installer" ] || fail "scripts/build-windows.sh named no installer that is there."

export WINEPREFIX=$root/build/wine-prefix
export WINEDEBUG=-all
# No Mono or Gecko install prompts: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  DISPLAY='' wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi

# An X server of our own for the tests on the real windows platform, large enough for Form1 at
# 200 % (tests/wine runs it at each display scaling).
cleanup() {
  wineserver --kill >/dev/null 2>&1 || true
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb 2560x1600

echo "=== wine: tests ==="
ctest --preset windows || fail "the Windows tests under Wine"

# A gtest program's run, judged by its last line: "[  PASSED  ] 1 test."
passes_one() {
  local said
  said=$(wine "$@" 2>&1 | tr -d '\r')
  echo "$said" | grep -E '^\[ +(OK|FAILED|PASSED) +\]|Failure|Expected|Which|actual' || true
  [[ $(tail -n 1 <<<"$said") == "[  PASSED  ] 1 test." ]]
}

echo "=== wine: the program on the simulated chip ==="
passes_one build/windows/tests/wine/ProgramTests.exe "$root/build/windows-simulator/app" "$root/build/windows/tests/wine" \
  --gtest_filter=Program.OpensForm1WithTheDllBesideIt || { echo "The simulated-chip Project1.exe did not open Form1."; exit 1; }

echo "=== wine: installer ==="
folder='C:\Tools\MCP2221 Test'
folder_unix=$WINEPREFIX/drive_c/Tools/MCP2221\ Test
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/MCP2221 Test Program"
rm -rf "$folder_unix"
# NSIS takes /D= unquoted and last; Wine quotes an argument with a space, so it goes through cmd.
wine cmd /c "$(winepath -w "$installer") /S /D=$folder" >/dev/null 2>&1
wineserver --wait
[ -f "$folder_unix/Project1.exe" ] || { echo "The installer put no Project1.exe into $folder."; exit 1; }
[ ! -e "$folder_unix/MCP2221DLL-UM_x86.dll" ] || { echo "The installer shipped the vendor DLL."; exit 1; }
[ -f "$start_menu/MCP2221 Test Program.lnk" ] || { echo "The installer made no Start-menu entry."; exit 1; }
BRIDGE_INSTALLED_FOLDER=$folder passes_one build/windows/tests/wine/ProgramTests.exe "$root/build/windows/app" \
  "$root/build/windows/tests/wine" --gtest_filter='InstalledProgram.*' || { echo "The installed program did not open Form1."; exit 1; }
wine "$folder\\Uninstall.exe" /S >/dev/null 2>&1
for _ in $(seq 60); do [ -d "$folder_unix" ] || break; sleep 0.5; done
[ ! -d "$folder_unix" ] || { echo "The uninstaller left $folder behind."; exit 1; }
[ ! -d "$start_menu" ] || { echo "The uninstaller left the Start-menu entry behind."; exit 1; }
echo "installed, started and uninstalled"

echo "installer: $installer"
