#pragma once

// "I2C bus": the targets on the bus, the last transfer, real bus time, a deaf address, and the
// EEPROM's bytes, shown and edited in a hex view.

#include "BenchBox.h"

class EepromView;
class QCheckBox;
class QSpinBox;

class BusBox final : public BenchBox
{
    Q_OBJECT

public:
    explicit BusBox(ChipBench& bench, QWidget* parent = nullptr);
    void showLook(const BenchLook& look) override;

private:
    void takeDeafAddress();

    QLabel *devices_ = nullptr, *eepromTitle_ = nullptr;
    ElidedText* lastTransfer_ = nullptr;
    QCheckBox *realBusTime_ = nullptr, *deaf_ = nullptr;
    QSpinBox* deafAddress_ = nullptr;
    EepromView* eeprom_ = nullptr;
};
