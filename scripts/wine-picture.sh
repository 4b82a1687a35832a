#!/usr/bin/env bash
# The README's pictures of the Windows program under Wine: the built Project1.exe (vendor DLL,
# build/windows from scripts/build-windows.sh) with the test stand-in DLL beside it, in a Wine
# desktop on an X server of its own; DLLStart pressed, then every getter of the USB page.
#
#   scripts/wine-picture.sh [DPI]
#
# At 96 DPI (100 %, the default) it writes docs/windows/Project1-under-Wine.png; at another
# DPI, Wine's display scaled to it (tests/wine/at-dpi.sh), docs/windows/Project1-under-Wine-
# <percent>.png, e.g. 144 for 150 %. The X server picks a free display (BRIDGE_XVFB_DISPLAY=:N
# asks for N). Needs Xvfb, xdotool and ImageMagick (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dpi=${1:-96}
[[ $dpi =~ ^[0-9]+$ ]] && [ "$dpi" -ge 96 ] || { echo "usage: $0 [DPI of 96 or more]"; exit 2; }
export WINEPREFIX=$root/build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ "$dpi" -ne 96 ] && [ "${BRIDGE_EXPECTED_DPI:-}" != "$dpi" ]; then
  exec tests/wine/at-dpi.sh "$dpi" "$0" "$dpi" # the same again, with Wine's display scaled
fi
source scripts/common.sh
needs "the picture under Wine" scripts/install-deps.sh --only xvfb xdotool imagemagick fonts-wine
[ -f build/windows/app/Project1.exe ] || fail "Build it first: scripts/build-windows.sh"
percent=$((dpi * 100 / 96))
picture=docs/windows/Project1-under-Wine.png
[ "$dpi" -eq 96 ] || picture=docs/windows/Project1-under-Wine-$percent.png
scaled() { echo $(($1 * dpi / 96)); } # a length at 100 %, in the display's pixels

folder=$(mktemp -d)
cp -r build/windows/app/. "$folder/"
cp build/windows/tests/wine/program/MCP2221DLL-UM_x86.dll "$folder/"

trap 'wineserver --kill >/dev/null 2>&1 || true; [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$folder"' EXIT
start_xvfb 2560x1600
(cd "$folder" && wine explorer /desktop=MCP2221,"$(scaled 1160)x$(scaled 660)" Project1.exe >/dev/null 2>&1 &)
desktop=""
for _ in $(seq 100); do
  desktop=$(xdotool search --name '^MCP2221' 2>/dev/null | head -n 1 || true)
  [ -n "$desktop" ] && break
  sleep 0.2
done
[ -n "$desktop" ] || fail "The Wine desktop did not come up."
sleep 4

# Where the window is in the desktop: the top-left corner of its blue title bar. The buttons are
# at fixed places from there (the form's geometry is fixed, and scales as a whole).
import -window "$desktop" "$folder/first.png"
origin=$(convert "$folder/first.png" -fuzz 3% -fill white -opaque "srgb(50,150,250)" -fill black +opaque white \
  -trim -format '%X %Y' info:)
read -r ox oy <<<"${origin//+/}"
click() { xdotool mousemove --window "$desktop" $((ox + $(scaled "$1"))) $((oy + $(scaled "$2"))) click 1; sleep 0.3; }
click 65 104                       # DLLStart
click 102 40                       # the USB tab
for y in 112 144 176 208 240 272 304 336 368 400 432 464 496; do
  click 109 "$y"                   # Get_VID_PID ... Get_Device_Count
done
xdotool mousemove --window "$desktop" "$(scaled 1150)" "$(scaled 650)"
sleep 1
import -window "$desktop" "$picture"
echo "$picture"
