#pragma once

// An in-process model of the MCP2221 that stands in for the vendor DLL on every machine: a
// chip with settings that read back what was set, pins, an ADC and an I2C bus. What each
// function does, what "which" selects, its defaults and its error codes: simulator/README.md.

#include "AnalogSettings.h"
#include "DeviceState.h"
#include "I2cBus.h"
#include "PinSettings.h"
#include "wrapper/BridgeFunctions.h"

#include <array>
#include <cstdint>
#include <utility>

// Result codes of the simulated chip. Success is 0 (or the value read); failures are negative.
namespace simulated {
inline constexpr int32_t kInvalidArgument = -2;  // a value, selector or pin the chip cannot take
inline constexpr int32_t kWrongPinFunction = -3; // the pin is not designated for this function
inline constexpr int32_t kWriteRefused = -4;     // a setting could not be stored
inline constexpr int32_t kNoAcknowledge = -5;    // no I2C target answered at the address
inline constexpr int32_t kNoDevice = -6;         // no chip on the cable: unplugged on the bench (ChipBench.h)
inline constexpr int32_t kNotSimulated = -99;    // a function this model does not offer
} // namespace simulated

class SimulatedChip : public BridgeLibrary
{
public:
    SimulatedChip() = default;
    // A chip whose pins see the signals at the times `clock` answers (DeviceState.h).
    explicit SimulatedChip(device::Clock clock) { device_.clock = std::move(clock); }

#define SIMULATED_CHIP_DECLARE(name, arity, types) int32_t name(BRIDGE_PARAMS(arity, types)) override;
    BRIDGE_LIBRARY_FUNCTIONS(SIMULATED_CHIP_DECLARE)
#undef SIMULATED_CHIP_DECLARE

private:
    // The bench looks at and sets what a person at the bench sees and does (ChipBench.h).
    friend class ChipBench;

    // Each group of functions is defined in its own source file and keeps its state here.

    // Connection (SimulatedChip.cpp): whether DllInit has started the library.
    bool started_ = false;

    // USB settings (SimUsb.cpp); the strings and versions are fixed, see SimUsb.cpp.
    int32_t usbVid_ = 0x04D8;
    int32_t usbPid_ = 0x00DD;
    int32_t usbPowerSource_ = 0; // 0 bus-powered, 1 self-powered
    uint8_t usbRemoteWakeup_ = 0;
    int32_t usbCurrentMilliamperes_ = 100;
    uint8_t serialNumberEnumeration_ = 0;

    // Interrupt pin, clock output, GP pin configuration (SimPins.cpp), in power-up and
    // current settings (PinSettings.h)
    PinSettings pins_;

    // Analog references, DAC value, initial pin values (SimAnalog.cpp)
    AnalogSettings analog_;

    // Reset, ADC readings, interrupt state, GPIO values (SimDevice.cpp): the signals on the
    // pins as functions of the time since start, and the interrupt state (DeviceState.h)
    DeviceState device_;
    using AdcReadings = std::array<uint16_t, device::kAdcChannelCount>;
    // What the ADC channels read at a time, under the current settings.
    AdcReadings adcReadings(device::Elapsed now) const;

    // I2C bus (SimI2c.cpp): an EEPROM at $50 and a read-only counter at $48 (I2cBus.h)
    i2c::I2cBus i2cBus_;
};
