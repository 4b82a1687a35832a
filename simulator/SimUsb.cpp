#include "SimulatedChip.h"

#include "wrapper/ChipFacts.h"

#include <cstddef>
#include <cstring>
#include <string_view>

// USB settings: identifiers, power, wake-up, current and serial-number enumeration read back
// what was last set; the strings and versions are fixed. Every string read writes its text and
// one zero terminator, and never more than the caller's buffer (mcp2221::kManufacturerSize ...).

namespace {

using mcp2221::kVersionSize;

constexpr int32_t kMaxCurrentMilliamperes = 500; // the most a USB 2.0 device may ask for

// Manufacturer, descriptor and serial number come as USB string descriptors do: 16-bit
// characters, low byte first. The factory serial number is 8-bit text.
constexpr std::string_view kManufacturer = "Microchip Technology Inc.";
constexpr std::string_view kDescriptor = "MCP2221 USB-I2C/UART Combo";
constexpr std::string_view kSerialNumber = "0001234567";
constexpr std::string_view kFactorySerialNumber = "FS-2221-00012345";
constexpr char kFirmwareVersion[kVersionSize] = {'1', '.', '2', '\0'};
constexpr char kHardwareVersion[kVersionSize] = {'A', '.', '6', '\0'};

// Each text with its terminator fits its buffer.
static_assert(2 * kManufacturer.size() + 1 <= mcp2221::kManufacturerSize);
static_assert(2 * kDescriptor.size() + 1 <= mcp2221::kDescriptorSize);
static_assert(2 * kSerialNumber.size() + 1 <= mcp2221::kSerialNumberSize);
static_assert(kFactorySerialNumber.size() + 1 <= mcp2221::kFactorySerialNumberSize);

int32_t writeWideText(uint8_t* buffer, std::string_view text)
{
    std::size_t at = 0;
    for (const char c : text) {
        buffer[at++] = static_cast<uint8_t>(c);
        buffer[at++] = 0;
    }
    buffer[at] = 0;
    return 0;
}

int32_t writeNarrowText(uint8_t* buffer, std::string_view text)
{
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return 0;
}

int32_t writeVersion(uint8_t* buffer, const char (&version)[kVersionSize])
{
    std::memcpy(buffer, version, kVersionSize);
    return 0;
}

// The power source and the two flags take 0 or 1; anything else is refused and changes nothing.
template <class Setting> int32_t storeBit(Setting& setting, int32_t value)
{
    if (!simulated::isBit(value))
        return simulated::kInvalidArgument;
    setting = static_cast<Setting>(value);
    return 0;
}

} // namespace

int32_t SimulatedChip::GetUsbVid()
{
    return usb_.vid;
}

int32_t SimulatedChip::GetUsbPid()
{
    return usb_.pid;
}

int32_t SimulatedChip::SetUsbVidPid(int32_t vid, int32_t pid)
{
    if (vid < 0 || vid > 0xFFFF || pid < 0 || pid > 0xFFFF)
        return simulated::kWriteRefused;
    usb_.vid = vid;
    usb_.pid = pid;
    return 0;
}

int32_t SimulatedChip::GetUsbPowerSource()
{
    return usb_.powerSource;
}

int32_t SimulatedChip::SetUsbPowerSource(int32_t source)
{
    return storeBit(usb_.powerSource, source);
}

int32_t SimulatedChip::GetUsbRemoteWakeupEnable()
{
    return usb_.remoteWakeup;
}

int32_t SimulatedChip::GetSerialNumberEnumerationEnable()
{
    return usb_.serialNumberEnumeration;
}

int32_t SimulatedChip::SetUsbRemoteWakeupEnable(uint8_t flag)
{
    return storeBit(usb_.remoteWakeup, flag);
}

int32_t SimulatedChip::SetSerialNumberEnumerationEnable(uint8_t flag)
{
    return storeBit(usb_.serialNumberEnumeration, flag);
}

int32_t SimulatedChip::GetUsbCurrentRequirement()
{
    return usb_.currentMilliamperes;
}

int32_t SimulatedChip::SetUsbCurrentRequirement(int32_t milliamperes)
{
    if (milliamperes < 0 || milliamperes > kMaxCurrentMilliamperes)
        return simulated::kInvalidArgument;
    usb_.currentMilliamperes = milliamperes;
    return 0;
}

int32_t SimulatedChip::GetUsbStringManufacturer(uint8_t* buffer)
{
    return writeWideText(buffer, kManufacturer);
}

int32_t SimulatedChip::GetUsbStringDescriptor(uint8_t* buffer)
{
    return writeWideText(buffer, kDescriptor);
}

int32_t SimulatedChip::GetSerialNumber(uint8_t* buffer)
{
    return writeWideText(buffer, kSerialNumber);
}

int32_t SimulatedChip::GetFactorySerialNumber(uint8_t* buffer)
{
    return writeNarrowText(buffer, kFactorySerialNumber);
}

int32_t SimulatedChip::GetFirmwareVersion(uint8_t* buffer)
{
    return writeVersion(buffer, kFirmwareVersion);
}

int32_t SimulatedChip::GetHardwareVersion(uint8_t* buffer)
{
    return writeVersion(buffer, kHardwareVersion);
}
