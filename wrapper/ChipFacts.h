#pragma once

// Facts of the MCP2221 that every side of the bridge library relies on alike: the sizes of the
// buffers its reads fill, its pins and their designation codes, the codes of the analog
// references and the longest I2C transfer. The backends answer by them, the wrapper decodes by
// them, the window hands over buffers of these sizes, and the tests take them from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mcp2221 {

// The buffers of the string and version reads, in bytes: the string reads fill at most that
// many, of which the window shows all but the last; a version is four bytes.
inline constexpr std::size_t kManufacturerSize = 51;
inline constexpr std::size_t kDescriptorSize = 53;
inline constexpr std::size_t kSerialNumberSize = 21;
inline constexpr std::size_t kFactorySerialNumberSize = 17;
inline constexpr std::size_t kVersionSize = 4;

inline constexpr std::size_t kPinCount = 4; // GP0 to GP3

// What a pin can be made to do. The chip's designation codes name these per pin: code 0 makes
// every pin a GPIO, and each pin has its own list of further functions.
enum class PinFunction : uint8_t
{
    None, // a code the pin does not have
    Gpio,
    Sspnd,     // the USB suspend status output
    LedUartRx, // the LEDs of UART traffic
    LedUartTx,
    LedI2c, // the LED of I2C traffic
    Usbcfg, // the USB configured status output
    ClockOut,
    Adc,
    Dac,
    Interrupt, // IOC, interrupt on change
};

// Designation codes, by function: what Get/SetGpPinConfiguration take and give.
inline constexpr uint8_t kGpioDesignation = 0;      // every pin
inline constexpr uint8_t kSspndDesignation = 1;     // GP0
inline constexpr uint8_t kLedUartRxDesignation = 2; // GP0
inline constexpr uint8_t kClockOutDesignation = 1;  // GP1
inline constexpr uint8_t kLedUartTxDesignation = 3; // GP1
inline constexpr uint8_t kInterruptDesignation = 4; // GP1
inline constexpr uint8_t kUsbcfgDesignation = 1;    // GP2
inline constexpr uint8_t kLedI2cDesignation = 1;    // GP3
inline constexpr uint8_t kAdcDesignation = 2;       // ADC1 to ADC3 on GP1 to GP3
inline constexpr uint8_t kDacDesignation = 3;       // DAC1, DAC2 on GP2, GP3

// Every pin's designations, with the names the decoding shows after the code ("1-CLK_OUT").
struct PinDesignation
{
    std::size_t pin;
    uint8_t code;
    PinFunction function;
    std::string_view name;
};
inline constexpr std::array<PinDesignation, 16> kPinDesignations{{
    {0, kGpioDesignation, PinFunction::Gpio, "GPIO"},
    {0, kSspndDesignation, PinFunction::Sspnd, "SSPND"},
    {0, kLedUartRxDesignation, PinFunction::LedUartRx, "LED_URX"},
    {1, kGpioDesignation, PinFunction::Gpio, "GPIO"},
    {1, kClockOutDesignation, PinFunction::ClockOut, "CLK_OUT"},
    {1, kAdcDesignation, PinFunction::Adc, "ADC1"},
    {1, kLedUartTxDesignation, PinFunction::LedUartTx, "LED_UTX"},
    {1, kInterruptDesignation, PinFunction::Interrupt, "IOC"},
    {2, kGpioDesignation, PinFunction::Gpio, "GPIO"},
    {2, kUsbcfgDesignation, PinFunction::Usbcfg, "USBCFG"},
    {2, kAdcDesignation, PinFunction::Adc, "ADC2"},
    {2, kDacDesignation, PinFunction::Dac, "DAC1"},
    {3, kGpioDesignation, PinFunction::Gpio, "GPIO"},
    {3, kLedI2cDesignation, PinFunction::LedI2c, "LED_I2C"},
    {3, kAdcDesignation, PinFunction::Adc, "ADC3"},
    {3, kDacDesignation, PinFunction::Dac, "DAC2"},
}};
inline constexpr std::size_t kDesignationCodeCount = 5; // codes 0 to 4 across all pins
static_assert([] {
    for (const PinDesignation& designation : kPinDesignations)
        if (designation.pin >= kPinCount || designation.code >= kDesignationCodeCount)
            return false;
    return true;
}());

// The designation of a pin's code; nullptr for a code the pin does not have.
constexpr const PinDesignation* findDesignation(std::size_t pin, unsigned code)
{
    for (const PinDesignation& designation : kPinDesignations)
        if (designation.pin == pin && designation.code == code)
            return &designation;
    return nullptr;
}

// What a pin's code makes it do; PinFunction::None for a code the pin does not have.
constexpr PinFunction pinFunction(std::size_t pin, unsigned code)
{
    const PinDesignation* designation = findDesignation(pin, code);
    return designation ? designation->function : PinFunction::None;
}

// The name of a pin's designation code; empty for a code the pin does not have.
constexpr std::string_view designationName(std::size_t pin, unsigned code)
{
    const PinDesignation* designation = findDesignation(pin, code);
    return designation ? designation->name : std::string_view();
}

// Whether `code` is one of the pin's designations.
constexpr bool hasDesignation(std::size_t pin, unsigned code)
{
    return !designationName(pin, code).empty();
}

// Directions of a GP pin, and the levels of a pin (an output's latch, what an input sees).
inline constexpr uint8_t kOutput = 0;
inline constexpr uint8_t kInput = 1;
inline constexpr uint8_t kLow = 0;
inline constexpr uint8_t kHigh = 1;

// Reference codes of the DAC and the ADC, with the names the decoding shows for them.
inline constexpr int32_t kReferenceVdd = 0;
inline constexpr int32_t kReference1024mV = 1;
inline constexpr int32_t kReference2048mV = 2;
inline constexpr int32_t kReference4096mV = 3;
inline constexpr std::array<const char*, 4> kReferenceNames{"Vdd (default)", "1.024V", "2.048V", "4.096V"};

inline constexpr std::size_t kAdcChannelCount = 3; // ADC1 to ADC3

inline constexpr int32_t kMaxI2cTransfer = 1024; // bytes in one I2C transfer

// The event code of the system's device-change message when the chip is plugged in or
// unplugged: a device was added to or removed from the system (DBT_DEVNODES_CHANGED).
inline constexpr uintptr_t kDevicesChanged = 7;

} // namespace mcp2221
