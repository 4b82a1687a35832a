/*
 * Paints one round lamp in the colour of its state. setState only stores the state and asks for a
 * repaint; paintEvent does the drawing later.
 */
#include "LevelLamp.h"

#include <QPainter>

namespace {

QColor colourOf(LevelLamp::State state)
{
    switch (state) {
    case LevelLamp::State::Lit:
        return QColor(0x20, 0xC0, 0x20);
    case LevelLamp::State::Analog:
        return QColor(0xF0, 0xA0, 0x00);
    case LevelLamp::State::Clock:
        return QColor(0x30, 0x70, 0xE0);
    case LevelLamp::State::Warning:
        return QColor(0xE0, 0x20, 0x20);
    // Dark has no case of its own and gets its grey here.
    default:
        return QColor(0x40, 0x40, 0x40);
    }
}

} // namespace

LevelLamp::LevelLamp(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LevelLamp::setState(State state)
{
    // A refresh with an unchanged state costs no repaint.
    if (state == state_)
        return;
    state_ = state;
    update();
}

QSize LevelLamp::sizeHint() const
{
    const int side = fontMetrics().height();
    return {side, side};
}

void LevelLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colourOf(state_);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    // Three pixels stay free for the outline: 16 by 20 gives a circle of 13, placed at 1.5 and
    // 3.5.
    const int side = std::min(width(), height()) - 3;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}
