#!/usr/bin/env bash
# Runs a command in a Wine prefix of its own and, with --display, on an X server of its own, so
# that the tests on Qt's real windows platform run side by side: none sees another's windows,
# focus, clipboard, temporary files or display scaling, and each has a Wine server of its own.
#
#   in-own-prefix.sh PREPARED [--display] [--dpi DPI] command [arguments...]
#   in-own-prefix.sh PREPARED --prepare [SHARED]
#
# PREPARED is a prefix made once here (wineboot) and then only copied: no program runs in it,
# so no copy is ever taken while Wine writes to it. It is made again when it is missing,
# unfinished or older than this machine's Wine. With --dpi, the copy comes from a prefix beside
# it whose display is scaled to DPI dots per inch (96 is 100 %, 120 125 %, 144 150 %, 192 200 %),
# made on first use; the command finds DPI in BRIDGE_EXPECTED_DPI, to check that it took effect.
# A copy shares the prepared prefix's program files (the DLLs and programs of Wine's system
# folder, which Wine never writes) by hard links and copies everything else, so it takes a few
# hundredths of a second; it goes, with its Wine server and its programs, when the command ends.
# The X server is large enough for Form1 at 200 %.
#
# --prepare makes PREPARED if needed and, when given, SHARED anew as a copy of it: the prefix in
# which the tests that need no display run together.
#
# Exits with the command's status; 1 when the prefix or the X server cannot be made.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/common.sh
source "$here/../../scripts/common.sh"

[ $# -ge 2 ] || { echo "usage: $0 PREPARED [--display] [--dpi DPI] command [arguments...] | PREPARED --prepare [SHARED]" >&2; exit 2; }
prepared=$1
shift
display=false
dpi=""
prepare_only=false
while [ $# -gt 0 ]; do
  case $1 in
    --display) display=true; shift ;;
    --dpi) dpi=$2; shift 2 ;;
    --prepare) prepare_only=true; shift; break ;;
    *) break ;;
  esac
done

export WINEDEBUG=-all
# No Mono or Gecko install prompts: nothing here needs them. No menu builder: nothing lands in
# the host's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The date of Wine's wine.inf, which Wine compares with a prefix's .update-timestamp to decide
# that the prefix must be updated (empty when this Wine keeps it elsewhere).
wine_inf_date() {
  local inf
  inf=$(dirname "$(command -v wine)")/../share/wine/wine.inf
  [ ! -f "$inf" ] || stat -c %Y "$inf"
}

ready() { # ready PREFIX: made to its end, by this Wine
  [ -f "$1/.bridge-ready" ] || return 1
  local date
  date=$(wine_inf_date)
  [ -z "$date" ] || [ "$(tr -d '\r\n' <"$1/.update-timestamp" 2>/dev/null)" = "$date" ]
}

# copy_prefix FROM TO: TO anew, the program files hard links to FROM's, the rest copies.
copy_prefix() {
  rm -rf "$2"
  if cp -al "$1" "$2" 2>/dev/null; then
    (cd "$1" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' \
      -o -iname '*.ocx' -o -iname '*.acm' -o -iname '*.cpl' -o -iname '*.tlb' -o -iname '*.ax' -o -iname '*.vxd' \
      -o -iname '*.nls' \) -print0 | xargs -0 -r cp -a --remove-destination --parents -t "$2")
  else
    rm -rf "$2" && cp -a "$1" "$2"
  fi
}

# stop_wine PREFIX: its Wine server and programs ended, its registry on disk. A program that
# was starting as the server went (a service of Wine's, say) would start a server of its own:
# whatever still runs in PREFIX after the server has gone is ended too.
stop_wine() {
  WINEPREFIX=$1 wineserver --kill >/dev/null 2>&1
  WINEPREFIX=$1 wineserver --wait >/dev/null 2>&1
  local environ pid left=()
  while IFS= read -r environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = $$ ] || left+=("$pid")
  done < <(grep -lzxF "WINEPREFIX=$1" /proc/[0-9]*/environ 2>/dev/null)
  if [ ${#left[@]} -gt 0 ]; then
    kill -KILL "${left[@]}" 2>/dev/null
    WINEPREFIX=$1 wineserver --kill >/dev/null 2>&1
    WINEPREFIX=$1 wineserver --wait >/dev/null 2>&1
  fi
  return 0
}

# The prepared prefixes are made under an exclusive lock on PREFIX.lock and copied under a
# shared one, so none is made again while it is copied; Wine's programs get neither lock.

# make_prepared: PREPARED booted. Its programs end by themselves, as they do once wineboot has
# done, and only then is it taken as made.
make_prepared() {
  stop_wine "$prepared"
  rm -rf "$prepared" "$prepared"-dpi*
  DISPLAY='' WINEPREFIX=$prepared wineboot --init >/dev/null 2>&1 8>&- 9>&-
  WINEPREFIX=$prepared wineserver --wait >/dev/null 2>&1
  touch "$prepared/.bridge-ready"
  ready "$prepared" && [ -f "$prepared/system.reg" ] && return 0
  rm -f "$prepared/.bridge-ready"
  echo "in-own-prefix.sh: wineboot made no prefix in $prepared" >&2
  return 1
}

# make_scaled AT DPI: AT, the prepared prefix scaled to DPI. Wine takes the DPI from the
# registry (LogPixels, in both places Windows has kept it) when a program starts.
make_scaled() {
  copy_prefix "$prepared" "$1" || return 1
  rm -f "$1/.bridge-ready"
  for key in 'HKCU\Control Panel\Desktop' \
             'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    DISPLAY='' WINEPREFIX=$1 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$2" /f >/dev/null 2>&1 8>&- 9>&- \
      || { echo "in-own-prefix.sh: could not set LogPixels under $key" >&2; stop_wine "$1"; return 1; }
  done
  WINEPREFIX=$1 wineserver --wait >/dev/null 2>&1
  touch "$1/.bridge-ready"
}

mkdir -p "$(dirname "$prepared")"
exec 9>"$prepared.lock"
flock -x 9
ready "$prepared" || make_prepared || exit 1
flock -s 9

if $prepare_only; then
  [ $# -ge 1 ] || exit 0
  stop_wine "$1"
  copy_prefix "$prepared" "$1" || exit 1
  exit 0
fi

from=$prepared
if [ -n "$dpi" ] && [ "$dpi" != 96 ]; then
  from=$prepared-dpi$dpi
  exec 8>"$from.lock"
  flock -x 8
  ready "$from" || make_scaled "$from" "$dpi" || exit 1
  flock -s 8
fi

runs=$(dirname "$prepared")/runs # beside it: on its file system, for the hard links
mkdir -p "$runs"
run=$(mktemp -d "$runs/run.XXXXXX")
xvfb_pid=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  stop_wine "$run/prefix"
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
copy_prefix "$from" "$run/prefix" || exit 1
exec 8>&- 9>&-
export WINEPREFIX=$run/prefix
! $display || start_xvfb 2560x1600

status=0
if [ -n "$dpi" ]; then
  BRIDGE_EXPECTED_DPI=$dpi "$@" || status=$?
else
  "$@" || status=$?
fi
exit $status
