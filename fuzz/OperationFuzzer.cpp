// Drives random wrapper operations with random argument texts against the simulated chip, seen
// through a spy library that forwards every call and records it. After each operation it checks,
// from a model of the operation's rules kept apart from the wrapper's code:
//  - the exact output texts, which therefore are only texts the operation may give;
//  - that a rejected text (the rejection pair) or an unconvertible one (ConversionError) never
//    reaches the library, and that otherwise the library sees exactly the expected calls;
//  - that no I2C count outside 0 to 1024 and no null buffer is ever handed to the library.
// Any violation prints what was expected and aborts.
//
// Input: records separated by "\n". A record's first byte picks the operation (byte - '0',
// modulo the number of operations); the rest is split at "|" into argument texts, in the order
// of the operation's parameters (missing ones are empty). Two forms are read specially:
//  - a first text "!r1,r2,...[;bytes]" makes the spy answer r1, r2, ... (decimal, "-" allowed,
//    or "$" and hexadecimal; the last repeats) in place of the chip's results, and fill the
//    buffers the library writes with the bytes after ";", so that every result and every
//    buffer content reaches the decoding, not only those the chip gives;
//  - a text "*N:pattern" stands for the pattern repeated N times (at most 131072 characters),
//    and "*N:pattern:tail" for the same followed by the tail, for very long texts and long runs
//    of leading zeros ("*3000:0:1025").
// Write_I2C_Data takes its data texts from the texts after the speed, repeated to fill all 1024
// (at most 256 KiB of text; the rest stay empty).

#include "simulator/SimulatedChip.h"
#include "wrapper/BridgeFunctions.h"
#include "wrapper/DeviceWrapper.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The spy library

enum class Fn
{
#define FUZZ_FUNCTION_ENUM(name, arity, types) name,
    BRIDGE_LIBRARY_FUNCTIONS(FUZZ_FUNCTION_ENUM)
#undef FUZZ_FUNCTION_ENUM
};

constexpr const char* kFunctionNames[] = {
#define FUZZ_FUNCTION_NAME(name, arity, types) #name,
    BRIDGE_LIBRARY_FUNCTIONS(FUZZ_FUNCTION_NAME)
#undef FUZZ_FUNCTION_NAME
};

const char* functionName(Fn fn)
{
    return kFunctionNames[static_cast<std::size_t>(fn)];
}

constexpr int32_t kMaxTransfer = 1024;

// One call as the library saw it: arguments as numbers (pointers as addresses), the result the
// wrapper got, and the buffer contents the call read or wrote, as the wrapper sees them.
struct Call
{
    Fn fn{};
    std::array<int64_t, 4> args{};
    int32_t result = 0;
    std::vector<int> data;
};

[[noreturn]] void violation(const std::string& what);

class SpyLibrary : public BridgeLibrary
{
public:
    explicit SpyLibrary(BridgeLibrary& inner) : inner_(inner) {}

    std::vector<Call> calls;

    // Results and buffer bytes given in place of the chip's, for the next operation only.
    std::vector<int32_t> forcedResults;
    std::string fillBytes;

    void endOperation()
    {
        forcedResults.clear();
        fillBytes.clear();
        forcedIndex_ = 0;
    }

#define FUZZ_SPY_FUNCTION(name, arity, types)                                                                          \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        Call& call = begin(Fn::name, std::make_tuple(BRIDGE_ARGS(arity)));                                             \
        guard(call);                                                                                                   \
        return finish(call, inner_.name(BRIDGE_ARGS(arity)));                                                          \
    }
    BRIDGE_LIBRARY_FUNCTIONS(FUZZ_SPY_FUNCTION)
#undef FUZZ_SPY_FUNCTION

private:
    template <class T> static int64_t number(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return static_cast<int64_t>(reinterpret_cast<intptr_t>(value));
        else
            return static_cast<int64_t>(value);
    }

    template <class Tuple> Call& begin(Fn fn, const Tuple& arguments)
    {
        Call& call = calls.emplace_back();
        call.fn = fn;
        std::apply(
            [&](const auto&... argument) {
                std::size_t i = 0;
                ((call.args[i++] = number(argument)), ...);
            },
            arguments);
        return call;
    }

    template <class T> static T* pointer(int64_t address)
    {
        return reinterpret_cast<T*>(static_cast<intptr_t>(address));
    }

    // What the library must never be handed, checked before the chip sees it.
    static void guard(const Call& call)
    {
        const auto needsBuffer = [&](std::size_t index) {
            if (call.args[index] == 0)
                violation(std::string(functionName(call.fn)) + " was handed a null buffer");
        };
        switch (call.fn) {
        case Fn::WriteI2cData:
        case Fn::ReadI2cData:
            if (call.args[2] < 0 || call.args[2] > kMaxTransfer)
                violation(std::string(functionName(call.fn)) + " was handed the count " + std::to_string(call.args[2]));
            needsBuffer(1);
            break;
        case Fn::GetGpPinConfiguration:
        case Fn::SetGpPinConfiguration:
            needsBuffer(1), needsBuffer(2), needsBuffer(3);
            break;
        case Fn::GetAdcData:
            needsBuffer(0);
            break;
        default:
            break;
        }
    }

    uint8_t fillByte(std::size_t k) const
    {
        return static_cast<uint8_t>(fillBytes[k % fillBytes.size()]);
    }

    int32_t finish(Call& call, int32_t result)
    {
        if (!forcedResults.empty()) {
            result = forcedResults[std::min(forcedIndex_, forcedResults.size() - 1)];
            ++forcedIndex_;
        }
        call.result = result;
        const bool fill = !fillBytes.empty();
        switch (call.fn) {
        case Fn::GetGpPinConfiguration:
            for (std::size_t a = 1; a <= 3; ++a)
                for (std::size_t pin = 0; pin < 4; ++pin) {
                    uint8_t* bytes = pointer<uint8_t>(call.args[a]);
                    if (fill)
                        bytes[pin] = fillByte(4 * (a - 1) + pin);
                    call.data.push_back(bytes[pin]);
                }
            break;
        case Fn::SetGpPinConfiguration:
            for (std::size_t a = 1; a <= 3; ++a)
                for (std::size_t pin = 0; pin < 4; ++pin)
                    call.data.push_back(pointer<const uint8_t>(call.args[a])[pin]);
            break;
        case Fn::GetAdcData:
            for (std::size_t channel = 0; channel < 3; ++channel) {
                uint16_t* values = pointer<uint16_t>(call.args[0]);
                if (fill)
                    values[channel] = static_cast<uint16_t>(fillByte(2 * channel) | fillByte(2 * channel + 1) << 8);
                call.data.push_back(values[channel]);
            }
            break;
        case Fn::WriteI2cData:
        case Fn::ReadI2cData:
            for (int64_t k = 0; k < call.args[2]; ++k) {
                uint8_t* bytes = pointer<uint8_t>(call.args[1]);
                if (fill && call.fn == Fn::ReadI2cData)
                    bytes[k] = fillByte(static_cast<std::size_t>(k));
                call.data.push_back(bytes[k]);
            }
            break;
        default:
            break;
        }
        return result;
    }

    BridgeLibrary& inner_;
    std::size_t forcedIndex_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The operation being checked, its texts and its outputs

// What every output holds before an operation, so that one the rules leave alone is told apart
// from one that was emptied.
const std::string kUntouched = "(untouched)";

struct Outputs
{
    std::string Response1, Response2, extra;
    std::array<std::string, 4> designations, directions, latches;
    std::array<std::string, 3> adc;
    I2cDataTexts data; // the read's 1024 result texts

    void reset(bool withData)
    {
        for (std::string* text : {&Response1, &Response2, &extra})
            *text = kUntouched;
        for (auto* texts : {&designations, &directions, &latches})
            texts->fill(kUntouched);
        adc.fill(kUntouched);
        if (withData)
            data.fill(kUntouched);
    }
};

using Texts = std::vector<std::string>;

struct Context
{
    Context() = default;
    Context(const Context&) = delete; // the chip's clock refers to this context
    Context& operator=(const Context&) = delete;

    // The chip's time moves on by a fixed step at every look, so that the pins' signals change
    // within an input and the same input always sees the same readings.
    device::Elapsed time{0};
    SimulatedChip chip{[this] { return time += device::Elapsed{250}; }};
    SpyLibrary spy{chip};
    DeviceWrapper wrapper{spy};
    Outputs out;
    const char* operation = "";
    const Texts* texts = nullptr;
};

Context* current = nullptr;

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

[[noreturn]] void violation(const std::string& what)
{
    std::fprintf(stderr, "\nOperationFuzzer: %s\n", what.c_str());
    if (current != nullptr) {
        std::fprintf(stderr, "  operation %s, texts:", current->operation);
        if (current->texts != nullptr)
            for (const std::string& text : *current->texts)
                std::fprintf(stderr, " %s", shown(text).c_str());
        std::fprintf(stderr, "\n  library calls:");
        for (const Call& call : current->spy.calls)
            std::fprintf(stderr, " %s=%d", functionName(call.fn), call.result);
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

void expectText(const std::string& actual, const std::string& expected, const char* output)
{
    if (actual != expected)
        violation(std::string(output) + " is " + shown(actual) + ", expected " + shown(expected));
}

template <std::size_t N>
void expectTexts(const std::array<std::string, N>& actual, const std::string& expected, const char* output)
{
    for (const std::string& text : actual)
        expectText(text, expected, output);
}

// How an operation ended: the text a ConversionError named, if one left it, and its calls.
struct Outcome
{
    std::optional<std::string> error;
    std::vector<Call> calls;
};

template <class Operation> Outcome run(Context& context, Operation&& operation)
{
    context.spy.calls.clear();
    Outcome outcome;
    try {
        operation();
    } catch (const ConversionError& error) {
        outcome.error = error.text();
        const std::string message = "'" + error.text() + "' is not a valid integer value";
        if (std::string_view(error.what()) != std::string_view(message.c_str()))
            violation("ConversionError says " + shown(error.what()));
    }
    outcome.calls = context.spy.calls;
    return outcome;
}

// ---------------------------------------------------------------------------------------------
// The model: what each rule gives, written from the operations' rules

std::string decimal(int64_t value)
{
    return std::to_string(value);
}

bool accepted(const std::string& text)
{
    return !text.empty() && IsHexText(text);
}

// The frame's steps up to the call: every text tested, then all converted first to last.
struct Conversion
{
    bool rejected = false;
    std::optional<std::string> failing; // the first text that did not convert
    std::vector<int32_t> values;
};

Conversion convert(const Texts& texts)
{
    Conversion conversion;
    for (const std::string& text : texts)
        if (!accepted(text)) {
            conversion.rejected = true;
            return conversion;
        }
    for (const std::string& text : texts) {
        try {
            conversion.values.push_back(ParseIntText(text));
        } catch (const ConversionError&) {
            conversion.failing = text;
            return conversion;
        }
    }
    return conversion;
}

enum class Style
{
    Out,  // every output emptied on entry
    InOut // only outputs a rule names are written
};

const std::string& unwritten(Style style)
{
    static const std::string empty;
    return style == Style::Out ? empty : kUntouched;
}

void expectNoCall(const Outcome& outcome, const char* why)
{
    if (!outcome.calls.empty())
        violation(std::string(why) + " but the library was called: " + functionName(outcome.calls.front().fn));
}

void expectNoError(const Outcome& outcome)
{
    if (outcome.error)
        violation("unexpected ConversionError naming " + shown(*outcome.error));
}

// A ConversionError naming `failing`, no call, and both results as the style leaves them.
void expectError(const Outcome& outcome, const std::string& failing, const Outputs& out, Style style)
{
    if (!outcome.error)
        violation("expected a ConversionError naming " + shown(failing));
    expectText(*outcome.error, failing, "the text the ConversionError names");
    expectNoCall(outcome, "a text did not convert");
    expectText(out.Response1, unwritten(style), "Response1");
    expectText(out.Response2, unwritten(style), "Response2");
}

void expectRejection(const Outcome& outcome, const Outputs& out)
{
    expectNoError(outcome);
    expectNoCall(outcome, "a text was rejected");
    expectText(out.Response1, "-66", "Response1");
    expectText(out.Response2, "NoHEX", "Response2");
}

// The arguments the library must see; nullopt stands for a buffer of the wrapper's own.
using Expected = std::vector<std::optional<int64_t>>;

const Call& expectCall(const Outcome& outcome, std::size_t index, Fn fn, const Expected& args)
{
    expectNoError(outcome);
    if (outcome.calls.size() <= index || outcome.calls[index].fn != fn)
        violation(std::string("expected the call ") + functionName(fn) + " as call " + std::to_string(index + 1) +
                  " of " + std::to_string(outcome.calls.size()));
    const Call& call = outcome.calls[index];
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] && call.args[i] != *args[i])
            violation(std::string(functionName(fn)) + " argument " + std::to_string(i + 1) + " is " +
                      decimal(call.args[i]) + ", expected " + decimal(*args[i]));
    return call;
}

const Call& expectOnlyCall(const Outcome& outcome, Fn fn, const Expected& args)
{
    const Call& call = expectCall(outcome, 0, fn, args);
    if (outcome.calls.size() != 1)
        violation(std::to_string(outcome.calls.size()) + " library calls, expected one");
    return call;
}

Expected asArguments(const std::vector<int32_t>& values)
{
    return Expected(values.begin(), values.end());
}

int64_t address(const void* buffer)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(buffer));
}

int64_t low8(int32_t value)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu);
}

// A status rule; nullopt leaves Response2 unwritten.
using Status = std::optional<std::string> (*)(int32_t);

std::optional<std::string> signStatus(int32_t r)
{
    return r < 0 ? "FAIL" : "OK";
}

std::optional<std::string> zeroIsOk(int32_t r)
{
    return r == 0 ? "OK" : "FAIL";
}

std::optional<std::string> powerSourceStatus(int32_t r)
{
    if (r == 0)
        return "Bus-powered";
    if (r == 1)
        return "Self-powered";
    if (r < 0)
        return "FAIL";
    return std::nullopt;
}

std::optional<std::string> wakeupStatus(int32_t r)
{
    if (r == 0)
        return "Disabled";
    if (r == 1)
        return "Enabled";
    if (r < 0)
        return "FAIL";
    return std::nullopt;
}

std::optional<std::string> enumerationStatus(int32_t r)
{
    return r == 0 ? "Disabled" : r == 1 ? "Enabled" : "FAIL";
}

std::optional<std::string> currentStatus(int32_t r)
{
    return r < 0 ? "FAIL" : "mA";
}

std::optional<std::string> currentSetStatus(int32_t r)
{
    return r == 0 ? "mA" : "FAIL";
}

std::optional<std::string> directionStatus(int32_t r)
{
    return r == 0 ? "Output" : r == 1 ? "Input" : "FAIL";
}

std::optional<std::string> referenceStatus(int32_t r)
{
    switch (r) {
    case 0:
        return "Vdd (default)";
    case 1:
        return "1.024V";
    case 2:
        return "2.048V";
    case 3:
        return "4.096V";
    default:
        return r < 0 ? std::optional<std::string>("FAIL") : std::nullopt;
    }
}

void expectStatus(const Outputs& out, Status status, int32_t r, Style style)
{
    expectText(out.Response1, decimal(r), "Response1");
    const std::optional<std::string> word = status(r);
    expectText(out.Response2, word ? *word : unwritten(style), "Response2");
}

// Upper-case hexadecimal, at least four digits, the value read as unsigned.
std::string identifier(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    std::string text;
    do {
        text.insert(text.begin(), "0123456789ABCDEF"[bits % 16]);
        bits /= 16;
    } while (bits != 0);
    while (text.size() < 4)
        text.insert(text.begin(), '0');
    return text;
}

std::string text(const Texts& texts, std::size_t i)
{
    return i < texts.size() ? texts[i] : std::string();
}

Texts first(const Texts& texts, std::size_t count)
{
    Texts result;
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(text(texts, i));
    return result;
}

// ---------------------------------------------------------------------------------------------
// The operations

struct Operation
{
    const char* name;
    bool usesData; // the read's 1024 result texts are among its outputs
    std::function<void(Context&, const Texts&)> check;
};

// Operations that differ only in their texts, their library function and their status rule.
struct Plain
{
    const char* name;
    std::size_t textCount;
    Fn fn;
    Status status;
    Style style;
    void (*invoke)(DeviceWrapper&, const Texts&, Outputs&);
};

void checkPlain(Context& context, const Texts& all, const Plain& plain)
{
    const Texts texts = first(all, plain.textCount);
    Outputs& out = context.out;
    const Outcome outcome = run(context, [&] { plain.invoke(context.wrapper, texts, out); });
    const Conversion conversion = convert(texts);
    if (conversion.rejected)
        return expectRejection(outcome, out);
    if (conversion.failing)
        return expectError(outcome, *conversion.failing, out, plain.style);
    const Call& call = expectOnlyCall(outcome, plain.fn, asArguments(conversion.values));
    expectStatus(out, plain.status, call.result, plain.style);
}

#define FUZZ_INVOKE(expression) [](DeviceWrapper& w, const Texts& t, Outputs& o) { (void)t, w.expression; }

const Plain kPlainOperations[] = {
    {"DLLStart", 0, Fn::DllInit, zeroIsOk, Style::InOut, FUZZ_INVOKE(DLLStart(o.Response1, o.Response2))},
    {"Get_Power_Source", 0, Fn::GetUsbPowerSource, powerSourceStatus, Style::InOut,
     FUZZ_INVOKE(Get_Power_Source(o.Response2, o.Response1))},
    {"Get_Rem_Wakeup_Enable", 0, Fn::GetUsbRemoteWakeupEnable, wakeupStatus, Style::InOut,
     FUZZ_INVOKE(Get_Rem_Wakeup_Enable(o.Response1, o.Response2))},
    {"Get_Current_Requirement", 0, Fn::GetUsbCurrentRequirement, currentStatus, Style::InOut,
     FUZZ_INVOKE(Get_Current_Requirement(o.Response1, o.Response2))},
    {"Set_Current_Requirement", 1, Fn::SetUsbCurrentRequirement, currentSetStatus, Style::InOut,
     FUZZ_INVOKE(Set_Current_Requirement(t[0], o.Response1, o.Response2))},
    {"Get_Ser_Num_En_Enable", 0, Fn::GetSerialNumberEnumerationEnable, enumerationStatus, Style::InOut,
     FUZZ_INVOKE(Get_Ser_Num_En_Enable(o.Response1, o.Response2))},
    {"Get_Int_Pin_Mode", 1, Fn::GetInterruptPinMode, signStatus, Style::Out,
     FUZZ_INVOKE(Get_Int_Pin_Mode(t[0], o.Response1, o.Response2))},
    {"Set_Int_Pin_Mode", 2, Fn::SetInterruptPinMode, signStatus, Style::Out,
     FUZZ_INVOKE(Set_Int_Pin_Mode(t[0], t[1], o.Response1, o.Response2))},
    {"Set_Clock_Pin_Config", 3, Fn::SetClockPinConfiguration, signStatus, Style::Out,
     FUZZ_INVOKE(Set_Clock_Pin_Config(t[0], t[1], t[2], o.Response1, o.Response2))},
    {"Get_GP_Pin_Dir", 2, Fn::GetGpPinDirection, directionStatus, Style::Out,
     FUZZ_INVOKE(Get_GP_Pin_Dir(t[0], t[1], o.Response1, o.Response2))},
    {"Set_GP_Pin_Dir", 3, Fn::SetGpPinDirection, signStatus, Style::Out,
     FUZZ_INVOKE(Set_GP_Pin_Dir(t[0], t[1], t[2], o.Response1, o.Response2))},
    {"Get_DAC_Vref", 0, Fn::GetDacVoltageReference, referenceStatus, Style::Out,
     FUZZ_INVOKE(Get_DAC_Vref(o.Response1, o.Response2))},
    {"Set_DAC_Vref", 2, Fn::SetDacVoltageReference, signStatus, Style::Out,
     FUZZ_INVOKE(Set_DAC_Vref(t[0], t[1], o.Response1, o.Response2))},
    {"Get_DAC_Value", 0, Fn::GetDacValue, signStatus, Style::Out, FUZZ_INVOKE(Get_DAC_Value(o.Response1, o.Response2))},
    {"Set_DAC_Value", 2, Fn::SetDacValue, signStatus, Style::Out,
     FUZZ_INVOKE(Set_DAC_Value(t[0], t[1], o.Response1, o.Response2))},
    {"Get_ADC_Ref", 0, Fn::GetAdcVoltageReference, referenceStatus, Style::Out,
     FUZZ_INVOKE(Get_ADC_Ref(o.Response1, o.Response2))},
    {"Set_ADC_Ref", 2, Fn::SetAdcVoltageReference, signStatus, Style::Out,
     FUZZ_INVOKE(Set_ADC_Ref(t[0], t[1], o.Response1, o.Response2))},
    {"Get_In_Pin_Val_LEDUartTx", 0, Fn::GetInitialPinValueLedUartTx, signStatus, Style::Out,
     FUZZ_INVOKE(Get_In_Pin_Val_LEDUartTx(o.Response1, o.Response2))},
    {"Set_In_Pin_Val_LEDUartTx", 1, Fn::SetInitialPinValueLedUartTx, signStatus, Style::Out,
     FUZZ_INVOKE(Set_In_Pin_Val_LEDUartTx(t[0], o.Response1, o.Response2))},
    {"Get_In_Pin_Val_LEDUartRx", 0, Fn::GetInitialPinValueLedUartRx, signStatus, Style::Out,
     FUZZ_INVOKE(Get_In_Pin_Val_LEDUartRx(o.Response1, o.Response2))},
    {"Set_In_Pin_Val_LEDUartRx", 1, Fn::SetInitialPinValueLedUartRx, signStatus, Style::Out,
     FUZZ_INVOKE(Set_In_Pin_Val_LEDUartRx(t[0], o.Response1, o.Response2))},
    {"Get_In_Pin_Val_LEDI2C", 0, Fn::GetInitialPinValueLedI2c, signStatus, Style::Out,
     FUZZ_INVOKE(Get_In_Pin_Val_LEDI2C(o.Response1, o.Response2))},
    {"Set_In_Pin_Val_LEDI2C", 1, Fn::SetInitialPinValueLedI2c, signStatus, Style::Out,
     FUZZ_INVOKE(Set_In_Pin_Val_LEDI2C(t[0], o.Response1, o.Response2))},
    {"Get_In_Pin_Val_Sspnd", 0, Fn::GetInitialPinValueSspnd, signStatus, Style::Out,
     FUZZ_INVOKE(Get_In_Pin_Val_Sspnd(o.Response1, o.Response2))},
    {"Set_In_Pin_Val_Sspnd", 1, Fn::SetInitialPinValueSspnd, signStatus, Style::Out,
     FUZZ_INVOKE(Set_In_Pin_Val_Sspnd(t[0], o.Response1, o.Response2))},
    {"Get_In_Pin_Val_USBcfg", 0, Fn::GetInitialPinValueUsbcfg, signStatus, Style::Out,
     FUZZ_INVOKE(Get_In_Pin_Val_USBcfg(o.Response1, o.Response2))},
    {"Set_In_Pin_Val_USBcfg", 1, Fn::SetInitialPinValueUsbcfg, signStatus, Style::Out,
     FUZZ_INVOKE(Set_In_Pin_Val_USBcfg(t[0], o.Response1, o.Response2))},
    {"Reset_Device", 0, Fn::ResetDevice, signStatus, Style::Out, FUZZ_INVOKE(Reset_Device(o.Response1, o.Response2))},
    {"Clear_Int_Pin_State", 0, Fn::ClearInterruptPinState, signStatus, Style::Out,
     FUZZ_INVOKE(Clear_Int_Pin_State(o.Response1, o.Response2))},
    {"Read_GPIO_PinValue", 1, Fn::ReadGpioPinValue, signStatus, Style::Out,
     FUZZ_INVOKE(Read_GPIO_PinValue(t[0], o.Response1, o.Response2))},
    {"Write_GPIO_PinValue", 2, Fn::WriteGpioPinValue, signStatus, Style::Out,
     FUZZ_INVOKE(Write_GPIO_PinValue(t[0], t[1], o.Response1, o.Response2))},
    {"Stop_I2C_DataTransfer", 0, Fn::StopI2cDataTransfer, signStatus, Style::Out,
     FUZZ_INVOKE(Stop_I2C_DataTransfer(o.Response1, o.Response2))},
};

// The string and version reads: the caller's buffer goes to the library unchanged.
struct BufferRead
{
    const char* name;
    Fn fn;
    std::size_t size; // what the USB page hands over
    bool hasStatus;   // the versions also give Response2
    void (*invoke)(DeviceWrapper&, uint8_t*, Outputs&);
};

const BufferRead kBufferReads[] = {
    {"Get_Manufacturer", Fn::GetUsbStringManufacturer, 51, false,
     [](DeviceWrapper& w, uint8_t* b, Outputs& o) { w.Get_Manufacturer(b, o.Response1); }},
    {"Get_Descriptor", Fn::GetUsbStringDescriptor, 53, false,
     [](DeviceWrapper& w, uint8_t* b, Outputs& o) { w.Get_Descriptor(b, o.Response1); }},
    {"Get_Ser_Number", Fn::GetSerialNumber, 21, false,
     [](DeviceWrapper& w, uint8_t* b, Outputs& o) { w.Get_Ser_Number(b, o.Response1); }},
    {"Get_Fac_Ser_Number", Fn::GetFactorySerialNumber, 17, false,
     [](DeviceWrapper& w, uint8_t* b, Outputs& o) { w.Get_Fac_Ser_Number(b, o.Response1); }},
    {"Get_Firmware_Version", Fn::GetFirmwareVersion, 4, true,
     [](DeviceWrapper& w, uint8_t* b, Outputs& o) { w.Get_Firmware_Version(b, o.Response1, o.Response2); }},
    {"Get_Hardware_Version", Fn::GetHardwareVersion, 4, true,
     [](DeviceWrapper& w, uint8_t* b, Outputs& o) { w.Get_Hardware_Version(b, o.Response1, o.Response2); }},
};

void checkBufferRead(Context& context, const BufferRead& read)
{
    // A heap buffer of exactly the page's size, so that a library writing past it is caught.
    std::vector<uint8_t> buffer(read.size);
    Outputs& out = context.out;
    const Outcome outcome = run(context, [&] { read.invoke(context.wrapper, buffer.data(), out); });
    const Call& call = expectOnlyCall(outcome, read.fn, {address(buffer.data())});
    if (read.hasStatus)
        expectStatus(out, zeroIsOk, call.result, Style::InOut);
    else
        expectText(out.Response1, decimal(call.result), "Response1");
}

void checkConnectionStatus(Context& context, const Texts&)
{
    Outputs& out = context.out;
    const Outcome outcome = run(context, [&] { context.wrapper.Get_Connection_Status(out.Response1, out.Response2); });
    const Call& call = expectOnlyCall(outcome, Fn::GetConnectionStatus, {});
    const bool connected = (call.result & 0xFF) == 1;
    expectText(out.Response1, connected ? "CON" : "NO CON", "status text");
    expectText(out.Response2, connected ? "0" : "-66", "code text");
}

void checkDeviceCount(Context& context, const Texts&)
{
    Outputs& out = context.out;
    const Outcome outcome = run(context, [&] { context.wrapper.Get_Device_Count(out.Response1); });
    expectText(out.Response1, decimal(expectOnlyCall(outcome, Fn::GetDevCount, {}).result), "count text");
}

void checkGetVidPid(Context& context, const Texts&)
{
    Outputs& out = context.out;
    const Outcome outcome = run(context, [&] { context.wrapper.Get_VID_PID(out.Response2, out.extra, out.Response1); });
    const int32_t vid = expectCall(outcome, 0, Fn::GetUsbVid, {}).result;
    if (vid < 0) {
        if (outcome.calls.size() != 1)
            violation("the PID was read after a failing VID read");
        expectText(out.Response2, "FAIL", "VID text");
        expectText(out.extra, "FAIL", "PID text");
        expectText(out.Response1, "-66", "Response1");
        return;
    }
    expectText(out.Response2, identifier(vid), "VID text");
    const int32_t pid = expectCall(outcome, 1, Fn::GetUsbPid, {}).result;
    if (outcome.calls.size() != 2)
        violation("more than two library calls");
    // A failing PID read is a failure, as a failing VID read is.
    expectText(out.extra, pid < 0 ? "FAIL" : identifier(pid), "PID text");
    expectText(out.Response1, pid < 0 ? "-66" : "0", "Response1");
}

void checkSetVidPid(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    const std::string vid = text(all, 0), pid = text(all, 1);
    const Outcome outcome = run(context, [&] { context.wrapper.Set_VID_PID(vid, pid, out.Response1, out.Response2); });
    // Only the first four characters count, and they are read as hexadecimal digits.
    const std::string vidCut = vid.substr(0, 4), pidCut = pid.substr(0, 4);
    if (!accepted(vidCut) || !accepted(pidCut))
        return expectRejection(outcome, out);
    const Conversion conversion = convert({"$" + vidCut, "$" + pidCut});
    if (conversion.failing)
        return expectError(outcome, *conversion.failing, out, Style::InOut);
    const Call& call = expectOnlyCall(outcome, Fn::SetUsbVidPid, asArguments(conversion.values));
    expectText(out.Response1, decimal(call.result), "Response1");
    expectText(out.Response2, call.result == 0 ? "OK" : call.result == -4 ? "FAIL" : kUntouched, "Response2");
}

// Set_Power_Source and the two enable setters: accepted, converted, then anything but 0 and 1
// gives "-1" and "FAIL" without a call. Gives the value when the library is to be called.
std::optional<int32_t> checkZeroOrOne(const Outcome& outcome, const Outputs& out, const std::string& text)
{
    const Conversion conversion = convert({text});
    if (conversion.rejected) {
        expectRejection(outcome, out);
        return std::nullopt;
    }
    if (conversion.failing) {
        expectError(outcome, *conversion.failing, out, Style::InOut);
        return std::nullopt;
    }
    const int32_t value = conversion.values[0];
    if (value != 0 && value != 1) {
        expectNoError(outcome);
        expectNoCall(outcome, "the value is neither 0 nor 1");
        expectText(out.Response1, "-1", "Response1");
        expectText(out.Response2, "FAIL", "Response2");
        return std::nullopt;
    }
    return value;
}

void checkSetPowerSource(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    const std::string source = text(all, 0);
    const Outcome outcome =
        run(context, [&] { context.wrapper.Set_Power_Source(source, out.Response1, out.Response2); });
    const auto value = checkZeroOrOne(outcome, out, source);
    if (!value)
        return;
    const int32_t r = expectOnlyCall(outcome, Fn::SetUsbPowerSource, {*value}).result;
    expectText(out.Response1, decimal(r), "Response1");
    expectText(out.Response2, r != 0 ? "FAIL" : *value == 0 ? "Bus-Powered" : "Self-Powered", "Response2");
}

template <void (DeviceWrapper::*Setter)(const std::string&, std::string&, std::string&), Fn LibraryFunction>
void checkSetEnable(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    const std::string flag = text(all, 0);
    const Outcome outcome = run(context, [&] { (context.wrapper.*Setter)(flag, out.Response1, out.Response2); });
    const auto value = checkZeroOrOne(outcome, out, flag);
    if (!value)
        return;
    const int32_t r = expectOnlyCall(outcome, LibraryFunction, {*value}).result;
    if (r > 0) { // neither result is written
        expectText(out.Response1, kUntouched, "Response1");
        expectText(out.Response2, kUntouched, "Response2");
    } else {
        expectText(out.Response1, decimal(r), "Response1");
        expectText(out.Response2, r < 0 ? "FAIL" : *value == 0 ? "Disabled" : "Enabled", "Response2");
    }
}

// The clock getters: the frame with one text, and a third text decoded from the result.
template <void (DeviceWrapper::*Getter)(const std::string&, std::string&, std::string&, std::string&),
          Fn LibraryFunction, void (*ExpectExtra)(const std::string&, int32_t)>
void checkClockGetter(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    const std::string which = text(all, 0);
    const Outcome outcome =
        run(context, [&] { (context.wrapper.*Getter)(which, out.Response1, out.Response2, out.extra); });
    const Conversion conversion = convert({which});
    if (conversion.rejected) {
        expectRejection(outcome, out);
        return expectText(out.extra, "", "third text");
    }
    if (conversion.failing) {
        expectError(outcome, *conversion.failing, out, Style::Out);
        expectText(out.extra, "", "an output");
        return;
    }
    const int32_t r = expectOnlyCall(outcome, LibraryFunction, asArguments(conversion.values)).result;
    expectStatus(out, signStatus, r, Style::Out);
    if (r < 0)
        return expectText(out.extra, "", "third text");
    ExpectExtra(out.extra, r);
}

// 2 to the power r: exact wherever it fits in 64 bits, a clear form naming r beyond.
void expectDivisor(const std::string& actual, int32_t r)
{
    if (r < 64)
        return expectText(actual, std::to_string(uint64_t{1} << r), "divisor text");
    const bool printable = !actual.empty() && actual.find_first_not_of("0123456789^eE+.x*() ") == std::string::npos;
    if (!printable || actual.find(decimal(r)) == std::string::npos)
        violation("divisor text " + shown(actual) + " for the exponent " + decimal(r));
}

void expectDutyCycle(const std::string& actual, int32_t r)
{
    static const char* const kTexts[] = {"0%", "25%", "50%", "75%"};
    expectText(actual, r >= 0 && r < 4 ? kTexts[r] : "", "duty-cycle text");
}

// Suffix of each designation code, per pin; nullptr = none.
const char* designationSuffix(std::size_t pin, unsigned code)
{
    static const char* const kSuffixes[4][5] = {
        {"-GPIO", "-SSPND", "-LED_URX", nullptr, nullptr},
        {"-GPIO", "-CLK_OUT", "-ADC1", "-LED_UTX", "-IOC"},
        {"-GPIO", "-USBCFG", "-ADC2", "-DAC1", nullptr},
        {"-GPIO", "-LED_I2C", "-ADC3", "-DAC2", nullptr},
    };
    return code < 5 ? kSuffixes[pin][code] : nullptr;
}

std::string coded(unsigned code, const char* suffix)
{
    return decimal(code) + (suffix != nullptr ? suffix : "");
}

void checkGetGpPinConfig(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    DeviceWrapper& w = context.wrapper;
    const std::string which = text(all, 0);
    const Outcome outcome = run(context, [&] {
        w.Get_GP_Pin_Config(which, out.designations, out.directions, out.latches, out.Response1, out.Response2);
    });
    const auto expectNoPinTexts = [&] {
        for (const auto* texts : {&out.designations, &out.directions, &out.latches})
            expectTexts(*texts, "", "a pin text");
    };
    const Conversion conversion = convert({which});
    if (conversion.rejected)
        return expectRejection(outcome, out), expectNoPinTexts();
    if (conversion.failing) {
        expectError(outcome, *conversion.failing, out, Style::Out);
        return expectNoPinTexts();
    }
    const Call& call = expectOnlyCall(outcome, Fn::GetGpPinConfiguration,
                                      {conversion.values[0], address(w.GpDesignations.data()),
                                       address(w.GpDirections.data()), address(w.GpOutputValues.data())});
    expectStatus(out, signStatus, call.result, Style::Out);
    if (call.result < 0)
        return expectNoPinTexts();
    for (std::size_t pin = 0; pin < 4; ++pin) {
        const auto designation = static_cast<unsigned>(call.data[pin]);
        const auto direction = static_cast<unsigned>(call.data[4 + pin]);
        const auto latch = static_cast<unsigned>(call.data[8 + pin]);
        expectText(out.designations[pin], coded(designation, designationSuffix(pin, designation)), "designation");
        const bool gpio = designation == 0;
        expectText(out.directions[pin],
                   gpio ? coded(direction, direction == 0   ? "-Output"
                                           : direction == 1 ? "-Input"
                                                            : nullptr)
                        : "N/A",
                   "direction");
        expectText(out.latches[pin],
                   gpio && direction == 0 ? coded(latch, latch == 0   ? "-Logic Low"
                                                         : latch == 1 ? "-Logic High"
                                                                      : nullptr)
                                          : "N/A",
                   "latch");
    }
}

void checkSetGpPinConfig(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    DeviceWrapper& w = context.wrapper;
    // which, the four designations, the four directions, the four latches
    const Texts texts = first(all, 13);
    const std::array<std::string, 4> designations{texts[1], texts[2], texts[3], texts[4]};
    const std::array<std::string, 4> directions{texts[5], texts[6], texts[7], texts[8]};
    const std::array<std::string, 4> latches{texts[9], texts[10], texts[11], texts[12]};
    const auto before = std::make_tuple(w.GpDesignations, w.GpDirections, w.GpOutputValues);
    const Outcome outcome = run(context, [&] {
        w.Set_GP_Pin_Config(texts[0], designations, directions, latches, out.Response1, out.Response2);
    });
    // Converted pin by pin: which, then designation, direction and latch of GP0, of GP1 ...
    Texts inOrder{texts[0]};
    for (std::size_t pin = 0; pin < 4; ++pin)
        inOrder.insert(inOrder.end(), {designations[pin], directions[pin], latches[pin]});
    const Conversion conversion = convert(inOrder);
    if (conversion.rejected) {
        expectRejection(outcome, out);
        if (before != std::make_tuple(w.GpDesignations, w.GpDirections, w.GpOutputValues))
            violation("a rejected configuration changed the pin arrays");
        return;
    }
    if (conversion.failing)
        return expectError(outcome, *conversion.failing, out, Style::Out);
    const Call& call = expectOnlyCall(outcome, Fn::SetGpPinConfiguration,
                                      {low8(conversion.values[0]), address(w.GpDesignations.data()),
                                       address(w.GpDirections.data()), address(w.GpOutputValues.data())});
    for (std::size_t pin = 0; pin < 4; ++pin)
        for (std::size_t kind = 0; kind < 3; ++kind)
            if (call.data[4 * kind + pin] != low8(conversion.values[1 + 3 * pin + kind]))
                violation("pin array " + decimal(kind) + " of GP" + decimal(pin) + " holds " +
                          decimal(call.data[4 * kind + pin]));
    expectStatus(out, signStatus, call.result, Style::Out);
}

void checkGetAdcData(Context& context, const Texts&)
{
    Outputs& out = context.out;
    DeviceWrapper& w = context.wrapper;
    const Outcome outcome = run(context, [&] { w.Get_ADC_Data(out.adc, out.Response1, out.Response2); });
    const Call& call = expectOnlyCall(outcome, Fn::GetAdcData, {address(w.AdcValues.data())});
    expectStatus(out, signStatus, call.result, Style::Out);
    for (std::size_t channel = 0; channel < 3; ++channel)
        expectText(out.adc[channel], call.result < 0 ? "" : decimal(call.data[channel]), "ADC text");
}

// Address, length and speed: tested together, converted in that order, then the length must
// lie in 0 to 1024. Gives the converted values when the transfer goes on.
std::optional<std::array<int32_t, 3>> checkTransferTexts(const Outcome& outcome, const Outputs& out, const Texts& texts)
{
    const Conversion conversion = convert(first(texts, 3));
    if (conversion.rejected) {
        expectRejection(outcome, out);
        return std::nullopt;
    }
    if (conversion.failing) {
        expectError(outcome, *conversion.failing, out, Style::Out);
        return std::nullopt;
    }
    const int32_t count = conversion.values[1];
    if (count < 0 || count > kMaxTransfer) {
        expectRejection(outcome, out);
        return std::nullopt;
    }
    return std::array<int32_t, 3>{conversion.values[0], count, conversion.values[2]};
}

void checkWriteI2cData(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    // The data texts after the speed, repeated over all 1024; copying stops at 256 KiB of text
    // (the texts after that stay empty), which keeps every run short.
    auto data = std::make_unique<I2cDataTexts>();
    const std::size_t given = all.size() > 3 ? all.size() - 3 : 0;
    std::size_t copied = 0;
    for (std::size_t k = 0; given != 0 && k < data->size() && copied < (1u << 18); ++k) {
        (*data)[k] = all[3 + k % given];
        copied += (*data)[k].size();
    }
    const std::string address = text(all, 0), length = text(all, 1), speed = text(all, 2);
    const Outcome outcome = run(
        context, [&] { context.wrapper.Write_I2C_Data(address, *data, length, speed, out.Response1, out.Response2); });
    const auto values = checkTransferTexts(outcome, out, all);
    if (!values)
        return;
    // Only now the first n data texts; those past the length are never looked at.
    const Conversion bytes = convert(Texts(data->begin(), data->begin() + (*values)[1]));
    if (bytes.rejected)
        return expectRejection(outcome, out);
    if (bytes.failing)
        return expectError(outcome, *bytes.failing, out, Style::Out);
    const Call& call =
        expectOnlyCall(outcome, Fn::WriteI2cData, {low8((*values)[0]), std::nullopt, (*values)[1], (*values)[2]});
    for (std::size_t k = 0; k < bytes.values.size(); ++k)
        if (call.data[k] != low8(bytes.values[k]))
            violation("byte " + decimal(k) + " sent as " + decimal(call.data[k]) + ", expected " +
                      decimal(low8(bytes.values[k])));
    expectStatus(out, signStatus, call.result, Style::Out);
}

void checkReadI2cData(Context& context, const Texts& all)
{
    Outputs& out = context.out;
    const std::string address = text(all, 0), length = text(all, 1), speed = text(all, 2);
    const Outcome outcome = run(context, [&] {
        context.wrapper.Read_I2C_Data(address, length, speed, out.data, out.Response1, out.Response2);
    });
    const auto values = checkTransferTexts(outcome, out, all);
    if (!values)
        return expectTexts(out.data, "", "a data text");
    const Call& call =
        expectOnlyCall(outcome, Fn::ReadI2cData, {(*values)[0], std::nullopt, (*values)[1], (*values)[2]});
    expectStatus(out, signStatus, call.result, Style::Out);
    // A failed read gives no bytes at all; a good one the first n, the rest stay empty.
    for (std::size_t k = 0; k < out.data.size(); ++k) {
        const bool read = call.result >= 0 && k < static_cast<std::size_t>((*values)[1]);
        expectText(out.data[k], read ? decimal(call.data[k]) : "", "a data text");
    }
}

std::vector<Operation> makeOperations()
{
    std::vector<Operation> operations = {
        {"Get_Connection_Status", false, checkConnectionStatus},
        {"Get_Device_Count", false, checkDeviceCount},
        {"Get_VID_PID", false, checkGetVidPid},
        {"Set_VID_PID", false, checkSetVidPid},
        {"Set_Power_Source", false, checkSetPowerSource},
        {"Set_Rem_Wakeup_Enable", false,
         checkSetEnable<&DeviceWrapper::Set_Rem_Wakeup_Enable, Fn::SetUsbRemoteWakeupEnable>},
        {"Set_Ser_Num_En_Enable", false,
         checkSetEnable<&DeviceWrapper::Set_Ser_Num_En_Enable, Fn::SetSerialNumberEnumerationEnable>},
        {"Get_Clock_Pin_Div_Val", false,
         checkClockGetter<&DeviceWrapper::Get_Clock_Pin_Div_Val, Fn::GetClockPinDividerValue, expectDivisor>},
        {"Get_Clock_Pin_Duty_Cycle", false,
         checkClockGetter<&DeviceWrapper::Get_Clock_Pin_Duty_Cycle, Fn::GetClockPinDutyCycle, expectDutyCycle>},
        {"Get_GP_Pin_Config", false, checkGetGpPinConfig},
        {"Set_GP_Pin_Config", false, checkSetGpPinConfig},
        {"Get_ADC_Data", false, checkGetAdcData},
        {"Write_I2C_Data", false, checkWriteI2cData},
        {"Read_I2C_Data", true, checkReadI2cData},
    };
    for (const Plain& plain : kPlainOperations)
        operations.push_back({plain.name, false, [&plain](Context& c, const Texts& t) { checkPlain(c, t, plain); }});
    for (const BufferRead& read : kBufferReads)
        operations.push_back({read.name, false, [&read](Context& c, const Texts&) { checkBufferRead(c, read); }});
    return operations;
}

const std::vector<Operation>& operations()
{
    static const std::vector<Operation> all = makeOperations();
    return all;
}

// ---------------------------------------------------------------------------------------------
// Reading the input

constexpr std::size_t kMaxTextLength = 1u << 17;

// "*N:pattern" is the pattern N times, "*N:pattern:tail" the same followed by the tail once;
// anything else stands for itself.
std::string expand(std::string_view field)
{
    const std::size_t colon = field.find(':');
    if (field.size() < 3 || field[0] != '*' || colon == std::string_view::npos || colon == 1)
        return std::string(field);
    std::size_t count = 0;
    for (std::size_t i = 1; i < colon; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return std::string(field);
        count = std::min<std::size_t>(count * 10 + static_cast<std::size_t>(field[i] - '0'), kMaxTextLength);
    }
    std::string_view pattern = field.substr(colon + 1);
    std::string_view tail;
    if (const std::size_t second = pattern.find(':'); second != std::string_view::npos) {
        tail = pattern.substr(second + 1);
        pattern = pattern.substr(0, second);
    }
    if (pattern.empty())
        return std::string(tail);
    // Doubled rather than appended N times: the appends are traced for coverage, and cost.
    const std::size_t length = std::min(count, kMaxTextLength / pattern.size()) * pattern.size();
    std::string text(pattern);
    text.reserve(length + tail.size());
    while (text.size() * 2 <= length)
        text += text;
    text.append(text, 0, length - std::min(length, text.size()));
    text.resize(length); // a count of 0
    return text += tail;
}

// "r1,r2,...[;bytes]" after the "!".
void readForcedResults(std::string_view field, SpyLibrary& spy)
{
    const std::size_t semicolon = field.find(';');
    if (semicolon != std::string_view::npos)
        spy.fillBytes = std::string(field.substr(semicolon + 1));
    field = field.substr(0, semicolon);
    while (!field.empty()) {
        const std::size_t comma = field.find(',');
        std::string_view item = field.substr(0, comma);
        field = comma == std::string_view::npos ? std::string_view() : field.substr(comma + 1);
        const bool negative = !item.empty() && item[0] == '-';
        item.remove_prefix(negative ? 1 : 0);
        const bool hex = !item.empty() && item[0] == '$';
        item.remove_prefix(hex ? 1 : 0);
        uint32_t value = 0;
        for (const char c : item) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit >= 0 && digit < (hex ? 16 : 10))
                value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(digit); // wraps modulo 2^32
        }
        spy.forcedResults.push_back(static_cast<int32_t>(negative ? 0u - value : value));
    }
}

void runRecord(Context& context, std::string_view record)
{
    if (record.empty())
        return;
    const auto& all = operations();
    const Operation& operation = all[static_cast<uint8_t>(record[0] - '0') % all.size()];
    record.remove_prefix(1);

    // A record of the operation's byte alone has no texts at all.
    Texts texts;
    while (!record.empty()) {
        const std::size_t bar = record.find('|');
        texts.push_back(expand(record.substr(0, bar)));
        record = bar == std::string_view::npos ? std::string_view() : record.substr(bar + 1);
        if (bar != std::string_view::npos && record.empty())
            texts.emplace_back(); // a trailing "|" ends with an empty text
    }
    if (!texts.empty() && !texts[0].empty() && texts[0][0] == '!') {
        readForcedResults(std::string_view(texts[0]).substr(1), context.spy);
        texts.erase(texts.begin());
    }

    context.operation = operation.name;
    context.texts = &texts;
    context.out.reset(operation.usesData);
    operation.check(context, texts);
    context.spy.endOperation();
    context.texts = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh chip for every input, so that each input alone decides what happens.
    auto context = std::make_unique<Context>();
    current = context.get();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const std::size_t newline = input.find('\n');
        runRecord(*context, input.substr(0, newline));
        input = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    }
    current = nullptr;
    return 0;
}
