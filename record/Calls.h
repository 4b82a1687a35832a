#pragma once

// One library call as data: which of the 53 functions, with which arguments, and what it gave
// back. The recorder notes calls in this form, the script format reads and writes it, the
// runner makes calls from it and the call log shows it.
//
// What each function takes comes from the one list of the library's functions
// (wrapper/BridgeFunctions.h): a number (int32_t or uint8_t) or an array (a byte buffer, or the
// ADC's three 16-bit values), given to the function or filled by it. How long an array is, is
// the function's own rule: the buffer sizes of wrapper/ChipFacts.h, or the count argument of the
// I2C transfers.

#include "BenchAction.h"
#include "wrapper/BridgeFunctions.h"
#include "wrapper/ChipFacts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace calls {

// The functions, in the order of BridgeLibrary.
enum class Function : uint8_t
{
#define CALLS_ENUMERATOR(name, arity, types) name,
    BRIDGE_LIBRARY_FUNCTIONS(CALLS_ENUMERATOR)
#undef CALLS_ENUMERATOR
};

inline constexpr std::size_t kFunctionCount = bridge_functions_check::kFunctionCount;
inline constexpr std::size_t kMaxArguments = 4;

enum class Kind : uint8_t
{
    Number, // an int32_t or a uint8_t, passed by value
    Bytes,  // a uint8_t buffer
    Words   // a uint16_t buffer
};

struct Parameter
{
    Kind kind = Kind::Number;
    bool output = false; // a buffer the function fills; a number or a const buffer is an input
    int64_t min = 0;     // the range of a number
    int64_t max = 0;
};

struct FunctionInfo
{
    std::string_view name;
    std::size_t arity = 0;
    std::array<Parameter, kMaxArguments> parameters{};
};

namespace detail {
template <class T> constexpr Parameter parameterOf()
{
    if constexpr (std::is_same_v<T, int32_t>)
        return {Kind::Number, false, INT32_MIN, INT32_MAX};
    else if constexpr (std::is_same_v<T, uint8_t>)
        return {Kind::Number, false, 0, UINT8_MAX};
    else if constexpr (std::is_same_v<T, const uint8_t*>)
        return {Kind::Bytes, false};
    else if constexpr (std::is_same_v<T, uint8_t*>)
        return {Kind::Bytes, true};
    else {
        static_assert(std::is_same_v<T, uint16_t*>, "a parameter type the call records do not know");
        return {Kind::Words, true};
    }
}

template <class... A> constexpr FunctionInfo describe(std::string_view name, int32_t (BridgeLibrary::*)(A...))
{
    return {name, sizeof...(A), {parameterOf<A>()...}};
}
} // namespace detail

inline constexpr std::array<FunctionInfo, kFunctionCount> kFunctions{{
#define CALLS_DESCRIBE(name, arity, types) detail::describe(#name, &BridgeLibrary::name),
    BRIDGE_LIBRARY_FUNCTIONS(CALLS_DESCRIBE)
#undef CALLS_DESCRIBE
}};

constexpr const FunctionInfo& info(Function function)
{
    return kFunctions[static_cast<std::size_t>(function)];
}

// The function of that name, exactly as BridgeLibrary spells it.
std::optional<Function> functionNamed(std::string_view name);

// The names of the function's parameters, one per argument, as a person reads them in a list
// of the functions ("vid", "pid"); empty beyond its arity.
std::array<std::string_view, kMaxArguments> parameterNames(Function function);

// A call's arguments: the numbers by their places (0 at an array's place), and the arrays by
// theirs (empty at a number's place). Words are kept as two bytes each, low byte first.
struct Arguments
{
    std::array<int32_t, kMaxArguments> numbers{};
    std::array<std::vector<uint8_t>, kMaxArguments> arrays;

    bool operator==(const Arguments&) const = default;
};

// How long a function's arrays are: a fixed size (the buffer sizes of ChipFacts.h), or the number
// at one of its argument places (the I2C transfer's count); none for a function without arrays.
struct LengthRule
{
    enum class Of : uint8_t
    {
        None,
        Fixed,
        Count
    };
    Of of = Of::None;
    std::size_t value = 0; // the size (Fixed), or the count's argument place (Count)
};

constexpr LengthRule lengthRule(Function function)
{
    using namespace mcp2221;
    const auto fixed = [](std::size_t size) { return LengthRule{LengthRule::Of::Fixed, size}; };
    switch (function) {
    case Function::GetUsbStringManufacturer:
        return fixed(kManufacturerSize);
    case Function::GetUsbStringDescriptor:
        return fixed(kDescriptorSize);
    case Function::GetSerialNumber:
        return fixed(kSerialNumberSize);
    case Function::GetFactorySerialNumber:
        return fixed(kFactorySerialNumberSize);
    case Function::GetFirmwareVersion:
    case Function::GetHardwareVersion:
        return fixed(kVersionSize);
    case Function::GetGpPinConfiguration:
    case Function::SetGpPinConfiguration:
        return fixed(kPinCount); // designations, directions, values: one each per pin
    case Function::GetAdcData:
        return fixed(kAdcChannelCount);
    case Function::WriteI2cData:
    case Function::ReadI2cData:
        return {LengthRule::Of::Count, 2};
    default:
        return {};
    }
}

namespace detail {
// Every function with an array has a length rule, and the count a rule names is a number.
constexpr bool everyArrayHasALength()
{
    for (std::size_t i = 0; i < kFunctionCount; ++i) {
        const FunctionInfo& function = kFunctions[i];
        const LengthRule rule = lengthRule(static_cast<Function>(i));
        bool hasArray = false;
        for (std::size_t place = 0; place < function.arity; ++place)
            hasArray = hasArray || function.parameters[place].kind != Kind::Number;
        if (hasArray != (rule.of != LengthRule::Of::None))
            return false;
        if (rule.of == LengthRule::Of::Count &&
            (rule.value >= function.arity || function.parameters[rule.value].kind != Kind::Number))
            return false;
    }
    return true;
}
static_assert(everyArrayHasALength(),
              "each function with an array parameter needs its length rule in calls::lengthRule, and only those");
} // namespace detail

// How many elements each array of the call holds by the function's rule, given the call's
// numbers: a buffer's size, or the I2C transfer's count (0 when negative, at most
// mcp2221::kMaxI2cTransfer).
constexpr std::size_t arrayLength(Function function, const std::array<int32_t, kMaxArguments>& numbers)
{
    const LengthRule rule = lengthRule(function);
    switch (rule.of) {
    case LengthRule::Of::Fixed:
        return rule.value;
    case LengthRule::Of::Count:
        return static_cast<std::size_t>(std::clamp(numbers[rule.value], 0, mcp2221::kMaxI2cTransfer));
    case LengthRule::Of::None:
        break;
    }
    return 0;
}

inline std::size_t elementSize(Kind kind)
{
    return kind == Kind::Words ? 2 : 1;
}

// One call made: what the recorder keeps of it.
struct CallRecord
{
    uint64_t sequence = 0;   // 1 for the first call the recorder saw
    int64_t timeOfDayMs = 0; // milliseconds since the epoch, when the call began (system clock)
    uint32_t durationUs = 0; // how long the call took
    Function function{};
    bool threw = false; // the library threw instead of answering; `result` is 0
    int32_t result = 0;
    Arguments arguments; // inputs, and the outputs as the function left them
    // Not a call but what was done on the bench, in order with the calls (kind None for a call);
    // `function`, `result` and `arguments` then say nothing.
    script::BenchAction bench;

    bool isBench() const { return bench.kind != script::BenchKind::None; }
    bool failed() const { return !isBench() && (threw || result < 0); }
};

} // namespace calls
