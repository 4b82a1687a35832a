#!/usr/bin/env bash
# Builds the program on the simulated chip and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset qt6 >/dev/null
cmake --build --preset qt6 --target Project1

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  cat >&2 <<'MSG'
Project1 is built (build/qt6/app/mcp2221-tester), but there is no display to show its window on:
neither DISPLAY nor WAYLAND_DISPLAY is set. Run this command from a desktop session, or under
a virtual display: xvfb-run -s "-screen 0 1280x800x24" scripts/run.sh
MSG
  exit 1
fi
exec build/qt6/app/mcp2221-tester
