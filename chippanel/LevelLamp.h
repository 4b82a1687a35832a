#pragma once

// A small round lamp that shows a pin's state at a glance: dark for low (or off), green for
// high, amber for an analog voltage, blue for the clock, red for a warning (unplugged, an
// interrupt pending).

#include <QWidget>

class LevelLamp : public QWidget
{
    Q_OBJECT

public:
    enum class State
    {
        Dark,
        Lit,
        Analog,
        Clock,
        Warning,
    };

    explicit LevelLamp(QWidget* parent = nullptr);

    State state() const { return state_; }
    void setState(State state);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    State state_ = State::Dark;
};
