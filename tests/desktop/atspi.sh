#!/usr/bin/env bash
# The program as a screen reader reads it: on a desktop of its own (openbox on Xvfb) with a
# session bus and the AT-SPI bus, Qt's AT-SPI bridge on, and a real AT-SPI client
# (atspi_check.py, through pyatspi) reading Form1, the bench panel and the call log.
# Usage: atspi.sh PROGRAM (the program built on the simulated chip)
set -euo pipefail
source "$(dirname "$0")/desktop.sh"
program=$1
needs_tools "the screen reader's test" Xvfb openbox xdotool xprop dbus-run-session /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  skip "the screen reader's test: this machine has no pyatspi (scripts/install-deps.sh installs python3-pyatspi)."

start_desktop 1280x1024
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0
# The session bus, and with it the AT-SPI bus it starts, end with this one command.
dbus-run-session -- bash -c '
  "$1" >/dev/null 2>&1 &
  program=$!
  status=0
  /usr/bin/python3 "$2" || status=$?
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  exit "$status"' check "$program" "$(dirname "$0")/atspi_check.py" || fail "the screen reader's test."
