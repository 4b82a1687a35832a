#!/usr/bin/env bash
# The Windows tests: cross-builds VendorLibrary, its console test program and the stand-in DLLs
# for 32-bit Windows with MinGW-w64 (cmake/mingw-i686.cmake), then runs the program under Wine,
# headless. Installs the cross compiler and 32-bit Wine when they are missing (apt-get,
# non-interactive, sudo when not root); when they cannot be installed it says so and skips.
# Judged by the program's printed results, not by Wine's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/wine-cross

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

install_tools() {
  # wine64 alone cannot run 32-bit programs: the i386 wine32 package is needed.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386 || return 1
  fi
  scripts/install-deps.sh --only g++-mingw-w64-i686 wine wine32:i386 cmake ninja-build
}

if ! install_tools; then
  echo "SKIPPED the Windows tests: g++-mingw-w64-i686 and wine32 could not be installed here."
  exit 0
fi

echo "=== wine: cross build ==="
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIDGE_BUILD_WINDOW=OFF -DBRIDGE_BUILD_TESTS=OFF -DBRIDGE_BUILD_WINE_TESTS=ON >/dev/null
cmake --build "$build"

echo "=== wine: tests ==="
export WINEPREFIX=$root/build/wine-prefix
export WINEDEBUG=-all
# No Mono or Gecko install prompts: a console program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi

# Started from a folder other than its own: the DLL must be found beside the program.
log=$build/wine-tests.log
(cd "$build/tests/wine" && timeout 600 wine program/WineTests.exe 2>&1 || true) | tr -d '\r' | tee "$log"
wineserver --wait || true

summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1 || true)
if [ -z "$summary" ]; then
  echo "The Windows test program printed no result line: it did not run to its end under Wine."
  exit 1
fi
if ! [[ $summary =~ ^[1-9][0-9]*\ passed,\ 0\ failed$ ]]; then
  echo "The Windows tests failed."
  exit 1
fi
