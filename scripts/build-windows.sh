#!/usr/bin/env bash
# Builds the program for 32-bit Windows here, without Windows: Qt 5.15 for Windows from Debian's
# source package (scripts/build-qt-windows.sh, cached outside the work tree), then with MinGW-w64
# one build, build/windows/: Project1.exe on the vendor DLL (the product, app/), the same program
# on the simulated chip (app/simulated/), the Windows tests, and the product's installer.
# Each of the two folders holds Project1.exe with the Qt DLLs, plugins and runtime beside it. Installs
# what it needs (apt-get, non-interactive, sudo when not root). Prints the installer's path last,
# on a line "installer: <path>". Exits 77 (skipped, scripts/common.sh), saying why, when the
# tools cannot be had here, 1 when anything fails: a build, cpack, an installer that is not there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

needs "The Windows build" scripts/install-deps.sh --only g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix \
  cmake ninja-build googletest nsis librsvg2-bin icoutils libqt5core5a

qt_log=$(mktemp)
trap 'rm -f "$qt_log"' EXIT
# shellcheck disable=SC2317 # run by needs
qt_for_windows() { scripts/build-qt-windows.sh | tee "$qt_log"; }
needs "The Windows build" qt_for_windows
qt=$(sed -n 's/^qt: //p' "$qt_log")
[ -n "$qt" ] || fail "scripts/build-qt-windows.sh named no Qt prefix."
export BRIDGE_QT_WINDOWS=$qt

echo "=== windows: build ==="
cmake --preset windows >/dev/null || fail "cmake --preset windows"
cmake --build --preset windows || fail "cmake --build --preset windows"

echo "=== windows: installer ==="
rm -f build/windows/mcp2221-tester-*-win32.exe
(cd build/windows && cpack >/dev/null) || fail "cpack in build/windows"
installers=("$PWD"/build/windows/mcp2221-tester-*-win32.exe)
[ -f "${installers[0]}" ] || fail "cpack wrote no installer build/windows/mcp2221-tester-*-win32.exe."
echo "installer: ${installers[0]}"
