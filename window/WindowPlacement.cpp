#include "WindowPlacement.h"

#include <algorithm>

QRect startFrameGeometry(const QRect& area, const QSize& client, const QMargins& frame, int scrollBarExtent)
{
    const QSize outer = client.grownBy(frame);
    if (outer.width() <= area.width() && outer.height() <= area.height())
        return {area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2),
                outer};
    QSize size = outer.boundedTo(area.size());
    // Area 1000x800, outer 1200x600, extent 17: the result is 1000x617.
    if (outer.width() > area.width())
        size.setHeight(std::min(area.height(), size.height() + scrollBarExtent));
    if (outer.height() > area.height())
        size.setWidth(std::min(area.width(), size.width() + scrollBarExtent));
    return {area.topLeft(), size};
}

namespace {

bool coversAny(const QRect& frame, const QList<QRect>& others)
{
    return std::any_of(others.begin(), others.end(), [&](const QRect& other) { return frame.intersects(other); });
}

} // namespace

QRect besideFrameGeometry(const QRect& area, const QRect& mainWindow, const QSize& size, const QSize& least,
                          const QList<QRect>& others, int gap)
{
    // The others with the gap around them, which the new window keeps too.
    QList<QRect> taken{mainWindow};
    for (const QRect& other : others)
        taken << other.adjusted(-gap + 1, -gap + 1, gap - 1, gap - 1);
    // Where a window may begin along a side: at the main window's edge, after each of the others,
    // and at the area's edge.
    QList<int> tops{mainWindow.top(), area.top()}, lefts{mainWindow.left(), area.left()};
    for (const QRect& other : others) {
        tops << other.bottom() + 1 + gap;
        lefts << other.right() + 1 + gap;
    }
    const auto fits = [&](const QRect& frame) {
        return area.contains(frame) && frame.width() >= least.width() && frame.height() >= least.height() &&
               !coversAny(frame, taken);
    };
    // First as high (beside) or as wide (below) as it wants to be; then smaller, down to the least.
    for (const bool smaller : {false, true}) {
        // Right and left of it, as wide as the room beside.
        for (const bool right : {true, false}) {
            const int room = right ? area.right() - mainWindow.right() - gap : mainWindow.left() - gap - area.left();
            const int width = std::min(size.width(), room);
            const int left = right ? mainWindow.right() + 1 + gap : mainWindow.left() - gap - width;
            const int highest = std::min(size.height(), area.height());
            for (const int wanted : tops)
                for (int height = highest; height >= (smaller ? least.height() : highest);
                     height -= std::max(1, least.height() / 4)) {
                    const int top = std::clamp(wanted, area.top(), std::max(area.top(), area.bottom() + 1 - height));
                    if (const QRect frame(left, top, width, height); fits(frame))
                        return frame;
                }
        }
        // Below and above it, as high as the room there.
        for (const bool below : {true, false}) {
            const int room = below ? area.bottom() - mainWindow.bottom() - gap : mainWindow.top() - gap - area.top();
            const int height = std::min(size.height(), room);
            const int top = below ? mainWindow.bottom() + 1 + gap : mainWindow.top() - gap - height;
            const int widest = std::min(size.width(), area.width());
            for (const int wanted : lefts)
                for (int width = widest; width >= (smaller ? least.width() : widest);
                     width -= std::max(1, least.width() / 4)) {
                    const int left = std::clamp(wanted, area.left(), std::max(area.left(), area.right() + 1 - width));
                    if (const QRect frame(left, top, width, height); fits(frame))
                        return frame;
                }
        }
    }
    // Over it, at the edge where the most of the main window still shows.
    const QSize bounded = size.boundedTo(area.size());
    const int rightRoom = area.right() - mainWindow.right(), leftRoom = mainWindow.left() - area.left();
    const int left = rightRoom >= leftRoom ? area.right() + 1 - bounded.width() : area.left();
    return {QPoint(left, area.top()), bounded};
}
