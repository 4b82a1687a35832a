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

// Designation codes: 0 makes a pin a GPIO on every pin; the others name the pin's own
// functions. The names are those the decoding shows after the code ("1-CLK_OUT"); an empty
// name marks a code the pin does not have.
inline constexpr std::size_t kDesignationCodeCount = 5; // codes 0 to 4 across all pins
inline constexpr std::array<std::array<std::string_view, kDesignationCodeCount>, kPinCount> kDesignationNames{{
    {"GPIO", "SSPND", "LED_URX", "", ""},
    {"GPIO", "CLK_OUT", "ADC1", "LED_UTX", "IOC"},
    {"GPIO", "USBCFG", "ADC2", "DAC1", ""},
    {"GPIO", "LED_I2C", "ADC3", "DAC2", ""},
}};
inline constexpr uint8_t kGpioDesignation = 0;
inline constexpr uint8_t kAdcDesignation = 2;       // ADC1 to ADC3 on GP1 to GP3
inline constexpr uint8_t kInterruptDesignation = 4; // IOC (interrupt on change), GP1 only

// The name of a pin's designation code; empty for a code the pin does not have.
constexpr std::string_view designationName(std::size_t pin, unsigned code)
{
    return pin < kPinCount && code < kDesignationCodeCount ? kDesignationNames[pin][code] : std::string_view();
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

} // namespace mcp2221
