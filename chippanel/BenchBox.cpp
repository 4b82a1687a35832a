#include "BenchBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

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

// A turn of the wheel is one gesture while its events follow each other closely and the focus
// stays where it was; a touchpad says where its gestures begin.
constexpr quint64 kGestureGapMs = 300;

// The gesture the wheel is in, shared by every control of the panel and its scroll area: who
// took it (a control that had the focus where the gesture began, or none: the panel scrolls),
// and what the focus was then.
struct WheelGesture
{
    QPointer<QWidget> owner;
    QPointer<QWidget> focusAtStart;
    quint64 lastTimestamp = 0;
    bool started = false;

    // Takes note of a wheel event over `over` (a guarded control, or nullptr over the panel
    // itself); true when `over` is the control that takes it.
    bool take(const QWheelEvent* event, QWidget* over)
    {
        const quint64 now = event->timestamp();
        const bool gap = now != 0 && lastTimestamp != 0 && now > lastTimestamp + kGestureGapMs;
        if (!started || event->phase() == Qt::ScrollBegin || gap || focusAtStart != QApplication::focusWidget()) {
            started = true;
            owner = over && over->hasFocus() ? over : nullptr;
            focusAtStart = QApplication::focusWidget();
        }
        if (now != 0)
            lastTimestamp = now;
        return over && owner == over;
    }
};

WheelGesture& wheelGesture()
{
    static WheelGesture gesture;
    return gesture;
}

// Hands the wheel from a control to the scroll area the control stands in, unless the wheel's
// gesture began over the control while it had the focus.
class WheelGuard final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (wheelGesture().take(static_cast<QWheelEvent*>(event), control))
            return false;
        for (QWidget* above = control->parentWidget(); above; above = above->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
                QCoreApplication::sendEvent(area->verticalScrollBar(), event);
                return true;
            }
        event->ignore();
        return true;
    }
};

// Sees the wheel events that reach the panel's scroll area past every control, so that a
// gesture begun there stays the panel's.
class WheelWatch final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            wheelGesture().take(static_cast<QWheelEvent*>(event), nullptr);
        return false;
    }
};

// "Adc2Volts" -> "volts", "PlannedFaults" -> "planned faults": the words of a control's name.
QString wordsOf(const QString& objectName, bool lastOnly)
{
    QStringList words;
    QString word;
    for (const QChar c : objectName) {
        if (c.isUpper() && !word.isEmpty() && !word.back().isUpper()) {
            words << word;
            word.clear();
        }
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    if (lastOnly && !words.isEmpty())
        words = QStringList{words.back()};
    return words.join(QLatin1Char(' ')).toLower();
}

QString captionOf(QLayoutItem* item)
{
    const QWidget* widget = item ? item->widget() : nullptr;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().trimmed();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().trimmed();
    return {};
}

bool holds(QLayoutItem* item, const QWidget* widget)
{
    if (!item)
        return false;
    if (item->widget() == widget)
        return true;
    if (const QLayout* inner = item->layout())
        for (int i = 0; i < inner->count(); ++i)
            if (holds(inner->itemAt(i), widget))
                return true;
    return false;
}

// What a sighted user reads beside the control in `layout`: in a grid, its row's caption and
// its column's heading, or else the kind of control; in a form, its row's label; in a row of
// controls, the caption just before it and the kind of control. Empty when `layout` does not hold it.
QString captionIn(const QLayout* layout, const QWidget* control)
{
    if (const auto* form = qobject_cast<const QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            if (holds(form->itemAt(row, QFormLayout::FieldRole), control)) {
                QString label = captionOf(form->itemAt(row, QFormLayout::LabelRole));
                if (label.endsWith(QLatin1Char(':')))
                    label.chop(1);
                return label;
            }
        return {};
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() != control) {
            if (item->layout() && holds(item, control))
                return captionIn(item->layout(), control);
            continue;
        }
        const QString kind = wordsOf(control->objectName(), true);
        if (const auto* grid = qobject_cast<const QGridLayout*>(layout)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            QLayoutItem* rowItem = grid->itemAtPosition(row, 0);
            const QString rowCaption = captionOf(rowItem);
            // Qt on Linux names a drop-down by its current choice and reads its label from the
            // label it belongs to (its buddy), so the row's caption becomes that label.
            if (auto* label = qobject_cast<QLabel*>(rowItem ? rowItem->widget() : nullptr);
                label && !label->buddy() && qobject_cast<const QComboBox*>(control))
                label->setBuddy(const_cast<QWidget*>(control));
            const QString heading = row > 0 ? captionOf(grid->itemAtPosition(0, column)) : QString();
            return rowCaption + QLatin1Char(' ') + (heading.isEmpty() ? kind : heading.toLower());
        }
        const QString caption = i > 0 ? captionOf(layout->itemAt(i - 1)) : QString();
        return caption.isEmpty() ? QString() : caption + QStringLiteral(", ") + kind;
    }
    return {};
}

// A value a person can select with the mouse and copy. A label that can be selected lays out
// and draws its text as a text document, several times the cost of a plain label, and the
// panel has some fifty of them, all in its first frame. So each is a plain label until the first
// press on it, which makes it selectable just before the press is handled: that press then
// starts the selection, or opens the menu to copy it, as on any selectable label.
class SelectableLabel final : public QLabel
{
protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (textInteractionFlags() != Qt::TextSelectableByMouse)
            setTextInteractionFlags(Qt::TextSelectableByMouse);
        QLabel::mousePressEvent(event);
    }
};

} // namespace

namespace benchbox {

void nameControls(QWidget* box)
{
    for (QWidget* control : box->findChildren<QWidget*>()) {
        if (!control->accessibleName().isEmpty() ||
            !(qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
              qobject_cast<QAbstractSlider*>(control) || qobject_cast<QAbstractItemView*>(control)))
            continue;
        QString name = box->layout() ? captionIn(box->layout(), control).trimmed() : QString();
        if (name.isEmpty())
            name = wordsOf(control->objectName(), false);
        if (!name.isEmpty())
            control->setAccessibleName(name.at(0).toUpper() + name.mid(1));
    }
}

QLabel* valueLabel(const QString& name, const QStringList& forms)
{
    auto* label = new SelectableLabel;
    label->setObjectName(name);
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

void watchWheelGestures(QWidget* viewport)
{
    viewport->installEventFilter(new WheelWatch(viewport));
}

QString pinName(std::size_t pin)
{
    return QStringLiteral("GP%1").arg(pin);
}

} // namespace benchbox
