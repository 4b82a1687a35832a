/*
 * Serves the text side of the call records: functionNamed finds a function by its name, and
 * parameterNames gives the words that stand for its arguments. The search relies on kFunctions and
 * Function being generated from one list, so that an index in the table is the enumerator's value.
 */
#include "Calls.h"

#include "wrapper/ChipFacts.h"

#include <algorithm>

namespace calls {

std::optional<Function> functionNamed(std::string_view name)
{
    // The comparison is exact, case included. A name that is slightly off gives nullopt here, and
    // script::nameMeant looks for the nearest one.
    for (std::size_t i = 0; i < kFunctions.size(); ++i)
        if (kFunctions[i].name == name)
            return static_cast<Function>(i);
    return std::nullopt;
}

std::array<std::string_view, kMaxArguments> parameterNames(Function function)
{
    using F = Function;
    using Names = std::array<std::string_view, kMaxArguments>;
    // Each name stands at its argument's place; places not listed stay empty, and so does the
    // whole array for a function that falls to the default. The compiler does not compare these
    // names with the arity, so a function that gains or moves an argument needs its case changed
    // by hand.
    switch (function) {
    case F::SetUsbVidPid:
        return Names{"vid", "pid"};
    case F::SetUsbPowerSource:
        return Names{"source"};
    case F::SetUsbRemoteWakeupEnable:
    case F::SetSerialNumberEnumerationEnable:
        return Names{"flag"};
    case F::SetUsbCurrentRequirement:
        return Names{"milliamperes"};
    case F::GetUsbStringManufacturer:
        return Names{"manufacturer"};
    case F::GetUsbStringDescriptor:
        return Names{"product"};
    case F::GetSerialNumber:
        return Names{"serialNumber"};
    case F::GetFactorySerialNumber:
        return Names{"factorySerialNumber"};
    case F::GetFirmwareVersion:
    case F::GetHardwareVersion:
        return Names{"version"};
    case F::GetInterruptPinMode:
    case F::GetClockPinDividerValue:
    case F::GetClockPinDutyCycle:
        return Names{"which"};
    case F::SetInterruptPinMode:
        return Names{"which", "mode"};
    case F::SetClockPinConfiguration:
        return Names{"which", "divider", "dutyCycle"};
    case F::GetGpPinConfiguration:
    case F::SetGpPinConfiguration:
        return Names{"which", "designations", "directions", "values"};
    case F::GetGpPinDirection:
        return Names{"which", "pin"};
    case F::SetGpPinDirection:
        return Names{"which", "pin", "direction"};
    case F::SetDacVoltageReference:
    case F::SetAdcVoltageReference:
    case F::SetDacValue:
        return Names{"which", "value"};
    case F::SetInitialPinValueLedUartTx:
    case F::SetInitialPinValueLedUartRx:
    case F::SetInitialPinValueLedI2c:
    case F::SetInitialPinValueSspnd:
    case F::SetInitialPinValueUsbcfg:
        return Names{"value"};
    case F::GetAdcData:
        return Names{"values"};
    case F::ReadGpioPinValue:
        return Names{"pin"};
    case F::WriteGpioPinValue:
        return Names{"pin", "value"};
    case F::WriteI2cData:
    case F::ReadI2cData:
        return Names{"address", "bytes", "count", "speed"};
    default:
        break;
    }
    return {};
}

} // namespace calls
