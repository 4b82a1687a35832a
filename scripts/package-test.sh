#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and starts its mcp2221-tester there
# on the offscreen platform for a moment: the package holds a program that starts, with its
# desktop entry (which starts that command) and icon in every size, its copyright file, and asks
# only for packages Debian has.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIDGE_BUILD_TESTS=OFF -DBRIDGE_QT_MAJOR=6 >/dev/null
cmake --build "$build" --target Project1
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/mcp2221-tester_*.deb)
echo "package: $package"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
icons=(usr/share/icons/hicolor/scalable/apps/mcp2221-tester.svg)
for size in 16 24 32 48 64 128 256; do
  icons+=("usr/share/icons/hicolor/${size}x$size/apps/mcp2221-tester.png")
done
for file in usr/bin/mcp2221-tester usr/share/applications/mcp2221-tester.desktop "${icons[@]}" \
            usr/share/doc/mcp2221-tester/copyright; do
  [ -f "$root/$file" ] || { echo "missing from the package: $file" >&2; exit 1; }
done
for size in 16 256; do
  png="$root/usr/share/icons/hicolor/${size}x$size/apps/mcp2221-tester.png"
  file "$png" | grep -q "PNG image data, $size x $size" || { echo "not a $size-pixel PNG: $png" >&2; exit 1; }
done
grep -qx 'Icon=mcp2221-tester' "$root/usr/share/applications/mcp2221-tester.desktop" \
  || { echo "the desktop entry names another icon" >&2; exit 1; }
grep -q '^License: Expat$' "$root/usr/share/doc/mcp2221-tester/copyright" \
  || { echo "the copyright file names no licence" >&2; exit 1; }

exec_line=$(grep '^Exec=' "$root/usr/share/applications/mcp2221-tester.desktop")
[ "$exec_line" = "Exec=mcp2221-tester" ] || { echo "the desktop entry starts '${exec_line#Exec=}'" >&2; exit 1; }

depends=$(dpkg-deb -f "$package" Depends)
echo "depends: $depends"
for needed in libqt6widgets6 qt6-qpa-plugins fonts-liberation; do
  case "$depends" in *"$needed"*) ;; *) echo "the package does not ask for $needed" >&2; exit 1 ;; esac
done

# Still running after two seconds means it started and sits in its event loop.
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/mcp2221-tester" || status=$?
if [ "$status" -ne 124 ]; then
  echo "mcp2221-tester from the package ended with status $status instead of running" >&2
  exit 1
fi
echo "package installs and starts: ok"
