#include "DeviceWrapper.h"

#include "ChipFacts.h"
#include "OperationFrame.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The pin functions: interrupt pin mode, clock output, GP pin configuration and single pin
// directions. All run in out style; the getters of the clock output and of the configuration
// also decode the library's answer into texts of their own.

namespace {

using mcp2221::kPinCount;

// The names of the direction and latch codes; a code past the end has none.
constexpr std::array<std::string_view, 2> kDirectionNames{"Output", "Input"};
constexpr std::array<std::string_view, 2> kLatchNames{"Logic Low", "Logic High"};

constexpr std::array<const char*, 4> kDutyCycleTexts{"0%", "25%", "50%", "75%"};

// The code in decimal, followed by "-" and its name when it has one ("1-CLK_OUT", "0-Output").
std::string codeText(uint8_t code, std::string_view name)
{
    std::string text = std::to_string(code);
    if (!name.empty())
        (text += '-') += name;
    return text;
}

std::string codeText(uint8_t code, std::span<const std::string_view> names)
{
    return codeText(code, code < names.size() ? names[code] : std::string_view());
}

// 2 to the power r, exact: every value up to 2^63 as a whole number (the same digits as a
// 15-significant-digit general format gives up to 2^49), beyond that written as "2^r".
std::string divisorText(int32_t exponent)
{
    if (exponent < 64)
        return std::to_string(uint64_t{1} << exponent);
    return "2^" + std::to_string(exponent);
}

// Get_GP_Pin_Dir names the direction, and calls every other answer a failure.
const char* directionStatus(int32_t result)
{
    return result == 0 ? "Output" : result == 1 ? "Input" : "FAIL";
}

} // namespace

void DeviceWrapper::Get_Int_Pin_Mode(const std::string& which, std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::GetInterruptPinMode, which);
}

void DeviceWrapper::Set_Int_Pin_Mode(const std::string& which, const std::string& mode, std::string& Response1,
                                     std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::SetInterruptPinMode, which, mode);
}

void DeviceWrapper::Get_Clock_Pin_Div_Val(const std::string& which, std::string& Response1, std::string& Response2,
                                          std::string& divisorTextOut)
{
    divisorTextOut.clear();
    const auto result = frame::runOut(library_, Response1, Response2, frame::signStatus,
                                      &BridgeLibrary::GetClockPinDividerValue, which);
    if (result && *result >= 0)
        divisorTextOut = divisorText(*result);
}

void DeviceWrapper::Get_Clock_Pin_Duty_Cycle(const std::string& which, std::string& Response1, std::string& Response2,
                                             std::string& dutyCycleText)
{
    dutyCycleText.clear();
    const auto result =
        frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::GetClockPinDutyCycle, which);
    // A code past 3 is no failure, it just has no percentage.
    if (result && *result >= 0 && *result < static_cast<int32_t>(kDutyCycleTexts.size()))
        dutyCycleText = kDutyCycleTexts[static_cast<std::size_t>(*result)];
}

void DeviceWrapper::Set_Clock_Pin_Config(const std::string& which, const std::string& clockDivider,
                                         const std::string& dutyCycle, std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::SetClockPinConfiguration, which,
                  clockDivider, dutyCycle);
}

void DeviceWrapper::Get_GP_Pin_Config(const std::string& which, PinTexts& designations, PinTexts& directions,
                                      PinTexts& latches, std::string& Response1, std::string& Response2)
{
    for (auto* texts : {&designations, &directions, &latches})
        for (std::string& text : *texts)
            text.clear();

    const auto result = frame::runOut(
        library_, Response1, Response2, frame::signStatus,
        [this](BridgeLibrary& library, int32_t selector) {
            return library.GetGpPinConfiguration(selector, GpDesignations.data(), GpDirections.data(),
                                                 GpOutputValues.data());
        },
        which);
    if (!result || *result < 0)
        return;

    // A direction means something only on a GPIO pin, a latch only on a GPIO output.
    for (std::size_t pin = 0; pin < kPinCount; ++pin) {
        const bool gpio = GpDesignations[pin] == mcp2221::kGpioDesignation;
        designations[pin] = codeText(GpDesignations[pin], mcp2221::designationName(pin, GpDesignations[pin]));
        directions[pin] = gpio ? codeText(GpDirections[pin], kDirectionNames) : "N/A";
        latches[pin] =
            gpio && GpDirections[pin] == mcp2221::kOutput ? codeText(GpOutputValues[pin], kLatchNames) : "N/A";
    }
}

void DeviceWrapper::Set_GP_Pin_Config(const std::string& which, const PinTexts& designations,
                                      const PinTexts& directions, const PinTexts& latches, std::string& Response1,
                                      std::string& Response2)
{
    // The texts are converted pin by pin (designation, direction, latch of GP0, then of GP1 ...),
    // so they are handed to the frame in that order. The arrays are filled only once all thirteen
    // texts converted, and each value keeps its low 8 bits.
    const auto setConfiguration = [this](BridgeLibrary& library, int32_t selector, auto... pinValues) {
        const std::array<int32_t, 3 * kPinCount> values{pinValues...};
        for (std::size_t pin = 0; pin < kPinCount; ++pin) {
            GpDesignations[pin] = static_cast<uint8_t>(values[3 * pin]);
            GpDirections[pin] = static_cast<uint8_t>(values[3 * pin + 1]);
            GpOutputValues[pin] = static_cast<uint8_t>(values[3 * pin + 2]);
        }
        return library.SetGpPinConfiguration(static_cast<uint8_t>(selector), GpDesignations.data(), GpDirections.data(),
                                             GpOutputValues.data());
    };
    frame::runOut(library_, Response1, Response2, frame::signStatus, setConfiguration, which, designations[0],
                  directions[0], latches[0], designations[1], directions[1], latches[1], designations[2], directions[2],
                  latches[2], designations[3], directions[3], latches[3]);
}

void DeviceWrapper::Get_GP_Pin_Dir(const std::string& which, const std::string& pinNumber, std::string& Response1,
                                   std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, directionStatus, &BridgeLibrary::GetGpPinDirection, which, pinNumber);
}

void DeviceWrapper::Set_GP_Pin_Dir(const std::string& which, const std::string& pinNumber, const std::string& direction,
                                   std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::SetGpPinDirection, which,
                  pinNumber, direction);
}
