#include "WindowPlacement.h"

#include <algorithm>

QRect startFrameGeometry(const QRect& area, const QSize& client, const QMargins& frame)
{
    const QSize outer = client.grownBy(frame);
    if (outer.width() <= area.width() && outer.height() <= area.height())
        return {area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2),
                outer};
    return {area.topLeft(), outer.boundedTo(area.size())};
}
