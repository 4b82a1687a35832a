#pragma once

// "Clock output and interrupt": the clock output's frequency and duty cycle and the interrupt
// detection, in effect (with the pin that carries each) and at power-up; whether an interrupt
// is pending, and buttons that make one edge on GP1.

#include "BenchBox.h"

class LevelLamp;

class ClockBox final : public BenchBox
{
    Q_OBJECT

public:
    explicit ClockBox(ChipBench& bench, QWidget* parent = nullptr);
    void showLook(const BenchLook& look) override;

private:
    QLabel *clock_ = nullptr, *clockPin_ = nullptr, *interruptMode_ = nullptr, *clockPowerUp_ = nullptr,
           *interruptPowerUp_ = nullptr, *pending_ = nullptr;
    LevelLamp* pendingLamp_ = nullptr;
};
