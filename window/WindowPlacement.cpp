/*
 * Compares the outer size, client plus frame, with the area, then either centres it or cuts it
 * down at the top-left.
 */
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
