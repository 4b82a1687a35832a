/*
 * Implements the BridgeLibrary interface so that code under test can run against it and have its
 * calls checked afterwards. The overrides are thin: they pass their name, a pointer to the
 * matching BridgeLibrary member and their arguments to shared templates. Those work in two steps,
 * first noting the call's line in `calls`, then finding the answer, so a line stands even when the
 * answering step throws. Both steps run on the caller's thread and share the public fields without
 * a lock, so a test that calls from a second thread must do its own synchronising.
 */
#pragma once

// The recording double of the bridge library, for every test that needs one. Each call is noted
// as one line, "Name(arguments)", and then answered:
//   1. by the function's hook, where the test gave it one: each function that fills a buffer has
//      one, for a test that writes what the library would;
//   2. by `answer`, when it is set: every function answers that;
//   3. by the inner library, when the double was made over one: the call is handed on;
//   4. otherwise by the function's prepared result in `results`, 0 when none is prepared.
// In a line, numbers are decimal and a buffer is "*" ("null" for a null pointer, or its address
// "@1234" when `buffersByAddress` is set). The two writing functions add the bytes they hand
// over, "SetGpPinConfiguration(1,*,*,*)[0 0 0 0][1 1 1 1][0 0 0 0]" and
// "WriteI2cData(80,*,2,100000)[16 1]".
//
// Where a test states strict expectations of single calls, MockBridgeLibrary (GoogleMock) serves.

#include "wrapper/BridgeLibrary.h"
#include "wrapper/ChipFacts.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class RecordingLibrary : public BridgeLibrary
{
public:
    RecordingLibrary() = default;
    // Keeps only the address of `inner`, without owning it, so `inner` must outlive the calls made
    // through this object.
    explicit RecordingLibrary(BridgeLibrary& inner) : inner_(&inner) {}

    std::vector<std::string> calls; // one line per call, in order
    // Keyed by the bare function name, without parentheses: {"GetUsbVid", 0x04D8} makes
    // GetUsbVid() return 1240. The transparent comparator std::less<> lets the lookup use the
    // `const char*` name without building a std::string.
    std::map<std::string, int32_t, std::less<>> results;
    // Optional, so that an answer of 0 differs from no answer set. While it is set, the inner
    // library isn't called and `results` isn't read.
    std::optional<int32_t> answer;
    // Lets a test tell whether the very buffer it passed arrived, where "*" shows only that the
    // pointer wasn't null. The address is written in decimal.
    bool buffersByAddress = false;
    // Called with each call's line before the call is answered, for a test that makes a call throw.
    std::function<void(const std::string& line)> onCall;

    // Bodies of the test's own for the functions that fill a buffer.
    std::function<int32_t(uint8_t*)> GetUsbStringManufacturerHook;
    // A hook takes the same arguments as its function, and what it returns becomes the result of
    // the call. An empty hook leaves the call to the later answers.
    std::function<int32_t(uint8_t*)> GetUsbStringDescriptorHook;
    std::function<int32_t(uint8_t*)> GetSerialNumberHook;
    std::function<int32_t(uint8_t*)> GetFactorySerialNumberHook;
    std::function<int32_t(uint8_t*)> GetFirmwareVersionHook;
    std::function<int32_t(uint8_t*)> GetHardwareVersionHook;
    // Receives the three buffers in the order designations, directions, values, as the override
    // does.
    std::function<int32_t(int32_t, uint8_t*, uint8_t*, uint8_t*)> GetGpPinConfigurationHook;
    std::function<int32_t(uint16_t*)> GetAdcDataHook;
    std::function<int32_t(int32_t, uint8_t*, int32_t, int32_t)> ReadI2cDataHook;

    // True when no function was called since the calls were last cleared.
    bool untouched() const { return calls.empty(); }

    // The lines noted since the last take, each ended by a newline; the calls start afresh.
    std::string takeLog()
    {
        // Built before the list is cleared. Two calls give "GetUsbVid()\nGetUsbPid()\n", and no
        // calls give an empty string.
        std::string log;
        for (const std::string& line : calls)
            log += line + "\n";
        calls.clear();
        return log;
    }

    // Connection
    int32_t DllInit() override { return record("DllInit", &BridgeLibrary::DllInit); }
    // The name given as text and the member pointer must denote the same function: the text goes
    // into the line and selects the prepared result, while the pointer decides what is called on
    // the inner library.
    int32_t GetDevCount() override { return record("GetDevCount", &BridgeLibrary::GetDevCount); }
    int32_t GetConnectionStatus() override
    {
        return record("GetConnectionStatus", &BridgeLibrary::GetConnectionStatus);
    }

    // USB settings
    int32_t GetUsbVid() override { return record("GetUsbVid", &BridgeLibrary::GetUsbVid); }
    int32_t GetUsbPid() override { return record("GetUsbPid", &BridgeLibrary::GetUsbPid); }
    // SetUsbVidPid(0x04D8, 0x00DD) is noted as "SetUsbVidPid(1240,221)".
    int32_t SetUsbVidPid(int32_t vid, int32_t pid) override
    {
        return record("SetUsbVidPid", &BridgeLibrary::SetUsbVidPid, vid, pid);
    }
    int32_t GetUsbPowerSource() override { return record("GetUsbPowerSource", &BridgeLibrary::GetUsbPowerSource); }
    int32_t SetUsbPowerSource(int32_t source) override
    {
        return record("SetUsbPowerSource", &BridgeLibrary::SetUsbPowerSource, source);
    }
    int32_t GetUsbRemoteWakeupEnable() override
    {
        return record("GetUsbRemoteWakeupEnable", &BridgeLibrary::GetUsbRemoteWakeupEnable);
    }
    int32_t GetSerialNumberEnumerationEnable() override
    {
        return record("GetSerialNumberEnumerationEnable", &BridgeLibrary::GetSerialNumberEnumerationEnable);
    }
    // The flag is a uint8_t but is noted as a number, so 1 gives "SetUsbRemoteWakeupEnable(1)" and
    // not a control character.
    int32_t SetUsbRemoteWakeupEnable(uint8_t flag) override
    {
        return record("SetUsbRemoteWakeupEnable", &BridgeLibrary::SetUsbRemoteWakeupEnable, flag);
    }
    int32_t SetSerialNumberEnumerationEnable(uint8_t flag) override
    {
        return record("SetSerialNumberEnumerationEnable", &BridgeLibrary::SetSerialNumberEnumerationEnable, flag);
    }
    int32_t GetUsbCurrentRequirement() override
    {
        return record("GetUsbCurrentRequirement", &BridgeLibrary::GetUsbCurrentRequirement);
    }
    int32_t SetUsbCurrentRequirement(int32_t milliamperes) override
    {
        return record("SetUsbCurrentRequirement", &BridgeLibrary::SetUsbCurrentRequirement, milliamperes);
    }
    // Without a hook or an inner library nothing writes to `buffer`: the caller gets a result, but
    // the buffer keeps what it held.
    int32_t GetUsbStringManufacturer(uint8_t* buffer) override
    {
        return recordHooked("GetUsbStringManufacturer", GetUsbStringManufacturerHook,
                            &BridgeLibrary::GetUsbStringManufacturer, buffer);
    }
    int32_t GetUsbStringDescriptor(uint8_t* buffer) override
    {
        return recordHooked("GetUsbStringDescriptor", GetUsbStringDescriptorHook,
                            &BridgeLibrary::GetUsbStringDescriptor, buffer);
    }
    int32_t GetSerialNumber(uint8_t* buffer) override
    {
        return recordHooked("GetSerialNumber", GetSerialNumberHook, &BridgeLibrary::GetSerialNumber, buffer);
    }
    int32_t GetFactorySerialNumber(uint8_t* buffer) override
    {
        return recordHooked("GetFactorySerialNumber", GetFactorySerialNumberHook,
                            &BridgeLibrary::GetFactorySerialNumber, buffer);
    }
    int32_t GetFirmwareVersion(uint8_t* buffer) override
    {
        return recordHooked("GetFirmwareVersion", GetFirmwareVersionHook, &BridgeLibrary::GetFirmwareVersion, buffer);
    }
    int32_t GetHardwareVersion(uint8_t* buffer) override
    {
        return recordHooked("GetHardwareVersion", GetHardwareVersionHook, &BridgeLibrary::GetHardwareVersion, buffer);
    }

    // Pin functions
    int32_t GetInterruptPinMode(int32_t which) override
    {
        return record("GetInterruptPinMode", &BridgeLibrary::GetInterruptPinMode, which);
    }
    int32_t SetInterruptPinMode(int32_t which, int32_t mode) override
    {
        return record("SetInterruptPinMode", &BridgeLibrary::SetInterruptPinMode, which, mode);
    }
    int32_t GetClockPinDividerValue(int32_t which) override
    {
        return record("GetClockPinDividerValue", &BridgeLibrary::GetClockPinDividerValue, which);
    }
    int32_t GetClockPinDutyCycle(int32_t which) override
    {
        return record("GetClockPinDutyCycle", &BridgeLibrary::GetClockPinDutyCycle, which);
    }
    int32_t SetClockPinConfiguration(int32_t which, int32_t divider, int32_t dutyCycle) override
    {
        return record("SetClockPinConfiguration", &BridgeLibrary::SetClockPinConfiguration, which, divider, dutyCycle);
    }
    int32_t GetGpPinConfiguration(int32_t which, uint8_t* designations, uint8_t* directions, uint8_t* values) override
    {
        return recordHooked("GetGpPinConfiguration", GetGpPinConfigurationHook, &BridgeLibrary::GetGpPinConfiguration,
                            which, designations, directions, values);
    }
    int32_t SetGpPinConfiguration(uint8_t which, const uint8_t* designations, const uint8_t* directions,
                                  const uint8_t* values) override
    {
        // The bytes are added before respond() runs, because respond() hands this line to
        // `onCall`, which should see it complete. The reference from note() holds only until
        // `calls` changes again, so it is used at once.
        note("SetGpPinConfiguration", which, designations, directions, values) +=
            handedPins(designations, directions, values);
        // Calls respond() and not record(), which would note the same call a second time.
        return respond("SetGpPinConfiguration", &BridgeLibrary::SetGpPinConfiguration, which, designations, directions,
                       values);
    }
    int32_t GetGpPinDirection(int32_t which, int32_t pin) override
    {
        return record("GetGpPinDirection", &BridgeLibrary::GetGpPinDirection, which, pin);
    }
    int32_t SetGpPinDirection(int32_t which, int32_t pin, int32_t direction) override
    {
        return record("SetGpPinDirection", &BridgeLibrary::SetGpPinDirection, which, pin, direction);
    }

    // Analog references and initial pin values
    int32_t GetDacVoltageReference() override
    {
        return record("GetDacVoltageReference", &BridgeLibrary::GetDacVoltageReference);
    }
    int32_t GetAdcVoltageReference() override
    {
        return record("GetAdcVoltageReference", &BridgeLibrary::GetAdcVoltageReference);
    }
    int32_t GetDacValue() override { return record("GetDacValue", &BridgeLibrary::GetDacValue); }
    int32_t SetDacVoltageReference(int32_t which, int32_t value) override
    {
        return record("SetDacVoltageReference", &BridgeLibrary::SetDacVoltageReference, which, value);
    }
    int32_t SetAdcVoltageReference(int32_t which, int32_t value) override
    {
        return record("SetAdcVoltageReference", &BridgeLibrary::SetAdcVoltageReference, which, value);
    }
    int32_t SetDacValue(int32_t which, int32_t value) override
    {
        return record("SetDacValue", &BridgeLibrary::SetDacValue, which, value);
    }
    int32_t GetInitialPinValueLedUartTx() override
    {
        return record("GetInitialPinValueLedUartTx", &BridgeLibrary::GetInitialPinValueLedUartTx);
    }
    int32_t GetInitialPinValueLedUartRx() override
    {
        return record("GetInitialPinValueLedUartRx", &BridgeLibrary::GetInitialPinValueLedUartRx);
    }
    int32_t GetInitialPinValueLedI2c() override
    {
        return record("GetInitialPinValueLedI2c", &BridgeLibrary::GetInitialPinValueLedI2c);
    }
    int32_t GetInitialPinValueSspnd() override
    {
        return record("GetInitialPinValueSspnd", &BridgeLibrary::GetInitialPinValueSspnd);
    }
    int32_t GetInitialPinValueUsbcfg() override
    {
        return record("GetInitialPinValueUsbcfg", &BridgeLibrary::GetInitialPinValueUsbcfg);
    }
    int32_t SetInitialPinValueLedUartTx(int32_t value) override
    {
        return record("SetInitialPinValueLedUartTx", &BridgeLibrary::SetInitialPinValueLedUartTx, value);
    }
    int32_t SetInitialPinValueLedUartRx(int32_t value) override
    {
        return record("SetInitialPinValueLedUartRx", &BridgeLibrary::SetInitialPinValueLedUartRx, value);
    }
    int32_t SetInitialPinValueLedI2c(int32_t value) override
    {
        return record("SetInitialPinValueLedI2c", &BridgeLibrary::SetInitialPinValueLedI2c, value);
    }
    int32_t SetInitialPinValueSspnd(int32_t value) override
    {
        return record("SetInitialPinValueSspnd", &BridgeLibrary::SetInitialPinValueSspnd, value);
    }
    int32_t SetInitialPinValueUsbcfg(int32_t value) override
    {
        return record("SetInitialPinValueUsbcfg", &BridgeLibrary::SetInitialPinValueUsbcfg, value);
    }

    // Device actions and I2C
    int32_t ResetDevice() override { return record("ResetDevice", &BridgeLibrary::ResetDevice); }
    int32_t ClearInterruptPinState() override
    {
        return record("ClearInterruptPinState", &BridgeLibrary::ClearInterruptPinState);
    }
    int32_t StopI2cDataTransfer() override
    {
        return record("StopI2cDataTransfer", &BridgeLibrary::StopI2cDataTransfer);
    }
    int32_t GetAdcData(uint16_t* values) override
    {
        return recordHooked("GetAdcData", GetAdcDataHook, &BridgeLibrary::GetAdcData, values);
    }
    int32_t ReadGpioPinValue(int32_t pin) override
    {
        return record("ReadGpioPinValue", &BridgeLibrary::ReadGpioPinValue, pin);
    }
    int32_t WriteGpioPinValue(int32_t pin, int32_t value) override
    {
        return record("WriteGpioPinValue", &BridgeLibrary::WriteGpioPinValue, pin, value);
    }
    int32_t WriteI2cData(uint8_t address, const uint8_t* bytes, int32_t count, int32_t speed) override
    {
        // `count` appears in the line as it was passed, even when it is zero or negative and no
        // bytes are added.
        note("WriteI2cData", address, bytes, count, speed) += handedBytes(bytes, count);
        return respond("WriteI2cData", &BridgeLibrary::WriteI2cData, address, bytes, count, speed);
    }
    // The line is noted before the buffer is filled, so the bytes read don't appear in it.
    int32_t ReadI2cData(int32_t address, uint8_t* bytes, int32_t count, int32_t speed) override
    {
        return recordHooked("ReadI2cData", ReadI2cDataHook, &BridgeLibrary::ReadI2cData, address, bytes, count, speed);
    }

private:
    template <class T> std::string describe(T value) const
    {
        // The branch must be chosen at compile time: a pointer can't be static_cast to long long,
        // so a plain `if` would not compile for the buffer arguments.
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr)
                return "null";
            return buffersByAddress ? "@" + std::to_string(reinterpret_cast<uintptr_t>(value)) : "*";
        } else {
            // Widening to long long sends all the integer types through one overload and keeps the
            // sign: a uint8_t of 0x80 gives "128", an int32_t of -1 gives "-1".
            return std::to_string(static_cast<long long>(value));
        }
    }

    // Appends the line of a call; gives it, so that a writing function can add what it hands over.
    template <class... Arguments> std::string& note(const char* name, Arguments... arguments)
    {
        // The name is followed directly by "(", which SlowCallForm relies on: it recognises its
        // call by the prefix "GetUsbVid(".
        std::string line = std::string(name) + "(";
        // Empty for the first argument and "," from then on, so 1 and 2 give "1,2" with no stray
        // comma. With no arguments the fold below expands to nothing and leaves this variable
        // unused, hence the attribute.
        [[maybe_unused]] const char* separator = "";
        ((line += separator, line += describe(arguments), separator = ","), ...);
        return calls.emplace_back(line + ")");
    }

    static std::string handedBytes(const uint8_t* bytes, int32_t count)
    {
        // A null pointer or a count of zero or less adds nothing, not even "[]". Otherwise `bytes`
        // must hold at least `count` elements, since that many are read.
        if (bytes == nullptr || count <= 0)
            return {};
        std::string text = "[";
        for (int32_t i = 0; i < count; ++i)
            text += (i ? " " : "") + std::to_string(bytes[i]);
        return text + "]";
    }
    static std::string handedPins(const uint8_t* designations, const uint8_t* directions, const uint8_t* values)
    {
        // Each array that isn't null must hold kPinCount elements. A null one drops its bracket
        // group without a placeholder, so with null directions two groups remain, and the "null"
        // among the arguments tells which is missing.
        constexpr auto pins = static_cast<int32_t>(mcp2221::kPinCount);
        return handedBytes(designations, pins) + handedBytes(directions, pins) + handedBytes(values, pins);
    }

    // Expects the call's line to be the last in `calls`, so note() must come first. The callback
    // gets a reference to that element and must not use it after clearing the list or making
    // another call on this object. If it throws, no answer is sought and the exception reaches the
    // caller.
    template <class Function, class... Arguments>
    int32_t respond(const char* name, Function function, Arguments... arguments)
    {
        if (onCall)
            onCall(calls.back());
        return answerUnhooked(name, function, arguments...);
    }
    // Differs from respond() only in trying the hook first, which therefore wins over `answer`
    // too. `onCall` still runs before the hook.
    template <class Hook, class Function, class... Arguments>
    int32_t respondHooked(const char* name, const Hook& hook, Function function, Arguments... arguments)
    {
        if (onCall)
            onCall(calls.back());
        return hook ? hook(arguments...) : answerUnhooked(name, function, arguments...);
    }
    template <class Function, class... Arguments>
    int32_t answerUnhooked(const char* name, Function function, Arguments... arguments)
    {
        if (answer)
            return *answer;
        // The member pointer names a virtual function of BridgeLibrary, so the call reaches the
        // inner object's own override. Its result is returned unchanged, and `results` isn't
        // consulted even if it has an entry for the name.
        if (inner_)
            return (inner_->*function)(arguments...);
        const auto prepared = results.find(name);
        return prepared == results.end() ? 0 : prepared->second;
    }

    // The usual path for functions without a hook. Arguments travel by value, so a buffer is
    // passed on as the same pointer and the inner library writes straight into the caller's
    // memory.
    template <class Function, class... Arguments>
    int32_t record(const char* name, Function function, Arguments... arguments)
    {
        note(name, arguments...);
        return respond(name, function, arguments...);
    }
    // The hook is passed by reference at the time of the call, so a test may set or replace it
    // between calls.
    template <class Hook, class Function, class... Arguments>
    int32_t recordHooked(const char* name, const Hook& hook, Function function, Arguments... arguments)
    {
        note(name, arguments...);
        return respondHooked(name, hook, function, arguments...);
    }

    // Null for a default-constructed double, which then answers from `results`.
    BridgeLibrary* inner_ = nullptr;
};
