#include "DeviceWrapper.h"

#include "OperationFrame.h"

#include <cinttypes>
#include <cstdio>
#include <optional>

// The USB settings are in/out style: each operation writes only the results its rules name, so
// a status rule that answers nullptr leaves Response2 as the caller passed it.

namespace {

// Hexadecimal, upper case, at least four digits; the value read as unsigned, so -1 is FFFFFFFF.
std::string identifierText(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04" PRIX32, static_cast<uint32_t>(value));
    return text;
}

const char* vidPidSetStatus(int32_t result)
{
    return result == 0 ? "OK" : result == -4 ? "FAIL" : nullptr;
}

const char* powerSourceStatus(int32_t result)
{
    return result == 0 ? "Bus-powered" : result == 1 ? "Self-powered" : result < 0 ? "FAIL" : nullptr;
}

const char* busPoweredSetStatus(int32_t result)
{
    return result == 0 ? "Bus-Powered" : "FAIL";
}

const char* selfPoweredSetStatus(int32_t result)
{
    return result == 0 ? "Self-Powered" : "FAIL";
}

// Remote wake-up leaves Response2 alone for a value above 1.
const char* wakeupStatus(int32_t result)
{
    return result == 0 ? "Disabled" : result == 1 ? "Enabled" : result < 0 ? "FAIL" : nullptr;
}

// Serial-number enumeration calls anything but 0 and 1 a failure.
const char* enumerationStatus(int32_t result)
{
    return result == 0 ? "Disabled" : result == 1 ? "Enabled" : "FAIL";
}

const char* disabledSetStatus(int32_t result)
{
    return result == 0 ? "Disabled" : "FAIL";
}

const char* enabledSetStatus(int32_t result)
{
    return result == 0 ? "Enabled" : "FAIL";
}

const char* currentStatus(int32_t result)
{
    return result < 0 ? "FAIL" : "mA";
}

const char* currentSetStatus(int32_t result)
{
    return result == 0 ? "mA" : "FAIL";
}

// The argument of the 0/1 setters: accepted and converted like any other, then a value other
// than 0 or 1 gives "-1"/"FAIL" without a library call. nullopt when the results are written.
std::optional<int32_t> acceptZeroOrOne(const std::string& text, std::string& Response1, std::string& Response2)
{
    const auto values = frame::acceptConvert(Response1, Response2, text);
    if (!values)
        return std::nullopt;
    const int32_t value = (*values)[0];
    if (value != 0 && value != 1) {
        Response1 = "-1";
        Response2 = "FAIL";
        return std::nullopt;
    }
    return value;
}

// Remote wake-up and serial-number enumeration are switched alike; a result above 0 writes
// neither result.
void setEnable(BridgeLibrary& library, int32_t (BridgeLibrary::*setter)(uint8_t), const std::string& flagText,
               std::string& Response1, std::string& Response2)
{
    const auto flag = acceptZeroOrOne(flagText, Response1, Response2);
    if (!flag)
        return;
    const int32_t result = (library.*setter)(static_cast<uint8_t>(*flag));
    if (result > 0)
        return;
    frame::writeResult(result, Response1, Response2, *flag == 0 ? disabledSetStatus : enabledSetStatus);
}

} // namespace

void DeviceWrapper::Get_VID_PID(std::string& vidText, std::string& pidText, std::string& Response1)
{
    const int32_t vid = library_.GetUsbVid();
    // The PID is read only after a good VID; a failing PID read is reported like a failing VID
    // read, never as success.
    const int32_t pid = vid < 0 ? vid : library_.GetUsbPid();
    vidText = vid < 0 ? std::string("FAIL") : identifierText(vid);
    pidText = pid < 0 ? std::string("FAIL") : identifierText(pid);
    Response1 = pid < 0 ? "-66" : "0";
}

void DeviceWrapper::Set_VID_PID(const std::string& vidText, const std::string& pidText, std::string& Response1,
                                std::string& Response2)
{
    // Only the first four characters count, and they are always hexadecimal digits.
    const std::string vid = vidText.substr(0, 4);
    const std::string pid = pidText.substr(0, 4);
    if (!frame::allAccepted(vid, pid)) {
        frame::writeRejection(Response1, Response2);
        return;
    }
    const int32_t vidValue = ParseIntText("$" + vid);
    const int32_t pidValue = ParseIntText("$" + pid);
    frame::writeResult(library_.SetUsbVidPid(vidValue, pidValue), Response1, Response2, vidPidSetStatus);
}

void DeviceWrapper::Get_Power_Source(std::string& Response2, std::string& Response1)
{
    frame::writeResult(library_.GetUsbPowerSource(), Response1, Response2, powerSourceStatus);
}

void DeviceWrapper::Set_Power_Source(const std::string& sourceText, std::string& Response1, std::string& Response2)
{
    const auto source = acceptZeroOrOne(sourceText, Response1, Response2);
    if (!source)
        return;
    frame::writeResult(library_.SetUsbPowerSource(*source), Response1, Response2,
                       *source == 0 ? busPoweredSetStatus : selfPoweredSetStatus);
}

void DeviceWrapper::Get_Rem_Wakeup_Enable(std::string& Response1, std::string& Response2)
{
    frame::writeResult(library_.GetUsbRemoteWakeupEnable(), Response1, Response2, wakeupStatus);
}

void DeviceWrapper::Set_Rem_Wakeup_Enable(const std::string& flagText, std::string& Response1, std::string& Response2)
{
    setEnable(library_, &BridgeLibrary::SetUsbRemoteWakeupEnable, flagText, Response1, Response2);
}

void DeviceWrapper::Get_Current_Requirement(std::string& Response1, std::string& Response2)
{
    frame::writeResult(library_.GetUsbCurrentRequirement(), Response1, Response2, currentStatus);
}

void DeviceWrapper::Set_Current_Requirement(const std::string& currentText, std::string& Response1,
                                            std::string& Response2)
{
    // No range test here: the chip decides what current it takes.
    frame::runInOut(library_, Response1, Response2, currentSetStatus, &BridgeLibrary::SetUsbCurrentRequirement,
                    currentText);
}

// The string reads hand the caller's buffer to the library unchanged and report its result only.

void DeviceWrapper::Get_Manufacturer(uint8_t* buffer, std::string& Response1)
{
    Response1 = std::to_string(library_.GetUsbStringManufacturer(buffer));
}

void DeviceWrapper::Get_Descriptor(uint8_t* buffer, std::string& Response1)
{
    Response1 = std::to_string(library_.GetUsbStringDescriptor(buffer));
}

void DeviceWrapper::Get_Ser_Number(uint8_t* buffer, std::string& Response1)
{
    Response1 = std::to_string(library_.GetSerialNumber(buffer));
}

void DeviceWrapper::Get_Fac_Ser_Number(uint8_t* buffer, std::string& Response1)
{
    Response1 = std::to_string(library_.GetFactorySerialNumber(buffer));
}

void DeviceWrapper::Get_Ser_Num_En_Enable(std::string& Response1, std::string& Response2)
{
    frame::writeResult(library_.GetSerialNumberEnumerationEnable(), Response1, Response2, enumerationStatus);
}

void DeviceWrapper::Set_Ser_Num_En_Enable(const std::string& flagText, std::string& Response1, std::string& Response2)
{
    setEnable(library_, &BridgeLibrary::SetSerialNumberEnumerationEnable, flagText, Response1, Response2);
}

void DeviceWrapper::Get_Firmware_Version(uint8_t* buffer, std::string& Response1, std::string& Response2)
{
    frame::writeResult(library_.GetFirmwareVersion(buffer), Response1, Response2, frame::zeroStatus);
}

void DeviceWrapper::Get_Hardware_Version(uint8_t* buffer, std::string& Response1, std::string& Response2)
{
    frame::writeResult(library_.GetHardwareVersion(buffer), Response1, Response2, frame::zeroStatus);
}
