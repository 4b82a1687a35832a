#pragma once

// Where the main window goes when it is first shown: on the screen's available area (the
// screen without task bars and docks), frame included.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// The frame's geometry for a client area of `client` inside `frame`, on `area`: centred when
// the whole window fits; otherwise at the area's top-left and no larger than the area, the
// client area then scrolling what no longer fits. Where only one side is cut, the other grows
// by `scrollBarExtent` as far as the area allows, so that the one scroll bar does not bring
// the other.
QRect startFrameGeometry(const QRect& area, const QSize& client, const QMargins& frame, int scrollBarExtent);

// The frame's geometry for a second window beside `mainWindow` on `area`, covering neither it
// nor `others` (frames of the windows already there): right of it, else left, else below, else
// above, each at the main window's edge or next to one of the others; as large as `size` where
// there is room, no smaller than `least`. Where no such place is free it goes at the area's
// edge on the side with the most room, covering as little of the main window as it can.
QRect besideFrameGeometry(const QRect& area, const QRect& mainWindow, const QSize& size, const QSize& least,
                          const QList<QRect>& others, int gap = 8);
