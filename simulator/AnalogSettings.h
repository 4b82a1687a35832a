#pragma once

// The simulated chip's analog settings and power-up pin values.
//
// The DAC reference, the DAC value and the ADC reference exist twice, as on the chip: the
// power-up settings (flash, selector 0), which a reset copies into the current settings, and
// the current settings (SRAM, selector 1), which are in effect now. The getters read the
// current settings. The five initial pin values are power-up settings only.

#include "PowerUpAndCurrent.h"
#include "wrapper/ChipFacts.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace analog {

// The reference codes of the DAC and the ADC are the chip's (wrapper/ChipFacts.h).
inline constexpr int32_t kMaxReferenceCode = mcp2221::kReference4096mV;

inline constexpr int32_t kMaxDacValue = 31; // the DAC has 5 bits

// The full-scale voltage of a reference code in millivolts, given the supply voltage;
// -1 for a code that names no reference.
constexpr int32_t referenceMillivolts(int32_t code, int32_t vddMillivolts)
{
    // By code: Vdd, then the three fixed references.
    constexpr std::array<int32_t, 4> kFixedMillivolts{0, 1024, 2048, 4096};
    if (code < mcp2221::kReferenceVdd || code > kMaxReferenceCode)
        return -1;
    return code == mcp2221::kReferenceVdd ? vddMillivolts : kFixedMillivolts[static_cast<std::size_t>(code)];
}

// The pin functions whose level at power-up is a setting of its own.
enum class InitialPin : std::size_t
{
    LedUartTx,
    LedUartRx,
    LedI2c,
    Sspnd,
    Usbcfg,
};
inline constexpr std::size_t kInitialPinCount = 5;

// An initial pin value is a logic level: 0 low, 1 high.
inline constexpr int32_t kMaxInitialPinValue = 1;

} // namespace analog

// One set of the settings that exist in flash and in SRAM.
struct AnalogSet
{
    int32_t dacReference = mcp2221::kReferenceVdd;
    int32_t dacValue = 0;
    int32_t adcReference = mcp2221::kReferenceVdd;

    friend bool operator==(const AnalogSet&, const AnalogSet&) = default;
};

struct AnalogSettings : PowerUpAndCurrent<AnalogSet>
{
    // Low at power-up, by InitialPin; power-up settings only, so a reset leaves them as they are.
    std::array<int32_t, analog::kInitialPinCount> initialPinValues{};

    int32_t& initialPinValue(analog::InitialPin pin) { return initialPinValues[static_cast<std::size_t>(pin)]; }
};
