/*
 * Finds a library function by its name, and tells from the function and the call's numbers how
 * many elements each array of the call holds.
 */
#include "Calls.h"

#include "wrapper/ChipFacts.h"

#include <algorithm>

namespace calls {

std::optional<Function> functionNamed(std::string_view name)
{
    // The index serves as the enumerator because kFunctions and Function expand the same list in
    // the same order.
    for (std::size_t i = 0; i < kFunctions.size(); ++i)
        if (kFunctions[i].name == name)
            return static_cast<Function>(i);
    return std::nullopt;
}

std::size_t arrayLength(Function function, const std::array<int32_t, kMaxArguments>& numbers)
{
    using namespace mcp2221;
    switch (function) {
    case Function::GetUsbStringManufacturer:
        return kManufacturerSize;
    case Function::GetUsbStringDescriptor:
        return kDescriptorSize;
    case Function::GetSerialNumber:
        return kSerialNumberSize;
    case Function::GetFactorySerialNumber:
        return kFactorySerialNumberSize;
    case Function::GetFirmwareVersion:
    case Function::GetHardwareVersion:
        return kVersionSize;
    case Function::GetGpPinConfiguration:
    case Function::SetGpPinConfiguration:
        return kPinCount; // designations, directions, values: one each per pin
    case Function::GetAdcData:
        return kAdcChannelCount;
    case Function::WriteI2cData:
    case Function::ReadI2cData:
        // The third argument is the count: -1 gives 0, and a count above kMaxI2cTransfer gives
        // that limit.
        return static_cast<std::size_t>(std::clamp(numbers[2], 0, kMaxI2cTransfer));
    default:
        break;
    }
    return 0;
}

} // namespace calls
