#pragma once

// The simulated chip's pin settings: the function of each GP pin with its direction and output
// latch, the interrupt pin's mode and the clock output's divider and duty cycle.
//
// They exist twice, as on the chip: the power-up settings (flash, selector 0), which the chip
// starts with and a reset copies into the current settings, and the current settings (SRAM,
// selector 1), which are what the pins do now. Writing the current settings takes effect at
// once; writing the power-up settings changes only what the next reset restores.

#include "PowerUpAndCurrent.h"
#include "wrapper/ChipFacts.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The pins, their designation codes and directions are the chip's (wrapper/ChipFacts.h).
namespace pins {

constexpr bool isPin(int32_t pin)
{
    return pin >= 0 && pin < static_cast<int32_t>(mcp2221::kPinCount);
}

// Interrupt pin modes: 0 off, 1 rising edge, 2 falling edge, 3 both edges.
inline constexpr int32_t kInterruptOff = 0;
inline constexpr int32_t kMaxInterruptMode = 3;

// The clock output runs at 48 MHz divided by 2 to the power of the divider code (1: 24 MHz ...
// 7: 375 kHz); its duty cycle code counts quarters (0: 0 %, 1: 25 %, 2: 50 %, 3: 75 %).
inline constexpr int32_t kMinClockDivider = 1;
inline constexpr int32_t kMaxClockDivider = 7;
inline constexpr int32_t kMaxDutyCycle = 3;

} // namespace pins

// One set of pin settings, as held in flash and in SRAM. Index 0 of each array is GP0.
struct PinSet
{
    using Pins = std::array<uint8_t, mcp2221::kPinCount>;
    Pins designations{mcp2221::kGpioDesignation, mcp2221::kGpioDesignation, mcp2221::kGpioDesignation,
                      mcp2221::kGpioDesignation};
    Pins directions{mcp2221::kInput, mcp2221::kInput, mcp2221::kInput, mcp2221::kInput};
    Pins latches{mcp2221::kLow, mcp2221::kLow, mcp2221::kLow, mcp2221::kLow};
    int32_t interruptMode = pins::kInterruptOff;
    int32_t clockDivider = 2;   // 12 MHz
    int32_t clockDutyCycle = 2; // 50 %

    friend bool operator==(const PinSet&, const PinSet&) = default;
};

using PinSettings = PowerUpAndCurrent<PinSet>;
