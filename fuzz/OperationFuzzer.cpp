// Drives wrapper operations with random argument texts against the simulated chip, seen through
// the recording test double, and checks what only random inputs find:
//  - nothing crashes and nothing is read or written outside a buffer (the sanitizers; every
//    buffer the window would hand over is a heap block of exactly its size);
//  - no rejected text (empty, or with a character IsHexText refuses) and no unconvertible one
//    ever reaches a library call;
//  - a ConversionError names the first text that did not convert, with the right message, and
//    leaves the outputs as the operation's style does: Response1 and Response2 emptied and
//    nothing written anywhere (out style), or every output as it was passed in (in/out style);
//  - otherwise the library sees exactly the calls the converted values make, the values read
//    by ReferenceText.h, not by the wrapper's own conversion.
// The status words and decoded texts are the table-driven tests' to check; here the library may
// answer any result and fill its buffers with any bytes, so that every decoding runs on them.
//
// Input, read with FuzzedDataProvider as records until it runs out. A record is:
//   the operation's name, then each of its argument texts, as random-length strings (each ends
//   at a backslash followed by another character; two backslashes stand for one);
//   from the end of the input: a bool, true for the library to answer in the chip's place, and
//   then the 32-bit result it answers and the bytes it fills into the buffers it writes.
// A record whose name is no operation's is passed over, so a seed keeps its meaning when
// operations are added. Write_I2C_Data takes, after its three texts, a count (0 to 8, from the
// end) of data texts, repeated over all 1024 of them.

#include "ReferenceText.h"
#include "simulator/SimulatedChip.h"
#include "support/RecordingLibrary.h"
#include "wrapper/ChipFacts.h"
#include "wrapper/DeviceWrapper.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// What every output holds before an operation, so that one left alone is told from one emptied.
const std::string kUntouched = "(untouched)";

// Every output any operation has; each operation uses some of them.
struct Outputs
{
    std::string Response1, Response2, extra;
    PinTexts designations, directions, latches;
    AdcTexts adc;
    std::unique_ptr<I2cDataTexts> data = std::make_unique<I2cDataTexts>(); // the read's result texts
    std::vector<uint8_t> buffer; // a string or version read's, of exactly the window's size

    void reset(std::size_t bufferSize)
    {
        for (std::string* text : all())
            *text = kUntouched;
        buffer.assign(bufferSize, 0);
    }

    std::vector<std::string*> all()
    {
        std::vector<std::string*> texts{&Response1, &Response2, &extra};
        for (auto* pins : {&designations, &directions, &latches})
            for (std::string& text : *pins)
                texts.push_back(&text);
        for (std::string& text : adc)
            texts.push_back(&text);
        for (std::string& text : *data)
            texts.push_back(&text);
        return texts;
    }
};

// How an operation treats its outputs: out style empties every one on entry, in/out style
// writes only those its rules name.
enum class Style
{
    Out,
    InOut,
};

// How an operation goes from its texts to the library call.
enum class Kind
{
    Frame,     // every text tested, then all converted first to last, then the call
    ZeroOrOne, // the frame with one text, and no call for a value other than 0 or 1
    VidPid,    // the first four characters of each text, read as hexadecimal
    PinConfig, // which, the four designations, directions, latches; converted pin by pin
    I2cWrite,  // address, length, speed, then the first `length` data texts
    I2cRead,   // address, length, speed
    VidPidRead // no texts: the VID, and the PID only after a good VID
};

struct Operation
{
    std::string_view name;
    Kind kind;
    Style style;
    std::size_t textCount;
    // The call the converted values make: "%" stands for the next value in decimal, "%b" for its
    // low 8 bits. PinConfig and the I2C transfers add the bytes handed over themselves.
    const char* call;
    std::size_t bufferSize; // of the caller's buffer, for the string and version reads
    void (*run)(DeviceWrapper&, const Texts&, Outputs&);
};

using W = DeviceWrapper;
using O = Outputs;
using T = Texts;

// clang-format off
const Operation kOperations[] = {
    {"DLLStart", Kind::Frame, Style::InOut, 0, "DllInit()", 0,
     [](W& w, const T&, O& o) { w.DLLStart(o.Response1, o.Response2); }},
    {"Get_Connection_Status", Kind::Frame, Style::InOut, 0, "GetConnectionStatus()", 0,
     [](W& w, const T&, O& o) { w.Get_Connection_Status(o.Response1, o.Response2); }},
    {"Get_Device_Count", Kind::Frame, Style::InOut, 0, "GetDevCount()", 0,
     [](W& w, const T&, O& o) { w.Get_Device_Count(o.Response1); }},

    {"Get_VID_PID", Kind::VidPidRead, Style::InOut, 0, "", 0,
     [](W& w, const T&, O& o) { w.Get_VID_PID(o.Response2, o.extra, o.Response1); }},
    {"Set_VID_PID", Kind::VidPid, Style::InOut, 2, "SetUsbVidPid(%,%)", 0,
     [](W& w, const T& t, O& o) { w.Set_VID_PID(t[0], t[1], o.Response1, o.Response2); }},
    {"Get_Power_Source", Kind::Frame, Style::InOut, 0, "GetUsbPowerSource()", 0,
     [](W& w, const T&, O& o) { w.Get_Power_Source(o.Response2, o.Response1); }},
    {"Set_Power_Source", Kind::ZeroOrOne, Style::InOut, 1, "SetUsbPowerSource(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_Power_Source(t[0], o.Response1, o.Response2); }},
    {"Get_Rem_Wakeup_Enable", Kind::Frame, Style::InOut, 0, "GetUsbRemoteWakeupEnable()", 0,
     [](W& w, const T&, O& o) { w.Get_Rem_Wakeup_Enable(o.Response1, o.Response2); }},
    {"Set_Rem_Wakeup_Enable", Kind::ZeroOrOne, Style::InOut, 1, "SetUsbRemoteWakeupEnable(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_Rem_Wakeup_Enable(t[0], o.Response1, o.Response2); }},
    {"Get_Current_Requirement", Kind::Frame, Style::InOut, 0, "GetUsbCurrentRequirement()", 0,
     [](W& w, const T&, O& o) { w.Get_Current_Requirement(o.Response1, o.Response2); }},
    {"Set_Current_Requirement", Kind::Frame, Style::InOut, 1, "SetUsbCurrentRequirement(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_Current_Requirement(t[0], o.Response1, o.Response2); }},
    {"Get_Manufacturer", Kind::Frame, Style::InOut, 0, "GetUsbStringManufacturer(*)", mcp2221::kManufacturerSize,
     [](W& w, const T&, O& o) { w.Get_Manufacturer(o.buffer.data(), o.Response1); }},
    {"Get_Descriptor", Kind::Frame, Style::InOut, 0, "GetUsbStringDescriptor(*)", mcp2221::kDescriptorSize,
     [](W& w, const T&, O& o) { w.Get_Descriptor(o.buffer.data(), o.Response1); }},
    {"Get_Ser_Number", Kind::Frame, Style::InOut, 0, "GetSerialNumber(*)", mcp2221::kSerialNumberSize,
     [](W& w, const T&, O& o) { w.Get_Ser_Number(o.buffer.data(), o.Response1); }},
    {"Get_Fac_Ser_Number", Kind::Frame, Style::InOut, 0, "GetFactorySerialNumber(*)", mcp2221::kFactorySerialNumberSize,
     [](W& w, const T&, O& o) { w.Get_Fac_Ser_Number(o.buffer.data(), o.Response1); }},
    {"Get_Ser_Num_En_Enable", Kind::Frame, Style::InOut, 0, "GetSerialNumberEnumerationEnable()", 0,
     [](W& w, const T&, O& o) { w.Get_Ser_Num_En_Enable(o.Response1, o.Response2); }},
    {"Set_Ser_Num_En_Enable", Kind::ZeroOrOne, Style::InOut, 1, "SetSerialNumberEnumerationEnable(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_Ser_Num_En_Enable(t[0], o.Response1, o.Response2); }},
    {"Get_Firmware_Version", Kind::Frame, Style::InOut, 0, "GetFirmwareVersion(*)", mcp2221::kVersionSize,
     [](W& w, const T&, O& o) { w.Get_Firmware_Version(o.buffer.data(), o.Response1, o.Response2); }},
    {"Get_Hardware_Version", Kind::Frame, Style::InOut, 0, "GetHardwareVersion(*)", mcp2221::kVersionSize,
     [](W& w, const T&, O& o) { w.Get_Hardware_Version(o.buffer.data(), o.Response1, o.Response2); }},

    {"Get_Int_Pin_Mode", Kind::Frame, Style::Out, 1, "GetInterruptPinMode(%)", 0,
     [](W& w, const T& t, O& o) { w.Get_Int_Pin_Mode(t[0], o.Response1, o.Response2); }},
    {"Set_Int_Pin_Mode", Kind::Frame, Style::Out, 2, "SetInterruptPinMode(%,%)", 0,
     [](W& w, const T& t, O& o) { w.Set_Int_Pin_Mode(t[0], t[1], o.Response1, o.Response2); }},
    {"Get_Clock_Pin_Div_Val", Kind::Frame, Style::Out, 1, "GetClockPinDividerValue(%)", 0,
     [](W& w, const T& t, O& o) { w.Get_Clock_Pin_Div_Val(t[0], o.Response1, o.Response2, o.extra); }},
    {"Get_Clock_Pin_Duty_Cycle", Kind::Frame, Style::Out, 1, "GetClockPinDutyCycle(%)", 0,
     [](W& w, const T& t, O& o) { w.Get_Clock_Pin_Duty_Cycle(t[0], o.Response1, o.Response2, o.extra); }},
    {"Set_Clock_Pin_Config", Kind::Frame, Style::Out, 3, "SetClockPinConfiguration(%,%,%)", 0,
     [](W& w, const T& t, O& o) { w.Set_Clock_Pin_Config(t[0], t[1], t[2], o.Response1, o.Response2); }},
    {"Get_GP_Pin_Config", Kind::Frame, Style::Out, 1, "GetGpPinConfiguration(%,*,*,*)", 0,
     [](W& w, const T& t, O& o) {
         w.Get_GP_Pin_Config(t[0], o.designations, o.directions, o.latches, o.Response1, o.Response2);
     }},
    {"Set_GP_Pin_Config", Kind::PinConfig, Style::Out, 13, "SetGpPinConfiguration(%b,*,*,*)", 0,
     [](W& w, const T& t, O& o) {
         w.Set_GP_Pin_Config(t[0], {t[1], t[2], t[3], t[4]}, {t[5], t[6], t[7], t[8]}, {t[9], t[10], t[11], t[12]},
                             o.Response1, o.Response2);
     }},
    {"Get_GP_Pin_Dir", Kind::Frame, Style::Out, 2, "GetGpPinDirection(%,%)", 0,
     [](W& w, const T& t, O& o) { w.Get_GP_Pin_Dir(t[0], t[1], o.Response1, o.Response2); }},
    {"Set_GP_Pin_Dir", Kind::Frame, Style::Out, 3, "SetGpPinDirection(%,%,%)", 0,
     [](W& w, const T& t, O& o) { w.Set_GP_Pin_Dir(t[0], t[1], t[2], o.Response1, o.Response2); }},

    {"Get_DAC_Vref", Kind::Frame, Style::Out, 0, "GetDacVoltageReference()", 0,
     [](W& w, const T&, O& o) { w.Get_DAC_Vref(o.Response1, o.Response2); }},
    {"Set_DAC_Vref", Kind::Frame, Style::Out, 2, "SetDacVoltageReference(%,%)", 0,
     [](W& w, const T& t, O& o) { w.Set_DAC_Vref(t[0], t[1], o.Response1, o.Response2); }},
    {"Get_DAC_Value", Kind::Frame, Style::Out, 0, "GetDacValue()", 0,
     [](W& w, const T&, O& o) { w.Get_DAC_Value(o.Response1, o.Response2); }},
    {"Set_DAC_Value", Kind::Frame, Style::Out, 2, "SetDacValue(%,%)", 0,
     [](W& w, const T& t, O& o) { w.Set_DAC_Value(t[0], t[1], o.Response1, o.Response2); }},
    {"Get_ADC_Ref", Kind::Frame, Style::Out, 0, "GetAdcVoltageReference()", 0,
     [](W& w, const T&, O& o) { w.Get_ADC_Ref(o.Response1, o.Response2); }},
    {"Set_ADC_Ref", Kind::Frame, Style::Out, 2, "SetAdcVoltageReference(%,%)", 0,
     [](W& w, const T& t, O& o) { w.Set_ADC_Ref(t[0], t[1], o.Response1, o.Response2); }},
    {"Get_In_Pin_Val_LEDUartTx", Kind::Frame, Style::Out, 0, "GetInitialPinValueLedUartTx()", 0,
     [](W& w, const T&, O& o) { w.Get_In_Pin_Val_LEDUartTx(o.Response1, o.Response2); }},
    {"Set_In_Pin_Val_LEDUartTx", Kind::Frame, Style::Out, 1, "SetInitialPinValueLedUartTx(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_In_Pin_Val_LEDUartTx(t[0], o.Response1, o.Response2); }},
    {"Get_In_Pin_Val_LEDUartRx", Kind::Frame, Style::Out, 0, "GetInitialPinValueLedUartRx()", 0,
     [](W& w, const T&, O& o) { w.Get_In_Pin_Val_LEDUartRx(o.Response1, o.Response2); }},
    {"Set_In_Pin_Val_LEDUartRx", Kind::Frame, Style::Out, 1, "SetInitialPinValueLedUartRx(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_In_Pin_Val_LEDUartRx(t[0], o.Response1, o.Response2); }},
    {"Get_In_Pin_Val_LEDI2C", Kind::Frame, Style::Out, 0, "GetInitialPinValueLedI2c()", 0,
     [](W& w, const T&, O& o) { w.Get_In_Pin_Val_LEDI2C(o.Response1, o.Response2); }},
    {"Set_In_Pin_Val_LEDI2C", Kind::Frame, Style::Out, 1, "SetInitialPinValueLedI2c(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_In_Pin_Val_LEDI2C(t[0], o.Response1, o.Response2); }},
    {"Get_In_Pin_Val_Sspnd", Kind::Frame, Style::Out, 0, "GetInitialPinValueSspnd()", 0,
     [](W& w, const T&, O& o) { w.Get_In_Pin_Val_Sspnd(o.Response1, o.Response2); }},
    {"Set_In_Pin_Val_Sspnd", Kind::Frame, Style::Out, 1, "SetInitialPinValueSspnd(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_In_Pin_Val_Sspnd(t[0], o.Response1, o.Response2); }},
    {"Get_In_Pin_Val_USBcfg", Kind::Frame, Style::Out, 0, "GetInitialPinValueUsbcfg()", 0,
     [](W& w, const T&, O& o) { w.Get_In_Pin_Val_USBcfg(o.Response1, o.Response2); }},
    {"Set_In_Pin_Val_USBcfg", Kind::Frame, Style::Out, 1, "SetInitialPinValueUsbcfg(%)", 0,
     [](W& w, const T& t, O& o) { w.Set_In_Pin_Val_USBcfg(t[0], o.Response1, o.Response2); }},

    {"Reset_Device", Kind::Frame, Style::Out, 0, "ResetDevice()", 0,
     [](W& w, const T&, O& o) { w.Reset_Device(o.Response1, o.Response2); }},
    {"Get_ADC_Data", Kind::Frame, Style::Out, 0, "GetAdcData(*)", 0,
     [](W& w, const T&, O& o) { w.Get_ADC_Data(o.adc, o.Response1, o.Response2); }},
    {"Clear_Int_Pin_State", Kind::Frame, Style::Out, 0, "ClearInterruptPinState()", 0,
     [](W& w, const T&, O& o) { w.Clear_Int_Pin_State(o.Response1, o.Response2); }},
    {"Read_GPIO_PinValue", Kind::Frame, Style::Out, 1, "ReadGpioPinValue(%)", 0,
     [](W& w, const T& t, O& o) { w.Read_GPIO_PinValue(t[0], o.Response1, o.Response2); }},
    {"Write_GPIO_PinValue", Kind::Frame, Style::Out, 2, "WriteGpioPinValue(%,%)", 0,
     [](W& w, const T& t, O& o) { w.Write_GPIO_PinValue(t[0], t[1], o.Response1, o.Response2); }},

    {"Write_I2C_Data", Kind::I2cWrite, Style::Out, 3, "WriteI2cData(%b,*,%,%)", 0, nullptr},
    {"Read_I2C_Data", Kind::I2cRead, Style::Out, 3, "ReadI2cData(%,*,%,%)", 0,
     [](W& w, const T& t, O& o) { w.Read_I2C_Data(t[0], t[1], t[2], *o.data, o.Response1, o.Response2); }},
    {"Stop_I2C_DataTransfer", Kind::Frame, Style::Out, 0, "StopI2cDataTransfer()", 0,
     [](W& w, const T&, O& o) { w.Stop_I2C_DataTransfer(o.Response1, o.Response2); }},
};
// clang-format on

const Operation* findOperation(std::string_view name)
{
    for (const Operation& operation : kOperations)
        if (operation.name == name)
            return &operation;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// What the reference says an operation must do with its texts

struct Expected
{
    std::optional<std::string> error; // the text a ConversionError must name
    std::vector<std::string> calls;   // the library calls, as the recording double notes them
};

// Gives the values of `texts` when every one is accepted and converts; otherwise fills in
// `expected` (no call, and the error's text if one did not convert) and gives nothing.
std::optional<std::vector<int32_t>> convertAll(const Texts& texts, Expected& expected)
{
    if (!std::all_of(texts.begin(), texts.end(), reference::isAccepted))
        return std::nullopt;
    std::vector<int32_t> values;
    for (const std::string& text : texts) {
        const std::optional<int32_t> value = reference::parse(text);
        if (!value) {
            expected.error = text;
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

std::string low8(int32_t value)
{
    return std::to_string(static_cast<uint32_t>(value) & 0xFFu);
}

// The call pattern with the values in place.
std::string callLine(const char* pattern, const std::vector<int32_t>& values)
{
    std::string line;
    std::size_t next = 0;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '%') {
            line += *p;
            continue;
        }
        const int32_t value = next < values.size() ? values[next] : 0;
        ++next;
        if (p[1] == 'b') {
            line += low8(value);
            ++p;
        } else {
            line += std::to_string(value);
        }
    }
    return line;
}

std::string byteList(const std::vector<int32_t>& values)
{
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? " " : "") + low8(values[i]);
    return text + "]";
}

// The data texts of a write: those given after the speed, repeated over all 1024.
std::unique_ptr<I2cDataTexts> dataTexts(const Texts& given)
{
    auto data = std::make_unique<I2cDataTexts>();
    for (std::size_t k = 0; !given.empty() && k < data->size(); ++k)
        (*data)[k] = given[k % given.size()];
    return data;
}

Expected expectation(const Operation& operation, const Texts& texts, const I2cDataTexts* data)
{
    Expected expected;
    const Texts arguments(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(operation.textCount));
    switch (operation.kind) {
    case Kind::Frame:
        if (const auto values = convertAll(arguments, expected))
            expected.calls = {callLine(operation.call, *values)};
        break;
    case Kind::ZeroOrOne:
        if (const auto values = convertAll(arguments, expected); values && ((*values)[0] == 0 || (*values)[0] == 1))
            expected.calls = {callLine(operation.call, *values)};
        break;
    case Kind::VidPid: {
        const Texts cut{arguments[0].substr(0, 4), arguments[1].substr(0, 4)};
        if (!std::all_of(cut.begin(), cut.end(), reference::isAccepted))
            break;
        if (const auto values = convertAll({"$" + cut[0], "$" + cut[1]}, expected))
            expected.calls = {callLine(operation.call, *values)};
        break;
    }
    case Kind::PinConfig: {
        Texts inOrder{arguments[0]};
        for (std::size_t pin = 0; pin < mcp2221::kPinCount; ++pin)
            for (std::size_t kind = 0; kind < 3; ++kind)
                inOrder.push_back(arguments[1 + 4 * kind + pin]);
        const auto values = convertAll(inOrder, expected);
        if (!values)
            break;
        std::string line = callLine(operation.call, *values);
        for (std::size_t kind = 0; kind < 3; ++kind) {
            std::vector<int32_t> pins;
            for (std::size_t pin = 0; pin < mcp2221::kPinCount; ++pin)
                pins.push_back((*values)[1 + 3 * pin + kind]);
            line += byteList(pins);
        }
        expected.calls = {line};
        break;
    }
    case Kind::I2cWrite:
    case Kind::I2cRead: {
        const auto values = convertAll(arguments, expected);
        if (!values || (*values)[1] < 0 || (*values)[1] > mcp2221::kMaxI2cTransfer)
            break;
        std::string line = callLine(operation.call, *values);
        if (operation.kind == Kind::I2cWrite) {
            // Only now the first `length` data texts, tested and converted like the others.
            const auto count = static_cast<std::ptrdiff_t>((*values)[1]);
            const auto bytes = convertAll(Texts(data->begin(), data->begin() + count), expected);
            if (!bytes)
                break;
            if (count > 0)
                line += byteList(*bytes);
        }
        expected.calls = {line};
        break;
    }
    case Kind::VidPidRead:
        break; // checked on its own: the calls depend on the VID read
    }
    return expected;
}

// ---------------------------------------------------------------------------------------------
// Running one record

struct Context
{
    Context() = default;
    Context(const Context&) = delete; // the chip's clock refers to this context
    Context& operator=(const Context&) = delete;

    // The chip's time moves on by a fixed step at every look, so that the pins' signals change
    // within an input and the same input always sees the same readings.
    device::Elapsed time{0};
    SimulatedChip chip{[this] { return time += device::Elapsed{250}; }};
    RecordingLibrary library{chip};
    DeviceWrapper wrapper{library};
    Outputs out;
};

std::string shown(const std::string& text)
{
    std::string result = "\"";
    for (std::size_t i = 0; i < text.size() && i < 80; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            result += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            result += escaped;
        }
    }
    if (text.size() > 80)
        result += "...(" + std::to_string(text.size()) + " characters)";
    return result + "\"";
}

[[noreturn]] void violation(const Operation& operation, const Texts& texts, const std::vector<std::string>& calls,
                            const std::string& what)
{
    std::fprintf(stderr, "\nOperationFuzzer: %s: %s\n  texts:", std::string(operation.name).c_str(), what.c_str());
    for (const std::string& text : texts)
        std::fprintf(stderr, " %s", shown(text).c_str());
    std::fprintf(stderr, "\n  library calls:");
    for (const std::string& call : calls)
        std::fprintf(stderr, " %s", shown(call).c_str());
    std::fprintf(stderr, "\n");
    std::abort();
}

void traceRecord(const Operation& operation, const Texts& texts, const std::vector<std::string>& calls,
                 const std::optional<std::string>& error)
{
    std::fprintf(stderr, "%s", std::string(operation.name).c_str());
    for (const std::string& text : texts)
        std::fprintf(stderr, " %s", shown(text).c_str());
    if (error)
        std::fprintf(stderr, " -> ConversionError %s", shown(*error).c_str());
    for (const std::string& call : calls)
        std::fprintf(stderr, " -> %s", shown(call).c_str());
    std::fprintf(stderr, "\n");
}

// Lets the library answer `result` in the chip's place, filling the buffers it writes with bytes
// taken from the input; the hooks stay for this record only.
void answerInChipsPlace(RecordingLibrary& library, FuzzedDataProvider& input, int32_t result)
{
    const auto fill = [&input, result](uint8_t* bytes, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            bytes[k] = input.ConsumeIntegral<uint8_t>();
        return result;
    };
    library.answer = result;
    library.GetUsbStringManufacturerHook = [fill](uint8_t* b) { return fill(b, mcp2221::kManufacturerSize); };
    library.GetUsbStringDescriptorHook = [fill](uint8_t* b) { return fill(b, mcp2221::kDescriptorSize); };
    library.GetSerialNumberHook = [fill](uint8_t* b) { return fill(b, mcp2221::kSerialNumberSize); };
    library.GetFactorySerialNumberHook = [fill](uint8_t* b) { return fill(b, mcp2221::kFactorySerialNumberSize); };
    library.GetFirmwareVersionHook = [fill](uint8_t* b) { return fill(b, mcp2221::kVersionSize); };
    library.GetHardwareVersionHook = [fill](uint8_t* b) { return fill(b, mcp2221::kVersionSize); };
    library.GetGpPinConfigurationHook = [fill, result](int32_t, uint8_t* designations, uint8_t* directions,
                                                       uint8_t* values) {
        for (uint8_t* pins : {designations, directions, values})
            fill(pins, mcp2221::kPinCount);
        return result;
    };
    library.GetAdcDataHook = [fill, result](uint16_t* values) {
        std::array<uint8_t, 2 * mcp2221::kAdcChannelCount> bytes{};
        fill(bytes.data(), bytes.size());
        for (std::size_t channel = 0; channel < mcp2221::kAdcChannelCount; ++channel)
            values[channel] = static_cast<uint16_t>(bytes[2 * channel] | bytes[2 * channel + 1] << 8);
        return result;
    };
    library.ReadI2cDataHook = [fill](int32_t, uint8_t* bytes, int32_t count, int32_t) {
        return fill(bytes, static_cast<std::size_t>(std::max(count, 0)));
    };
}

void answerFromTheChip(RecordingLibrary& library)
{
    library.answer.reset();
    library.GetUsbStringManufacturerHook = nullptr;
    library.GetUsbStringDescriptorHook = nullptr;
    library.GetSerialNumberHook = nullptr;
    library.GetFactorySerialNumberHook = nullptr;
    library.GetFirmwareVersionHook = nullptr;
    library.GetHardwareVersionHook = nullptr;
    library.GetGpPinConfigurationHook = nullptr;
    library.GetAdcDataHook = nullptr;
    library.ReadI2cDataHook = nullptr;
}

void runRecord(Context& context, FuzzedDataProvider& input)
{
    constexpr std::size_t kMaxTextLength = 300;
    const Operation* found = findOperation(input.ConsumeRandomLengthString(40));
    if (found == nullptr)
        return;
    const Operation& operation = *found;
    Texts texts;
    for (std::size_t i = 0; i < operation.textCount; ++i)
        texts.push_back(input.ConsumeRandomLengthString(kMaxTextLength));
    std::unique_ptr<I2cDataTexts> data;
    if (operation.kind == Kind::I2cWrite) {
        Texts given(input.ConsumeIntegralInRange<std::size_t>(0, 8));
        for (std::string& text : given)
            text = input.ConsumeRandomLengthString(kMaxTextLength);
        texts.insert(texts.end(), given.begin(), given.end());
        data = dataTexts(given);
    }
    if (input.ConsumeBool())
        answerInChipsPlace(context.library, input, input.ConsumeIntegral<int32_t>());

    Outputs& out = context.out;
    out.reset(operation.bufferSize);
    context.library.calls.clear();
    std::optional<std::string> error;
    try {
        if (operation.kind == Kind::I2cWrite)
            context.wrapper.Write_I2C_Data(texts[0], *data, texts[1], texts[2], out.Response1, out.Response2);
        else
            operation.run(context.wrapper, texts, out);
    } catch (const ConversionError& conversionError) {
        error = conversionError.text();
        if (conversionError.what() != reference::conversionMessage(conversionError.text()))
            violation(operation, texts, context.library.calls,
                      "the ConversionError says " + shown(conversionError.what()));
    }
    answerFromTheChip(context.library);
    const std::vector<std::string>& calls = context.library.calls;
    const auto fail = [&](const std::string& what) { violation(operation, texts, calls, what); };
    if (std::getenv("OPERATION_FUZZER_TRACE") != nullptr) // what each record of an input does
        traceRecord(operation, texts, calls, error);

    if (operation.kind == Kind::VidPidRead) {
        if (calls.empty() || calls.size() > 2 || calls[0] != "GetUsbVid()" ||
            (calls.size() == 2 && calls[1] != "GetUsbPid()"))
            fail("the VID and PID are not read one after the other");
        return;
    }

    const Expected expected = expectation(operation, texts, data.get());
    if (error != expected.error)
        fail(expected.error ? "no ConversionError naming " + shown(*expected.error) + ", but " +
                                  (error ? "one naming " + shown(*error) : std::string("none"))
                            : "a ConversionError naming " + shown(*error) + " where every text converts");
    if (calls != expected.calls)
        fail(expected.calls.empty() ? "the library was called where its rules allow no call"
                                    : "the library saw other calls than " + shown(expected.calls.front()));
    if (error) {
        // The outputs stay as the operation's style leaves them before its first step.
        const std::string& left = operation.style == Style::Out ? std::string() : kUntouched;
        for (const std::string* text : out.all())
            if (*text != kUntouched && *text != left)
                fail("after the ConversionError an output reads " + shown(*text));
        if (operation.style == Style::Out && (out.Response1 != "" || out.Response2 != ""))
            fail("after the ConversionError Response1 and Response2 are not empty");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh chip for every input, so that each input alone decides what happens.
    auto context = std::make_unique<Context>();
    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0)
        runRecord(*context, input);
    return 0;
}
