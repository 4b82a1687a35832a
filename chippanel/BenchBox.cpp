/*
 * Holds what the panel's boxes share: their base constructor, a one-line text that shortens itself
 * to fit, and helpers for labels and controls. Widths are taken from sample texts when a widget is
 * made, not from the text of the moment, so the layout stays still while values change. Boxes
 * create their labels with valueLabel and refresh them through setText.
 */
#include "BenchBox.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

BenchBox::BenchBox(const QString& title, const QString& name, ChipBench& bench, QWidget* parent)
    : QGroupBox(title, parent), bench_(bench)
{
    setObjectName(name);
}

// The QWidget base is constructed first, so fontMetrics can already measure the two sample texts
// here.
ElidedText::ElidedText(const QString& name, const QString& typical, const QString& least, QWidget* parent)
    : QWidget(parent), typicalWidth_(fontMetrics().horizontalAdvance(typical)),
      leastWidth_(fontMetrics().horizontalAdvance(least))
{
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Asks for a repaint but no new layout, since the size hints do not depend on the text.
void ElidedText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateToolTip();
    update();
}

QSize ElidedText::sizeHint() const
{
    return {typicalWidth_, fontMetrics().height()};
}

QSize ElidedText::minimumSizeHint() const
{
    return {leastWidth_, fontMetrics().height()};
}

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text_, Qt::ElideRight, width()));
}

// A new width can change whether the text fits, and so whether it needs a tooltip.
void ElidedText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void ElidedText::updateToolTip()
{
    // The full text is offered only when it is cut off; an empty tooltip shows nothing.
    setToolTip(fontMetrics().horizontalAdvance(text_) > width() ? text_ : QString());
}

namespace {

// Hands the wheel from a control without the focus to the scroll area the control stands in.
class WheelGuard final : public QObject
{
public:
    using QObject::QObject;

    // Returning true keeps the event from the control, so scrolling past it cannot change its
    // value. The cast relies on the filter being installed on widgets only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (control->hasFocus())
            return false;
        for (QWidget* above = control->parentWidget(); above; above = above->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
                QCoreApplication::sendEvent(area->verticalScrollBar(), event);
                return true;
            }
        // With no scroll area above, the control still does not turn, and the ignored event is
        // left for its parents.
        event->ignore();
        return true;
    }
};

} // namespace

namespace benchbox {

QLabel* valueLabel(const QString& name, const QStringList& forms)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reserveWidth(label, forms);
    return label;
}

void reserveWidth(QLabel* label, const QStringList& forms)
{
    int width = 0;
    for (const QString& form : forms)
        width = std::max(width, label->fontMetrics().horizontalAdvance(form));
    // Only ever widens: after forms 120 pixels wide, a later call with 90 leaves 120, and an empty
    // list changes nothing.
    label->setMinimumWidth(std::max(width, label->minimumWidth()));
}

void setText(QLabel* label, const QString& text)
{
    // Skips equal texts, so frequent refreshes cause no needless label updates.
    if (label->text() != text)
        label->setText(text);
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void takeWheelOnlyWithFocus(QWidget* control)
{
    // StrongFocus takes focus by Tab or click but not by the wheel, which would otherwise get past
    // the guard. The guard is the control's child and is deleted with it.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

QString pinName(std::size_t pin)
{
    return QStringLiteral("GP%1").arg(pin);
}

} // namespace benchbox
