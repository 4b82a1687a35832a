#include "SimulatedChip.h"

// Interrupt pin, clock output and GP pin configuration (PinSettings.h). Every function takes a
// selector: 0 the power-up settings, 1 the current settings. Getters read the set it names,
// setters write it. A selector, pin number or value the chip cannot take is refused with
// kInvalidArgument and changes nothing; a configuration is taken whole or not at all. The edges
// on the interrupt pin are caught before its configuration (designation, mode) may change, so
// that each counts under the configuration in effect when it came.

using simulated::isBit;

int32_t SimulatedChip::GetInterruptPinMode(int32_t which)
{
    const PinSettings::Set* set = pins_.select(which);
    return set ? set->interruptMode : simulated::kInvalidArgument;
}

int32_t SimulatedChip::SetInterruptPinMode(int32_t which, int32_t mode)
{
    catchInterruptEdges();
    PinSettings::Set* set = pins_.select(which);
    if (!set || mode < pins::kInterruptOff || mode > pins::kMaxInterruptMode)
        return simulated::kInvalidArgument;
    set->interruptMode = mode;
    return 0;
}

int32_t SimulatedChip::GetClockPinDividerValue(int32_t which)
{
    // The divider code: the clock output runs at 48 MHz / 2^code.
    const PinSettings::Set* set = pins_.select(which);
    return set ? set->clockDivider : simulated::kInvalidArgument;
}

int32_t SimulatedChip::GetClockPinDutyCycle(int32_t which)
{
    const PinSettings::Set* set = pins_.select(which);
    return set ? set->clockDutyCycle : simulated::kInvalidArgument;
}

int32_t SimulatedChip::SetClockPinConfiguration(int32_t which, int32_t divider, int32_t dutyCycle)
{
    PinSettings::Set* set = pins_.select(which);
    if (!set || divider < pins::kMinClockDivider || divider > pins::kMaxClockDivider || dutyCycle < 0 ||
        dutyCycle > pins::kMaxDutyCycle)
        return simulated::kInvalidArgument;
    set->clockDivider = divider;
    set->clockDutyCycle = dutyCycle;
    return 0;
}

int32_t SimulatedChip::GetGpPinConfiguration(int32_t which, uint8_t* designations, uint8_t* directions, uint8_t* values)
{
    const PinSettings::Set* set = pins_.select(which);
    if (!set || !designations || !directions || !values)
        return simulated::kInvalidArgument;
    for (std::size_t pin = 0; pin < mcp2221::kPinCount; ++pin) {
        designations[pin] = set->designations[pin];
        directions[pin] = set->directions[pin];
        values[pin] = set->latches[pin];
    }
    return 0;
}

int32_t SimulatedChip::SetGpPinConfiguration(uint8_t which, const uint8_t* designations, const uint8_t* directions,
                                             const uint8_t* values)
{
    catchInterruptEdges();
    PinSettings::Set* set = pins_.select(which);
    if (!set || !designations || !directions || !values)
        return simulated::kInvalidArgument;
    for (std::size_t pin = 0; pin < mcp2221::kPinCount; ++pin)
        if (!mcp2221::hasDesignation(pin, designations[pin]) || !isBit(directions[pin]) || !isBit(values[pin]))
            return simulated::kInvalidArgument;
    for (std::size_t pin = 0; pin < mcp2221::kPinCount; ++pin) {
        set->designations[pin] = designations[pin];
        set->directions[pin] = directions[pin];
        set->latches[pin] = values[pin];
    }
    return 0;
}

int32_t SimulatedChip::GetGpPinDirection(int32_t which, int32_t pin)
{
    const PinSettings::Set* set = pins_.select(which);
    if (!set || !pins::isPin(pin))
        return simulated::kInvalidArgument;
    return set->directions[static_cast<std::size_t>(pin)];
}

int32_t SimulatedChip::SetGpPinDirection(int32_t which, int32_t pin, int32_t direction)
{
    // The direction is the configuration's own: it is kept whatever the pin's function, and
    // matters only while the pin is a GPIO.
    PinSettings::Set* set = pins_.select(which);
    if (!set || !pins::isPin(pin) || !isBit(direction))
        return simulated::kInvalidArgument;
    set->directions[static_cast<std::size_t>(pin)] = static_cast<uint8_t>(direction);
    return 0;
}
