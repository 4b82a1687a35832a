#pragma once

// "DAC and ADC": the references and the DAC value in effect and at power-up, the DAC's output
// and its pins, and each ADC channel's input: its built-in wave or a fixed voltage, set with a
// slider or a number, with what the ADC reads from it now.

#include "BenchBox.h"
#include "wrapper/ChipFacts.h"

#include <array>
#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QSlider;

class AnalogBox final : public BenchBox
{
    Q_OBJECT

public:
    explicit AnalogBox(ChipBench& bench, QWidget* parent = nullptr);
    void showLook(const BenchLook& look) override;

private:
    void holdAt(std::size_t channel, int32_t millivolts);

    QLabel *dacValue_ = nullptr, *dacValuePowerUp_ = nullptr, *dacReference_ = nullptr, *dacReferencePowerUp_ = nullptr,
           *adcReference_ = nullptr, *adcReferencePowerUp_ = nullptr, *dacOutput_ = nullptr;
    std::array<QComboBox*, mcp2221::kAdcChannelCount> source_{};
    std::array<QSlider*, mcp2221::kAdcChannelCount> slider_{};
    std::array<QDoubleSpinBox*, mcp2221::kAdcChannelCount> volts_{};
    std::array<QLabel*, mcp2221::kAdcChannelCount> reads_{};
};
