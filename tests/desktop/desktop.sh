# shellcheck shell=bash
# What the desktop tests share (sourced): a display of their own with a real window manager on
# it, openbox on Xvfb, and the program started there on Qt's X11 platform.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/common.sh
source "$here/../../scripts/common.sh"

# needs_tools WHAT TOOL...: skips WHAT (fails under CI=true) when a tool is missing here.
needs_tools() {
  local what=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      skip "$what: this machine has no $tool (scripts/install-deps.sh installs it)."
  done
}

desktop_pids=()
stop_desktop() {
  local pid
  for pid in "${desktop_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${desktop_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  desktop_pids=()
}
trap stop_desktop EXIT

# start_desktop WIDTHxHEIGHT: Xvfb of that size with openbox managing it; DISPLAY is set.
start_desktop() {
  start_xvfb "$1"
  desktop_pids+=("$xvfb_pid")
  local said attempt
  said=$(mktemp)
  # openbox is up once it names itself on the root window. On a loaded machine it may take a
  # while, or give up at its start; it is started once more before this fails, saying why.
  for attempt in 1 2; do
    openbox --sm-disable >"$said" 2>&1 &
    desktop_pids+=("$!")
    for _ in $(seq 150); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; then
        rm -f "$said"
        return 0
      fi
      kill -0 "$!" 2>/dev/null || break
      sleep 0.1
    done
    echo "openbox on $DISPLAY, start $attempt: $(tr '\n' ' ' <"$said")" >&2
  done
  rm -f "$said"
  fail "openbox did not start on $DISPLAY."
}

# window_of TITLE: the id of the shown window with that title, once there is one (10 s at most).
window_of() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window \"$1\" was shown."
}

# frame_of ID: "left top right bottom" of the window's frame, title bar and border included, as
# the X server has it: the client's place on the screen grown by the frame extents the window
# manager gives it.
frame_of() {
  local x y w h extents l r t b
  x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
  h=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || fail "the window manager gave window $1 no _NET_FRAME_EXTENTS."
  IFS=, read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# settled_frame_of ID: frame_of once it has stayed the same for a second and a half (20 s at most).
settled_frame_of() {
  local last="" now same=0
  for _ in $(seq 40); do
    now=$(frame_of "$1")
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      if [ "$same" -ge 3 ]; then
        echo "$now"
        return 0
      fi
    else
      same=0
    fi
    last=$now
    sleep 0.5
  done
  fail "window $1 never came to rest (last frame $last)."
}
