#pragma once

// "USB link": the cable (plugged in or not, with the button that plugs or unplugs it), whether
// the library is started, the chip's USB identity, and "Factory settings".

#include "BenchBox.h"

class LevelLamp;
class QPushButton;

class LinkBox final : public BenchBox
{
    Q_OBJECT

public:
    explicit LinkBox(ChipBench& bench, QWidget* parent = nullptr);
    void showLook(const BenchLook& look) override;

signals:
    // The cable was plugged in or pulled out on the panel.
    void plugChanged();

private:
    LevelLamp* lamp_ = nullptr;
    QLabel* state_ = nullptr;
    QPushButton* plug_ = nullptr;
    QLabel *vidPid_ = nullptr, *power_ = nullptr, *wakeup_ = nullptr, *serialEnumeration_ = nullptr;
    QLabel *manufacturer_ = nullptr, *product_ = nullptr, *serialNumber_ = nullptr, *factorySerialNumber_ = nullptr,
           *versions_ = nullptr;
};
