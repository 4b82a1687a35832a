#!/bin/sh
# Runs a command with Wine's display scaled to DPI dots per inch (96 is 100 %, 120 is 125 %,
# 144 is 150 %, 192 is 200 %), then sets 96 back, and exits with the command's status.
#
#   at-dpi.sh DPI command [arguments...]
#
# Wine takes the DPI from the prefix's registry (LogPixels, in both places Windows has kept it)
# when a program starts; the Wine server is restarted around the change, so that no program
# of the prefix, Wine's own included, runs at another DPI. The command finds the DPI in
# BRIDGE_EXPECTED_DPI, to check that it took effect.
set -u
[ $# -ge 2 ] || { echo "usage: $0 DPI command [arguments...]" >&2; exit 2; }
dpi=$1
shift

set_dpi() {
  wineserver --kill >/dev/null 2>&1
  wineserver --wait >/dev/null 2>&1
  for key in 'HKCU\Control Panel\Desktop' \
             'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
      { echo "at-dpi.sh: could not set LogPixels under $key" >&2; return 1; }
  done
  wineserver --kill >/dev/null 2>&1
  wineserver --wait >/dev/null 2>&1
  return 0
}

trap 'set_dpi 96; exit 1' INT TERM
set_dpi "$dpi" || exit 1
BRIDGE_EXPECTED_DPI=$dpi "$@"
status=$?
set_dpi 96 || status=1
exit $status
