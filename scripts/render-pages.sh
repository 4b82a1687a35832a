#!/usr/bin/env bash
# Renders every page of the window to docs/pages/*.png, and the main window with the simulated
# chip's bench panel beside it to docs/bench/panel-beside-form1.png, and the call log to
# docs/calllog/call-log.png, on the offscreen platform
# (no display needed), over the simulated chip.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset qt6 >/dev/null
cmake --build --preset qt6 --target RenderPages RenderBench RenderCallLog
QT_QPA_PLATFORM=offscreen build/qt6/tools/RenderPages docs/pages
mkdir -p docs/bench
QT_QPA_PLATFORM=offscreen build/qt6/tools/RenderBench docs/bench/panel-beside-form1.png
mkdir -p docs/calllog
QT_QPA_PLATFORM=offscreen build/qt6/tools/RenderCallLog docs/calllog/call-log.png
