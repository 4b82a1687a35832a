#pragma once

// One use of a control of the bench (ChipBench.h) as data: what the bench tells its control
// listener after each use, so that a session can be written down, and what ChipBench::use makes
// happen again, so that it can be replayed.

#include "DeviceState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace control {

struct Plug
{
    bool plugged = true;
    friend bool operator==(const Plug&, const Plug&) = default;
};
struct AdcInput
{
    std::size_t channel = 0; // 0 = ADC1
    device::AdcInput input;
    friend bool operator==(const AdcInput&, const AdcInput&) = default;
};
struct DrivePin
{
    std::size_t pin = 0;
    device::Drive drive = device::Drive::Signal;
    friend bool operator==(const DrivePin&, const DrivePin&) = default;
};
struct InterruptEdge
{
    bool rising = true;
    friend bool operator==(const InterruptEdge&, const InterruptEdge&) = default;
};
struct EepromByte
{
    uint8_t index = 0;
    uint8_t value = 0;
    friend bool operator==(const EepromByte&, const EepromByte&) = default;
};
struct PlanFault
{
    std::string function; // as BridgeLibrary names it
    int32_t code = 0;
    int32_t times = 0;
    friend bool operator==(const PlanFault&, const PlanFault&) = default;
};
struct ClearFaults
{
    friend bool operator==(const ClearFaults&, const ClearFaults&) = default;
};
struct UnresponsiveAddress
{
    std::optional<int32_t> address;
    friend bool operator==(const UnresponsiveAddress&, const UnresponsiveAddress&) = default;
};
struct RealBusTime
{
    bool on = false;
    friend bool operator==(const RealBusTime&, const RealBusTime&) = default;
};
struct FactorySettings
{
    friend bool operator==(const FactorySettings&, const FactorySettings&) = default;
};

} // namespace control

using BenchControl = std::variant<control::Plug, control::AdcInput, control::DrivePin, control::InterruptEdge,
                                  control::EepromByte, control::PlanFault, control::ClearFaults,
                                  control::UnresponsiveAddress, control::RealBusTime, control::FactorySettings>;
