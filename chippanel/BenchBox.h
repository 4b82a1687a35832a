#pragma once

// What every box of the bench panel shares: a titled group box that calls the bench from its
// controls and shows one BenchLook at a time; and the small pieces the boxes are made of.
//
// Texts never cut and never make the layout jump: a value that changes either takes the width
// of its longest form from the start (valueLabel) or is elided to the room it has, the whole
// text in its tooltip (ElidedText). Controls with a value of their own (drop-downs, sliders,
// number boxes) take the keyboard focus by click or Tab only, and take the mouse wheel only when
// the wheel's gesture began over them while they had the focus: otherwise the wheel scrolls the
// panel (takeWheelOnlyWithFocus), also when the panel scrolls a control with the focus under
// the pointer.

#include <QGroupBox>
#include <QString>
#include <QStringList>

class ChipBench;
class QLabel;
struct BenchLook;

class BenchBox : public QGroupBox
{
    Q_OBJECT

public:
    BenchBox(const QString& title, const QString& name, ChipBench& bench, QWidget* parent = nullptr);

    // Shows what the bench looks like; called with every refresh of the panel.
    virtual void showLook(const BenchLook& look) = 0;

protected:
    ChipBench& bench_;
};

// A text that a refresh sets, elided to the room it has, the whole text then in its tooltip.
class ElidedText : public QWidget
{
    Q_OBJECT

public:
    // `typical` is the text whose width it asks for, `least` the narrowest it may become.
    ElidedText(const QString& name, const QString& typical, const QString& least = QStringLiteral("MMMMMMMM"),
               QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();

    QString text_;
    int typicalWidth_ = 0;
    int leastWidth_ = 0;
};

namespace benchbox {

// A label whose text a refresh sets, as wide as the widest of `forms` (all the texts it can
// show, or the longest of them); its name is how the tests find it.
QLabel* valueLabel(const QString& name, const QStringList& forms = {});
// Makes the label at least as wide as the widest of `forms`.
void reserveWidth(QLabel* label, const QStringList& forms);
// Sets the text only when it differs, so an unchanged value costs no layout.
void setText(QLabel* label, const QString& text);
QLabel* heading(const QString& text);

template <class Widget> Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The control takes the focus by click or Tab, and the mouse wheel only for a gesture that began
// over it while it had the focus; otherwise the wheel goes on to the panel, which scrolls. A
// gesture is a run of wheel events less than 300 ms apart, with the focus unchanged (or what a
// touchpad marks as one).
void takeWheelOnlyWithFocus(QWidget* control);
// Names the box's drop-downs, sliders, number boxes, lists and tables for assistive technology
// by what stands beside them: their row's caption and column ("ADC2 source", "ADC2 volts",
// "GP0 from outside"), their form row's label ("Function"), or the caption before them.
void nameControls(QWidget* box);

// The viewport of the scroll area the controls stand in: a gesture begun over it stays its own.
void watchWheelGestures(QWidget* viewport);

QString pinName(std::size_t pin);

} // namespace benchbox
