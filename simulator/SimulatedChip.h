#pragma once

// An in-process model of the MCP2221 that stands in for the vendor DLL on every machine: a
// chip with settings that read back what was set, pins, an ADC and an I2C bus. What each
// function does, what "which" selects, its defaults and its error codes: simulator/README.md.

#include "wrapper/BridgeFunctions.h"

#include <cstdint>

// Result codes of the simulated chip. Success is 0 (or the value read); failures are negative.
namespace simulated {
inline constexpr int32_t kInvalidArgument = -2; // a value, selector or pin the chip cannot take
inline constexpr int32_t kWrongPinFunction = -3; // the pin is not designated for this function
inline constexpr int32_t kWriteRefused = -4;     // a setting could not be stored
inline constexpr int32_t kNoAcknowledge = -5;    // no I2C target answered at the address
inline constexpr int32_t kNotSimulated = -99;    // a function this model does not offer
} // namespace simulated

class SimulatedChip : public BridgeLibrary
{
public:
    SimulatedChip() = default;

#define SIMULATED_CHIP_DECLARE(name, arity, types) int32_t name(BRIDGE_PARAMS(arity, types)) override;
    BRIDGE_LIBRARY_FUNCTIONS(SIMULATED_CHIP_DECLARE)
#undef SIMULATED_CHIP_DECLARE

private:
    // Each group of functions is defined in its own source file and keeps its state here.

    // USB settings (SimUsb.cpp)

    // Interrupt pin, clock output, GP pin configuration (SimPins.cpp)

    // Analog references, DAC value, initial pin values (SimAnalog.cpp)

    // Reset, ADC readings, interrupt state, GPIO values (SimDevice.cpp)

    // I2C bus (SimI2c.cpp)
};
