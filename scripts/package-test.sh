#!/usr/bin/env bash
# Builds the Debian package (from the qt6 preset's build), unpacks it into a scratch root and starts its mcp2221-tester there
# on the offscreen platform for a moment: the package holds a program that starts, with its
# desktop entry (which starts that command) and icon in every size, its copyright file, and asks
# only for packages Debian has.
# Exits 77 (skipped, scripts/common.sh) when the tools cannot be had here, 1 when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

needs "the package test" scripts/install-deps.sh
# The package is made from the qt6 preset's build (the test command has built it by then): the
# programs as the tests tried them, stripped as they go into the package.
build=build/qt6
cmake --preset qt6 >/dev/null || fail "cmake --preset qt6"
cmake --build "$build" --target Project1 mcp2221-run || fail "building $build"
rm -f "$build"/mcp2221-tester_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB in $build"
packages=("$build"/mcp2221-tester_*.deb)
[ -f "${packages[0]}" ] || fail "cpack wrote no package $build/mcp2221-tester_*.deb."
package=${packages[0]}
echo "package: $package"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
icons=(usr/share/icons/hicolor/scalable/apps/mcp2221-tester.svg)
for size in 16 24 32 48 64 128 256; do
  icons+=("usr/share/icons/hicolor/${size}x$size/apps/mcp2221-tester.png")
done
for file in usr/bin/mcp2221-tester usr/bin/mcp2221-run usr/share/applications/mcp2221-tester.desktop "${icons[@]}" \
            usr/share/doc/mcp2221-tester/copyright; do
  [ -f "$root/$file" ] || fail "missing from the package: $file"
done
for size in 16 256; do
  png="$root/usr/share/icons/hicolor/${size}x$size/apps/mcp2221-tester.png"
  [[ $(file "$png") == *"PNG image data, $size x $size"* ]] || fail "not a $size-pixel PNG: $png"
done
grep -qx 'Icon=mcp2221-tester' "$root/usr/share/applications/mcp2221-tester.desktop" \
  || fail "the desktop entry names another icon"
grep -q '^License: Expat$' "$root/usr/share/doc/mcp2221-tester/copyright" \
  || fail "the copyright file names no licence"

exec_line=$(grep '^Exec=' "$root/usr/share/applications/mcp2221-tester.desktop")
[ "$exec_line" = "Exec=mcp2221-tester" ] || fail "the desktop entry starts '${exec_line#Exec=}'"

depends=$(dpkg-deb -f "$package" Depends)
echo "depends: $depends"
for needed in libqt6widgets6 qt6-qpa-plugins fonts-liberation; do
  case "$depends" in *"$needed"*) ;; *) fail "the package does not ask for $needed" ;; esac
done

# Still running after two seconds means it started and sits in its event loop.
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/mcp2221-tester" || status=$?
[ "$status" -eq 124 ] || fail "mcp2221-tester from the package ended with status $status instead of running"
# The runner from the package runs a script on the simulated chip.
said=$(printf 'DllInit() -> 0\nGetUsbVid() -> 1240\n' | "$root/usr/bin/mcp2221-run" -) ||
  fail "mcp2221-run from the package failed: $said"
echo "package installs and starts: ok"
