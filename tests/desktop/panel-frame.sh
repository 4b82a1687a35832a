#!/usr/bin/env bash
# The bench panel under a real window manager (openbox on Xvfb), at a small and a large screen:
# its whole frame, title bar and close button included, stands on the screen, and it covers
# nothing of Form1 where the screen has room beside it.
# Usage: panel-frame.sh PROGRAM (the program built on the simulated chip)
set -euo pipefail
source "$(dirname "$0")/desktop.sh"
program=$1
needs_tools "the panel's frame under openbox" Xvfb openbox xdotool xprop xwininfo

for size in 1024x768 1920x1080; do
  width=${size%x*}
  height=${size#*x}
  start_desktop "$size"
  QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
  desktop_pids+=("$!")
  read -r left top right bottom <<<"$(settled_frame_of "$(window_of 'Simulated MCP2221')")"
  read -r fleft ftop fright fbottom <<<"$(settled_frame_of "$(window_of Form1)")"
  echo "$size: panel frame ($left, $top)-($right, $bottom), Form1 frame ($fleft, $ftop)-($fright, $fbottom)"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$width" ] && [ "$bottom" -le "$height" ] ||
    fail "at $size the panel's frame is not all on the screen."
  if [ "$size" = 1920x1080 ]; then
    # Beside Form1: the two frames do not meet.
    [ "$left" -ge "$fright" ] || [ "$right" -le "$fleft" ] ||
      fail "at $size the panel covers part of Form1."
  fi
  stop_desktop
done
echo "The panel's frame is on the screen at both sizes."
