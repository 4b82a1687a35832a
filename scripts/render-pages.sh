#!/usr/bin/env bash
# Renders every page of the window to docs/pages/*.png on the offscreen platform (no display
# needed), over the simulated chip.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset qt6 >/dev/null
cmake --build --preset qt6 --target RenderPages
QT_QPA_PLATFORM=offscreen build/qt6/tools/RenderPages docs/pages
