# shellcheck shell=bash
# What the scripts share; sourced, not run.
#
# Exit status 77 means "skipped": this machine lacks a tool the step needs and it cannot be
# installed here (no apt, no root and no sudo, or the archive does not offer the package).
# Nothing else exits 77: a build, cpack, an install, a download or an X server that fails
# fails (exit status 1). Under CI=true nothing may skip: what would skip fails instead.

readonly skipped_status=77

# skip WHAT...: says that WHAT is skipped and exits 77 (under CI=true: says so and exits 1).
skip() {
  if [ "${CI:-}" = true ]; then
    echo "FAILED, as CI=true allows no skip: $*" >&2
    exit 1
  fi
  echo "SKIPPED $*" >&2
  exit "$skipped_status"
}

# fail WHAT...: says what failed and exits 1.
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# ran COMMAND...: runs COMMAND, a script that follows these exit statuses. Returns 0 when it
# passed and 77 when it skipped; when it failed, so does the caller.
ran() {
  local status=0
  "$@" || status=$?
  case $status in
    0 | "$skipped_status") return "$status" ;;
    *) fail "$* ended with exit status $status." ;;
  esac
}

# needs WHAT COMMAND...: runs COMMAND (as ran does); when it skipped, WHAT is skipped too.
needs() {
  local what=$1
  shift
  ran "$@" || skip "$what (see above)."
}

# start_xvfb [WIDTHxHEIGHT]: an X server (1280x1024 unless given) of this script's own on a free display, which the server chooses
# itself (-displayfd), so two runs never take the same one; BRIDGE_XVFB_DISPLAY=:N asks for N.
# Sets DISPLAY and xvfb_pid once the server accepts connections; fails when it does not start.
start_xvfb() {
  local screen=${1:-1280x1024} said
  said=$(mktemp)
  # shellcheck disable=SC2086 # the display, when asked for, is one word or none
  Xvfb ${BRIDGE_XVFB_DISPLAY:-} -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$said" >"$said.log" 2>&1 &
  xvfb_pid=$!
  local display=""
  for _ in $(seq 100); do
    display=$(head -n 1 "$said")
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    cat "$said.log" >&2
    rm -f "$said" "$said.log"
    kill "$xvfb_pid" 2>/dev/null || true
    fail "Xvfb did not start."
  fi
  rm -f "$said" "$said.log"
  export DISPLAY=:$display
}
