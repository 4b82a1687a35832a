#include "SimulatedChip.h"

#include <algorithm>

// Reset, ADC readings, interrupt state and GPIO values (DeviceState.h). All of them work on the
// current settings of the pins and the analog part; a reset copies the power-up settings over
// them. Each call first lets the interrupt pin catch the edges since the previous call.

namespace {

bool isGpio(const PinSettings::Set& current, std::size_t pin)
{
    return current.designations[pin] == mcp2221::kGpioDesignation;
}

} // namespace

device::Elapsed SimulatedChip::catchInterruptEdges()
{
    const device::Elapsed now = device_.elapsed();
    device_.watchInterruptPin(pins_.current, now);
    return now;
}

bool SimulatedChip::interruptPending(device::Elapsed now) const
{
    return device_.pendingAt(pins_.current, now);
}

int32_t SimulatedChip::ResetDevice()
{
    // The USB settings live in flash only and stay as they are; so does the I2C bus, which is
    // outside the chip. The interrupt state starts afresh.
    catchInterruptEdges();
    pins_.restorePowerUp();
    analog_.restorePowerUp();
    device_.clearInterrupt();
    return 0;
}

int32_t SimulatedChip::ClearInterruptPinState()
{
    // 1 when an interrupt was pending, 0 when there was none: both mean done.
    catchInterruptEdges();
    return device_.clearInterrupt() ? 1 : 0;
}

SimulatedChip::AdcReadings SimulatedChip::adcReadings(device::Elapsed now) const
{
    // The setter takes only codes that name a reference, so the full scale is always known.
    const int32_t reference = analog::referenceMillivolts(analog_.current.adcReference, device::kVddMillivolts);
    AdcReadings readings{};
    for (std::size_t channel = 0; channel < mcp2221::kAdcChannelCount; ++channel) {
        const std::size_t pin = device::kAdcPins[channel];
        // A channel whose pin serves another function reads 0.
        if (pins_.current.designations[pin] == mcp2221::kAdcDesignation)
            readings[channel] = device::adcReading(device_.outside.adcMillivolts(channel, now), reference);
    }
    return readings;
}

int32_t SimulatedChip::GetAdcData(uint16_t* values)
{
    const device::Elapsed now = catchInterruptEdges();
    if (values == nullptr)
        return simulated::kInvalidArgument;
    const AdcReadings readings = adcReadings(now);
    std::copy(readings.begin(), readings.end(), values);
    return 0;
}

int32_t SimulatedChip::ReadGpioPinValue(int32_t pin)
{
    const device::Elapsed now = catchInterruptEdges();
    if (!pins::isPin(pin))
        return simulated::kInvalidArgument;
    const auto index = static_cast<std::size_t>(pin);
    if (!isGpio(pins_.current, index))
        return simulated::kWrongPinFunction;
    // An output reads back its latch, an input the level from outside.
    if (pins_.current.directions[index] == mcp2221::kOutput)
        return pins_.current.latches[index];
    return device_.outside.level(index, now);
}

int32_t SimulatedChip::WriteGpioPinValue(int32_t pin, int32_t value)
{
    catchInterruptEdges();
    if (!pins::isPin(pin) || (value != mcp2221::kLow && value != mcp2221::kHigh))
        return simulated::kInvalidArgument;
    const auto index = static_cast<std::size_t>(pin);
    // Only a GPIO output has a level to set; an input is driven from outside and is refused
    // without its latch changing.
    if (!isGpio(pins_.current, index) || pins_.current.directions[index] != mcp2221::kOutput)
        return simulated::kWrongPinFunction;
    pins_.current.latches[index] = static_cast<uint8_t>(value);
    return 0;
}
