#include "PanelPlacement.h"

#include <algorithm>

namespace {

int clampedTop(int top, int height, const QRect& area)
{
    return std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - height));
}

} // namespace

PanelPlace placePanel(const QRect& area, const QRect& mainWindow, const PanelSizes& sizes, int gap)
{
    const int rightRoom = area.right() - mainWindow.right() - gap;
    const int leftRoom = mainWindow.left() - area.left() - gap;
    // Beside it, at its top, on the right if there is room, else on the left.
    for (const QSize& size : {sizes.twoColumns, sizes.oneColumn}) {
        const int height = std::min(size.height(), area.height());
        const int top = clampedTop(mainWindow.top(), height, area);
        if (rightRoom >= size.width())
            return {QRect(mainWindow.right() + 1 + gap, top, size.width(), height)};
        if (leftRoom >= size.width())
            return {QRect(mainWindow.left() - gap - size.width(), top, size.width(), height)};
    }
    // Below it, as wide as the area allows, scrolling what the room left there does not hold.
    const int roomBelow = area.bottom() - mainWindow.bottom() - gap;
    const QSize across = sizes.twoColumns.width() <= area.width() ? sizes.twoColumns : sizes.oneColumn;
    if (roomBelow >= std::min(sizes.leastHeight, across.height())) {
        const int width = std::min(across.width(), area.width());
        const int left = std::clamp(mainWindow.left(), area.left(), area.right() + 1 - width);
        return {QRect(left, mainWindow.bottom() + 1 + gap, width, std::min(across.height(), roomBelow))};
    }
    // Behind it, at the screen's edge on the side where more of it shows.
    const QSize size = sizes.oneColumn.boundedTo(area.size());
    const int left = rightRoom >= leftRoom ? area.right() + 1 - size.width() : area.left();
    const QRect frame(QPoint(left, area.top()), size);
    return {frame, frame.intersects(mainWindow)};
}
