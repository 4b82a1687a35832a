#!/usr/bin/env bash
# The README's picture of the Windows program under Wine: the built Project1.exe (vendor DLL,
# build/windows from scripts/build-windows.sh) with the test stand-in DLL beside it, in a Wine
# desktop on an X server of its own; DLLStart pressed, then every getter of the USB page.
# Writes docs/windows/Project1-under-Wine.png. Needs Xvfb, xdotool and ImageMagick (installed
# when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh --only xvfb xdotool imagemagick fonts-wine
[ -f build/windows/app/Project1.exe ] || { echo "Build it first: scripts/build-windows.sh"; exit 1; }

folder=$(mktemp -d)
cp -r build/windows/app/. "$folder/"
cp build/windows/tests/wine/program/MCP2221DLL-UM_x86.dll "$folder/"

export WINEPREFIX=$root/build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver --kill >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true; rm -rf "$folder"' EXIT
export DISPLAY=$display
sleep 1
(cd "$folder" && wine explorer /desktop=MCP2221,1160x660 Project1.exe >/dev/null 2>&1 &)
desktop=""
for _ in $(seq 100); do
  desktop=$(xdotool search --name '^MCP2221' 2>/dev/null | head -n 1 || true)
  [ -n "$desktop" ] && break
  sleep 0.2
done
[ -n "$desktop" ] || { echo "The Wine desktop did not come up."; exit 1; }
sleep 4

# Where the window is in the desktop: the top-left corner of its blue title bar. The buttons are
# at fixed places from there (the form's geometry is fixed).
import -window "$desktop" "$folder/first.png"
origin=$(convert "$folder/first.png" -fuzz 3% -fill white -opaque "srgb(50,150,250)" -fill black +opaque white \
  -trim -format '%X %Y' info:)
read -r ox oy <<<"${origin//+/}"
click() { xdotool mousemove --window "$desktop" $((ox + $1)) $((oy + $2)) click 1; sleep 0.3; }
click 65 104                       # DLLStart
click 102 40                       # the USB tab
for y in 112 144 176 208 240 272 304 336 368 400 432 464 496; do
  click 109 "$y"                   # Get_VID_PID ... Get_Device_Count
done
xdotool mousemove --window "$desktop" 1150 650
sleep 1
import -window "$desktop" docs/windows/Project1-under-Wine.png
echo "docs/windows/Project1-under-Wine.png"
