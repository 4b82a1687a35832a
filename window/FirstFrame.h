#pragma once

// Runs a step once a window's first frame is on the screen: queued when the window is first
// exposed, so that it runs after the handling of that expose, which paints the frame.

#include <functional>

class QObject;
class QWindow;

// `step` runs once, on `context`'s thread, unless `context` is gone by then.
void afterFirstFrame(QWindow& window, QObject& context, std::function<void()> step);
