#!/usr/bin/env bash
# Builds the program for 32-bit Windows here, without Windows: Qt 5.15 for Windows from Debian's
# source package (scripts/build-qt-windows.sh, cached outside the work tree), then with MinGW-w64
#   build/windows/            Project1.exe on the vendor DLL (the product), the Windows tests,
#                             and its installer;
#   build/windows-simulator/  Project1.exe on the simulated chip.
# Each app/ folder holds Project1.exe with the Qt DLLs, plugins and runtime beside it. Installs
# what it needs (apt-get, non-interactive, sudo when not root). Prints the installer's path last,
# on a line "installer: <path>". Exits 2, saying why, when the tools cannot be had, 1 when a
# build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --only g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix cmake ninja-build \
  googletest nsis librsvg2-bin icoutils libqt5core5a || { echo "The Windows build cannot be made here: its tools could not be installed." >&2; exit 2; }

qt_log=$(mktemp)
trap 'rm -f "$qt_log"' EXIT
scripts/build-qt-windows.sh | tee "$qt_log"
qt=$(sed -n 's/^qt: //p' "$qt_log")
export BRIDGE_QT_WINDOWS=$qt

for preset in windows windows-simulator; do
  echo "=== $preset: build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

echo "=== windows: installer ==="
(cd build/windows && cpack >/dev/null)
installer=$(ls -t "$PWD"/build/windows/mcp2221-tester-*-win32.exe | head -n 1)
echo "installer: $installer"
