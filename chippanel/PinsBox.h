#pragma once

// "GP pins": each pin's settings in effect and at power-up, its level now with its lamp, what
// drives it from outside (a drop-down), and the initial pin values of the status outputs.

#include "BenchBox.h"
#include "wrapper/ChipFacts.h"

#include <array>

class LevelLamp;
class QComboBox;

class PinsBox final : public BenchBox
{
    Q_OBJECT

public:
    explicit PinsBox(ChipBench& bench, QWidget* parent = nullptr);
    void showLook(const BenchLook& look) override;

private:
    std::array<QLabel*, mcp2221::kPinCount> function_{}, powerUp_{}, level_{};
    std::array<LevelLamp*, mcp2221::kPinCount> lamp_{};
    std::array<QComboBox*, mcp2221::kPinCount> drive_{};
    QLabel* initialValues_ = nullptr;
};
