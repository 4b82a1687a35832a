#pragma once

// What the simulator tests share: the bus's targets, the four-pin arrays, and the GP pin configuration of one set
// written and read back on the chip itself.

#include "simulator/SimulatedChip.h"

#include <array>
#include <cstdint>
#include <string>

// The simulated bus's targets, the EEPROM at $50 and the read-only counter at $48, and the
// speed the tests drive the bus at.
constexpr int32_t kSpeed = 100000;
constexpr uint8_t kEeprom = 0x50;
constexpr uint8_t kCounter = 0x48;

using Bytes4 = std::array<uint8_t, 4>;
using Texts4 = std::array<std::string, 4>;

// One set's GP pin configuration as the chip reports it, with the result of the read.
struct Configuration
{
    int32_t result = 0;
    Bytes4 designations{}, directions{}, latches{};
    friend bool operator==(const Configuration&, const Configuration&) = default;
};

// The configuration of the set `which` selects, read through GetGpPinConfiguration.
inline Configuration configuration(SimulatedChip& chip, int32_t which)
{
    Configuration c;
    c.result = chip.GetGpPinConfiguration(which, c.designations.data(), c.directions.data(), c.latches.data());
    return c;
}

// Writes the configuration of the set `which` selects; the chip's result.
inline int32_t setConfiguration(SimulatedChip& chip, uint8_t which, const Bytes4& designations,
                                const Bytes4& directions, const Bytes4& latches)
{
    return chip.SetGpPinConfiguration(which, designations.data(), directions.data(), latches.data());
}
