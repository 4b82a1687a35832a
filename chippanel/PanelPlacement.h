#pragma once

// Where the bench panel goes at start, so that it never covers the main window: beside it where
// the screen has room (both columns if they fit, else one), else below it, else behind it at the
// screen's edge, the main window then in front. All rectangles are frames (title bar and border
// included) on the screen's available area (without task bars and docks).

#include <QRect>
#include <QSize>

struct PanelSizes
{
    QSize twoColumns; // everything in two columns side by side
    QSize oneColumn;  // everything in one column
    int leastHeight;  // the least height worth placing it in; lower, it scrolls too much
};

struct PanelPlace
{
    QRect frame;
    bool behind = false; // it overlaps the main window, which must stay in front
};

// Pure: the same area, main window and sizes give the same place. `gap` stands between the two
// windows.
PanelPlace placePanel(const QRect& area, const QRect& mainWindow, const PanelSizes& sizes, int gap = 8);
