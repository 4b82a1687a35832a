#include "SimulatedChip.h"

#include <algorithm>
#include <utility>

// From outside the chip: its power, the signals the world puts on its pins, the targets on its
// bus and the settings it left the factory with. A bench uses these beside the library's calls.

void SimulatedChip::setBusSupply(bool present)
{
    const bool hadPower = powered_;
    powered_ = present || (hadPower && usb_.selfPowered());
    if (powered_ && !hadPower)
        ResetDevice(); // starting up takes the power-up settings, as a reset does
}

void SimulatedChip::setAdcInput(std::size_t channel, device::AdcInput input)
{
    input.millivolts = std::clamp(input.millivolts, 0, device::kVddMillivolts);
    device_.outside.adcInputs.at(channel) = input;
}

void SimulatedChip::drivePin(std::size_t pin, device::Drive drive)
{
    const device::Elapsed now = catchInterruptEdges();
    device::OutsideSignals& outside = device_.outside;
    const uint8_t before = outside.level(pin, now);
    outside.drives.at(pin) = drive;
    const uint8_t after = outside.level(pin, now);
    if (pin == device::kInterruptPin && after != before)
        device_.edgeOnInterruptPin(pins_.current, after == mcp2221::kHigh);
}

void SimulatedChip::makeInterruptEdge(bool rising)
{
    catchInterruptEdges();
    device_.outside.drives[device::kInterruptPin] = rising ? device::Drive::High : device::Drive::Low;
    device_.edgeOnInterruptPin(pins_.current, rising);
}

void SimulatedChip::setEepromByte(uint8_t index, uint8_t value)
{
    i2cBus_.eeprom().setCell(index, value);
}

void SimulatedChip::setUnresponsiveAddress(std::optional<int32_t> address)
{
    i2cBus_.setUnresponsive(address);
}

void SimulatedChip::setBusWait(i2c::BusWait wait)
{
    i2cBus_.setBusWait(std::move(wait));
}

void SimulatedChip::restoreFactorySettings()
{
    // The settings' own defaults are the factory's.
    usb_ = UsbIdentity{};
    pins_.powerUp = PinSet{};
    analog_.powerUp = AnalogSet{};
    analog_.initialPinValues = AnalogSettings{}.initialPinValues;
}
