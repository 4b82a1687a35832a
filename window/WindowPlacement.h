#pragma once

// Where the main window goes when it is first shown: on the screen's available area (the
// screen without task bars and docks), frame included.

#include <QMargins>
#include <QRect>
#include <QSize>

// The frame's geometry for a client area of `client` inside `frame`, on `area`: centred when
// the whole window fits; otherwise at the area's top-left and no larger than the area, the
// client area then scrolling what no longer fits. Where only one side is cut, the other grows
// by `scrollBarExtent` as far as the area allows, so that the one scroll bar does not bring
// the other.
QRect startFrameGeometry(const QRect& area, const QSize& client, const QMargins& frame, int scrollBarExtent);
