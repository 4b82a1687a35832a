#!/usr/bin/env bash
# The bench panel under a real window manager (openbox on Xvfb), at a small and a large screen:
# its whole frame, title bar and close button included, stands on the screen, and where it
# covers part of Form1 it stands behind it.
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
  panel=$(window_of 'Simulated MCP2221')
  form=$(window_of Form1)
  read -r left top right bottom <<<"$(settled_frame_of "$panel")"
  read -r fleft ftop fright fbottom <<<"$(settled_frame_of "$form")"
  echo "$size: panel frame ($left, $top)-($right, $bottom), Form1 frame ($fleft, $ftop)-($fright, $fbottom)"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$width" ] && [ "$bottom" -le "$height" ] ||
    fail "at $size the panel's frame is not all on the screen."
  # Where it covers part of Form1 (no room beside or below), it stands behind it.
  if [ "$left" -lt "$fright" ] && [ "$right" -gt "$fleft" ] && [ "$top" -lt "$fbottom" ] && [ "$bottom" -gt "$ftop" ]; then
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ',')
    above=""
    for id in $stacking; do above=$id; done
    [ "$((above))" = "$((form))" ] || fail "at $size the panel covers part of Form1 and stands in front of it."
    echo "$size: the panel stands behind Form1"
  fi
  stop_desktop
done
echo "The panel's frame is on the screen at both sizes."
