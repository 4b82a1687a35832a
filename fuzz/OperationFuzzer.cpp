// Drives wrapper operations with random argument texts against the simulated chip, seen through
// the recording test double, and checks properties that hold for every operation, which only
// random inputs put to the test:
//  - nothing crashes and nothing is read or written outside a buffer (the sanitizers; every
//    buffer the window would hand over is a heap block of exactly its size);
//  - every integer the library receives is the reading of one argument text by ReferenceText.h
//    (an independent reading, not the wrapper's own), or its low 8 bits where the library takes
//    a byte, in the order the texts stand among the operation's parameters; the bytes of a
//    buffer the library is handed count in the buffer's place;
//  - a text that is empty or has a character IsHexText refuses means no call at all;
//  - a text that does not convert raises a ConversionError that names the first such text, with
//    the right message, and leaves the outputs as the operation's style does: every output
//    emptied (out style) or every output as it was passed in (in/out style), and no call.
// The status words, decoded texts and which library function is called are the table-driven
// tests' to check; here the library may answer any result and fill its buffers with any bytes,
// so that every decoding runs on them.
//
// The list of operations holds each one's name and wrapper function, whose parameter types tell
// its texts (a text, four pin texts, the 1024 I2C data texts) and its outputs, and what the
// properties need beyond that (Needs): how the library takes a group of texts where it takes
// other than each whole text as a 32-bit value, and the operation's output style.
//
// Input, read with FuzzedDataProvider as records until it runs out. A record is:
//   the operation's name, then each of its argument texts in parameter order, as random-length
//   strings (each ends at a backslash followed by another character; two backslashes stand for
//   one); for Write_I2C_Data, after its three other texts, a count (0 to 8, from the end) of data
//   texts, repeated over all 1024 of them;
//   from the end of the input: a bool, true for the library to answer in the chip's place, and
//   then the 32-bit result it answers and the bytes it fills into the buffers it writes.
// A record whose name is no operation's is passed over, so a seed keeps its meaning when
// operations are added.

#include "ReferenceText.h"
#include "simulator/SimulatedChip.h"
#include "doubles/RecordingLibrary.h"
#include "wrapper/ChipFacts.h"
#include "wrapper/DeviceWrapper.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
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
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// What every output holds before an operation, so that one left alone is told from one emptied.
const std::string kUntouched = "(untouched)";

// Every output any operation has; each operation takes those its parameters ask for, in order.
struct Outputs
{
    std::array<std::string, 3> texts; // Response1, Response2 and a third where there is one
    std::array<PinTexts, 3> pins;     // designations, directions, latches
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
        std::vector<std::string*> all;
        const auto add = [&all](auto& texts) {
            for (std::string& text : texts)
                all.push_back(&text);
        };
        add(texts);
        for (PinTexts& pinTexts : pins)
            add(pinTexts);
        add(adc);
        add(*data);
        return all;
    }
};

// ---------------------------------------------------------------------------------------------
// An operation's parameters, told by their types: texts going in, outputs, a buffer

// Hands out the texts of a record in order and the outputs each parameter takes, and notes the
// outputs it handed out.
struct Binder
{
    const Texts& texts;
    Outputs& out;
    std::vector<std::string*>& handedOut;
    std::size_t nextText = 0, nextOutput = 0, nextPins = 0;

    const std::string& text() { return texts.at(nextText++); }
    template <std::size_t N> std::array<std::string, N>& outputs()
    {
        std::array<std::string, N>* taken = nullptr;
        if constexpr (N == mcp2221::kPinCount)
            taken = &out.pins.at(nextPins++);
        else if constexpr (N == mcp2221::kAdcChannelCount)
            taken = &out.adc;
        else
            taken = out.data.get();
        for (std::string& output : *taken)
            handedOut.push_back(&output);
        return *taken;
    }
    std::string& output()
    {
        std::string& taken = out.texts.at(nextOutput++);
        handedOut.push_back(&taken);
        return taken;
    }
};

template <class P> struct Parameter;

template <> struct Parameter<const std::string&>
{
    static constexpr std::size_t kTexts = 1;
    struct Held
    {
        std::string text;
        const std::string& get() const { return text; }
    };
    static Held take(Binder& binder) { return {binder.text()}; }
};

template <std::size_t N> struct Parameter<const std::array<std::string, N>&>
{
    static constexpr std::size_t kTexts = N;
    struct Held
    {
        std::unique_ptr<std::array<std::string, N>> texts;
        const std::array<std::string, N>& get() const { return *texts; }
    };
    static Held take(Binder& binder)
    {
        auto texts = std::make_unique<std::array<std::string, N>>();
        for (std::string& text : *texts)
            text = binder.text();
        return {std::move(texts)};
    }
};

template <> struct Parameter<std::string&>
{
    static constexpr std::size_t kTexts = 0;
    struct Held
    {
        std::string* output;
        std::string& get() const { return *output; }
    };
    static Held take(Binder& binder) { return {&binder.output()}; }
};

template <std::size_t N> struct Parameter<std::array<std::string, N>&>
{
    static constexpr std::size_t kTexts = 0;
    struct Held
    {
        std::array<std::string, N>* outputs;
        std::array<std::string, N>& get() const { return *outputs; }
    };
    static Held take(Binder& binder) { return {&binder.template outputs<N>()}; }
};

template <> struct Parameter<uint8_t*>
{
    static constexpr std::size_t kTexts = 0;
    struct Held
    {
        uint8_t* buffer;
        uint8_t* get() const { return buffer; }
    };
    static Held take(Binder& binder) { return {binder.out.buffer.data()}; }
};

// Calls the operation with the record's texts, in parameter order, and the outputs its
// parameters take, which it notes in `handedOut` before the call.
using Runner = std::function<void(DeviceWrapper&, const Texts&, Outputs&, std::vector<std::string*>& handedOut)>;

template <class... P> Runner runnerOf(void (DeviceWrapper::*operation)(P...))
{
    return [operation](DeviceWrapper& wrapper, const Texts& texts, Outputs& out, std::vector<std::string*>& handedOut) {
        Binder binder{texts, out, handedOut};
        // A braced list: the parameters take their texts and outputs from left to right.
        std::tuple<typename Parameter<P>::Held...> held{Parameter<P>::take(binder)...};
        std::apply([&](const auto&... parameter) { (wrapper.*operation)(parameter.get()...); }, held);
    };
}

// The sizes of the operation's groups of texts (a text, the four pin texts, the I2C data texts),
// in parameter order.
template <class... P> std::vector<std::size_t> textGroupsOf(void (DeviceWrapper::*)(P...))
{
    std::vector<std::size_t> groups;
    ((Parameter<P>::kTexts > 0 ? groups.push_back(Parameter<P>::kTexts) : void()), ...);
    return groups;
}

// ---------------------------------------------------------------------------------------------
// What the properties need of an operation beyond its parameters

// How an operation treats its outputs: out style empties every one on entry, in/out style
// writes only those its rules name.
enum class Style
{
    Out,
    InOut,
};

// How the library takes a group of texts, where it takes other than each text read whole and
// passed as its 32-bit value.
struct TextGroup
{
    std::size_t index = 0;                             // its place among the operation's groups of texts
    bool byte = false;                                 // the library takes the low 8 bits
    std::size_t cut = 0;                               // when not 0, only this many first characters are read ...
    std::string prefix;                                // ... with this put before them when converted
    std::optional<std::pair<int32_t, int32_t>> values; // any other value: no call
    // When set: only the first n texts of the group are read, n the value of that group, and
    // they are tested and converted after all the others.
    std::optional<std::size_t> counter;

    TextGroup asByte() const { return with(&TextGroup::byte, true); }
    TextGroup firstCharacters(std::size_t count, std::string before) const
    {
        return with(&TextGroup::cut, count).with(&TextGroup::prefix, std::move(before));
    }
    TextGroup onlyValues(int32_t lowest, int32_t highest) const
    {
        return with(&TextGroup::values, std::optional(std::pair{lowest, highest}));
    }
    TextGroup countedBy(std::size_t group) const { return with(&TextGroup::counter, std::optional(group)); }

private:
    template <class T, class V> TextGroup with(T TextGroup::*member, V value) const
    {
        TextGroup changed = *this;
        changed.*member = std::move(value);
        return changed;
    }
};

TextGroup group(std::size_t index)
{
    TextGroup group;
    group.index = index;
    return group;
}

// The order in which an operation tests and converts its texts: group by group, or the groups
// of pin texts pin by pin (GP0's of each group, then GP1's, ...), while the library still takes
// them group by group.
enum class Order
{
    GroupByGroup,
    PinByPin,
};

struct Needs
{
    Style style = Style::Out;
    std::vector<TextGroup> groups;
    std::size_t bufferSize = 0; // of the caller's buffer, for the string and version reads
    Order order = Order::GroupByGroup;
};

Needs outStyle(std::vector<TextGroup> groups = {}, Order order = Order::GroupByGroup)
{
    return {Style::Out, std::move(groups), 0, order};
}

Needs inOutStyle(std::vector<TextGroup> groups = {}, std::size_t bufferSize = 0)
{
    return {Style::InOut, std::move(groups), bufferSize, Order::GroupByGroup};
}

struct Operation
{
    std::string_view name;
    Runner run;
    std::vector<std::size_t> textGroups;
    Needs needs;

    TextGroup group(std::size_t index) const
    {
        for (const TextGroup& group : needs.groups)
            if (group.index == index)
                return group;
        return ::group(index);
    }
};

template <class Function> Operation operation(std::string_view name, Function function, Needs needs = outStyle())
{
    return {name, runnerOf(function), textGroupsOf(function), std::move(needs)};
}

using W = DeviceWrapper;
using mcp2221::kMaxI2cTransfer;

const Operation kOperations[] = {
    operation("DLLStart", &W::DLLStart, inOutStyle()),
    operation("Get_Connection_Status", &W::Get_Connection_Status, inOutStyle()),
    operation("Get_Device_Count", &W::Get_Device_Count, inOutStyle()),

    operation("Get_VID_PID", &W::Get_VID_PID, inOutStyle()),
    // The VID and the PID: the first four characters of each, read as hexadecimal.
    operation("Set_VID_PID", &W::Set_VID_PID,
              inOutStyle({group(0).firstCharacters(4, "$"), group(1).firstCharacters(4, "$")})),
    operation("Get_Power_Source", &W::Get_Power_Source, inOutStyle()),
    operation("Set_Power_Source", &W::Set_Power_Source, inOutStyle({group(0).onlyValues(0, 1)})),
    operation("Get_Rem_Wakeup_Enable", &W::Get_Rem_Wakeup_Enable, inOutStyle()),
    operation("Set_Rem_Wakeup_Enable", &W::Set_Rem_Wakeup_Enable, inOutStyle({group(0).asByte().onlyValues(0, 1)})),
    operation("Get_Current_Requirement", &W::Get_Current_Requirement, inOutStyle()),
    operation("Set_Current_Requirement", &W::Set_Current_Requirement, inOutStyle()),
    operation("Get_Manufacturer", &W::Get_Manufacturer, inOutStyle({}, mcp2221::kManufacturerSize)),
    operation("Get_Descriptor", &W::Get_Descriptor, inOutStyle({}, mcp2221::kDescriptorSize)),
    operation("Get_Ser_Number", &W::Get_Ser_Number, inOutStyle({}, mcp2221::kSerialNumberSize)),
    operation("Get_Fac_Ser_Number", &W::Get_Fac_Ser_Number, inOutStyle({}, mcp2221::kFactorySerialNumberSize)),
    operation("Get_Ser_Num_En_Enable", &W::Get_Ser_Num_En_Enable, inOutStyle()),
    operation("Set_Ser_Num_En_Enable", &W::Set_Ser_Num_En_Enable, inOutStyle({group(0).asByte().onlyValues(0, 1)})),
    operation("Get_Firmware_Version", &W::Get_Firmware_Version, inOutStyle({}, mcp2221::kVersionSize)),
    operation("Get_Hardware_Version", &W::Get_Hardware_Version, inOutStyle({}, mcp2221::kVersionSize)),

    operation("Get_Int_Pin_Mode", &W::Get_Int_Pin_Mode),
    operation("Set_Int_Pin_Mode", &W::Set_Int_Pin_Mode),
    operation("Get_Clock_Pin_Div_Val", &W::Get_Clock_Pin_Div_Val),
    operation("Get_Clock_Pin_Duty_Cycle", &W::Get_Clock_Pin_Duty_Cycle),
    operation("Set_Clock_Pin_Config", &W::Set_Clock_Pin_Config),
    operation("Get_GP_Pin_Config", &W::Get_GP_Pin_Config),
    // Which, the designations, the directions, the latches: all bytes.
    operation("Set_GP_Pin_Config", &W::Set_GP_Pin_Config,
              outStyle({group(0).asByte(), group(1).asByte(), group(2).asByte(), group(3).asByte()}, Order::PinByPin)),
    operation("Get_GP_Pin_Dir", &W::Get_GP_Pin_Dir),
    operation("Set_GP_Pin_Dir", &W::Set_GP_Pin_Dir),

    operation("Get_DAC_Vref", &W::Get_DAC_Vref),
    operation("Set_DAC_Vref", &W::Set_DAC_Vref),
    operation("Get_DAC_Value", &W::Get_DAC_Value),
    operation("Set_DAC_Value", &W::Set_DAC_Value),
    operation("Get_ADC_Ref", &W::Get_ADC_Ref),
    operation("Set_ADC_Ref", &W::Set_ADC_Ref),
    operation("Get_In_Pin_Val_LEDUartTx", &W::Get_In_Pin_Val_LEDUartTx),
    operation("Set_In_Pin_Val_LEDUartTx", &W::Set_In_Pin_Val_LEDUartTx),
    operation("Get_In_Pin_Val_LEDUartRx", &W::Get_In_Pin_Val_LEDUartRx),
    operation("Set_In_Pin_Val_LEDUartRx", &W::Set_In_Pin_Val_LEDUartRx),
    operation("Get_In_Pin_Val_LEDI2C", &W::Get_In_Pin_Val_LEDI2C),
    operation("Set_In_Pin_Val_LEDI2C", &W::Set_In_Pin_Val_LEDI2C),
    operation("Get_In_Pin_Val_Sspnd", &W::Get_In_Pin_Val_Sspnd),
    operation("Set_In_Pin_Val_Sspnd", &W::Set_In_Pin_Val_Sspnd),
    operation("Get_In_Pin_Val_USBcfg", &W::Get_In_Pin_Val_USBcfg),
    operation("Set_In_Pin_Val_USBcfg", &W::Set_In_Pin_Val_USBcfg),

    operation("Reset_Device", &W::Reset_Device),
    operation("Get_ADC_Data", &W::Get_ADC_Data),
    operation("Clear_Int_Pin_State", &W::Clear_Int_Pin_State),
    operation("Read_GPIO_PinValue", &W::Read_GPIO_PinValue),
    operation("Write_GPIO_PinValue", &W::Write_GPIO_PinValue),

    // The address (a byte), the data texts (bytes, as many as the length says), the length (at
    // most a transfer), the speed.
    operation("Write_I2C_Data", &W::Write_I2C_Data,
              outStyle({group(0).asByte(), group(1).asByte().countedBy(2), group(2).onlyValues(0, kMaxI2cTransfer)})),
    // The address, the length (at most a transfer), the speed.
    operation("Read_I2C_Data", &W::Read_I2C_Data, outStyle({group(1).onlyValues(0, kMaxI2cTransfer)})),
    operation("Stop_I2C_DataTransfer", &W::Stop_I2C_DataTransfer),
};

const Operation* findOperation(std::string_view name)
{
    for (const Operation& operation : kOperations)
        if (operation.name == name)
            return &operation;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// What the properties say an operation must do with its texts

struct Expected
{
    std::optional<std::string> error; // the text a ConversionError must name
    bool call = false;                // whether the library is called at all
    std::vector<int64_t> integers;    // what it receives, in the order of its parameters
};

// The place of a text among the record's texts: its group, its element in the group, its index.
struct Place
{
    std::size_t group, element, index;
};

std::vector<Place> placesOf(const Operation& operation)
{
    std::vector<Place> places;
    for (std::size_t g = 0, index = 0; g < operation.textGroups.size(); ++g)
        for (std::size_t e = 0; e < operation.textGroups[g]; ++e)
            places.push_back({g, e, index++});
    return places;
}

std::string low8(int32_t value)
{
    return std::to_string(static_cast<uint32_t>(value) & 0xFFu);
}

Expected expectation(const Operation& operation, const Texts& texts)
{
    const std::vector<Place> places = placesOf(operation);
    std::vector<TextGroup> groups;
    for (std::size_t g = 0; g < operation.textGroups.size(); ++g)
        groups.push_back(operation.group(g));
    std::vector<std::size_t> groupStart(operation.textGroups.size());
    for (const Place& place : places)
        if (place.element == 0)
            groupStart[place.group] = place.index;
    // The text as the operation tests it, and as it converts it.
    const auto tested = [&](const Place& place) {
        const TextGroup& group = groups[place.group];
        return group.cut > 0 ? texts[place.index].substr(0, group.cut) : texts[place.index];
    };
    const auto converted = [&](const Place& place) { return groups[place.group].prefix + tested(place); };

    Expected expected;
    std::vector<std::optional<int32_t>> values(texts.size());
    // First the texts that are not counted by another, then the counted ones, each stage tested
    // as a whole, then converted text by text, then its values checked.
    for (const bool counted : {false, true}) {
        std::vector<Place> stage;
        for (const Place& place : places) {
            const TextGroup& group = groups[place.group];
            if (group.counter.has_value() != counted)
                continue;
            if (counted && static_cast<int64_t>(place.element) >= *values[groupStart[*group.counter]])
                continue;
            stage.push_back(place);
        }
        if (operation.needs.order == Order::PinByPin)
            std::stable_sort(stage.begin(), stage.end(), [&](const Place& a, const Place& b) {
                const auto pin = [&](const Place& p) {
                    return operation.textGroups[p.group] == mcp2221::kPinCount ? p.element + 1 : 0;
                };
                return pin(a) < pin(b);
            });
        if (!std::all_of(stage.begin(), stage.end(), [&](const Place& p) { return reference::isAccepted(tested(p)); }))
            return expected;
        for (const Place& place : stage) {
            values[place.index] = reference::parse(converted(place));
            if (!values[place.index]) {
                expected.error = converted(place);
                return expected;
            }
        }
        for (const Place& place : stage) {
            const auto& allowed = groups[place.group].values;
            if (allowed && (*values[place.index] < allowed->first || *values[place.index] > allowed->second))
                return expected;
        }
    }
    expected.call = true;
    for (const Place& place : places)
        if (values[place.index])
            expected.integers.push_back(groups[place.group].byte ? std::stoll(low8(*values[place.index]))
                                                                 : *values[place.index]);
    return expected;
}

// The integers the library received, call after call, each call's in the order of its
// parameters, the bytes handed over in a buffer ("[1 2 3]" after the call) in the buffer's place.
std::vector<int64_t> received(const std::vector<std::string>& calls)
{
    std::vector<int64_t> integers;
    for (const std::string& line : calls) {
        const std::size_t open = line.find('(');
        const std::size_t close = line.find(')');
        std::vector<std::vector<int64_t>> handed;
        for (std::size_t at = line.find('[', close); at != std::string::npos; at = line.find('[', at + 1)) {
            handed.emplace_back();
            std::size_t next = at + 1;
            while (line[next] != ']') {
                std::size_t length = 0;
                handed.back().push_back(std::stoll(line.substr(next), &length));
                next += length;
                if (line[next] == ' ')
                    ++next;
            }
        }
        std::size_t buffer = 0;
        for (std::size_t at = open + 1; at < close;) {
            const std::size_t end = std::min(line.find(',', at), close);
            const std::string argument = line.substr(at, end - at);
            if (argument == "*") {
                if (buffer < handed.size())
                    integers.insert(integers.end(), handed[buffer].begin(), handed[buffer].end());
                ++buffer;
            } else if (!argument.empty()) {
                integers.push_back(std::stoll(argument));
            }
            at = end + 1;
        }
    }
    return integers;
}

std::string numbers(const std::vector<int64_t>& values)
{
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? " " : "") + std::to_string(values[i]);
    return text + "]";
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

// The texts of a record, the first few of a long list (the I2C data texts) only.
std::string shownTexts(const Texts& texts)
{
    constexpr std::size_t kShown = 20;
    std::string line;
    for (std::size_t i = 0; i < texts.size() && i < kShown; ++i)
        line += " " + shown(texts[i]);
    if (texts.size() > kShown)
        line += " ...(" + std::to_string(texts.size()) + " texts)";
    return line;
}

[[noreturn]] void violation(const Operation& operation, const Texts& texts, const std::vector<std::string>& calls,
                            const std::string& what)
{
    std::fprintf(stderr, "\nOperationFuzzer: %s: %s\n  texts:%s", std::string(operation.name).c_str(), what.c_str(),
                 shownTexts(texts).c_str());
    std::fprintf(stderr, "\n  library calls:");
    for (const std::string& call : calls)
        std::fprintf(stderr, " %s", shown(call).c_str());
    std::fprintf(stderr, "\n");
    std::abort();
}

void traceRecord(const Operation& operation, const Texts& texts, const std::vector<std::string>& calls,
                 const std::optional<std::string>& error)
{
    std::fprintf(stderr, "%s%s", std::string(operation.name).c_str(), shownTexts(texts).c_str());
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
    constexpr std::size_t kMaxGivenDataTexts = 8;
    const Operation* found = findOperation(input.ConsumeRandomLengthString(40));
    if (found == nullptr)
        return;
    const Operation& operation = *found;
    const std::vector<Place> places = placesOf(operation);
    std::vector<bool> counted;
    for (std::size_t g = 0; g < operation.textGroups.size(); ++g)
        counted.push_back(operation.group(g).counter.has_value());
    Texts texts(places.size());
    // The texts in parameter order, those of a counted group (the I2C data texts) last: a few
    // given texts, repeated over the whole group.
    for (const Place& place : places)
        if (!counted[place.group])
            texts[place.index] = input.ConsumeRandomLengthString(kMaxTextLength);
    for (std::size_t g = 0; g < operation.textGroups.size(); ++g) {
        if (!counted[g])
            continue;
        Texts given(input.ConsumeIntegralInRange<std::size_t>(0, kMaxGivenDataTexts));
        for (std::string& text : given)
            text = input.ConsumeRandomLengthString(kMaxTextLength);
        for (const Place& place : places)
            if (place.group == g && !given.empty())
                texts[place.index] = given[place.element % given.size()];
    }
    if (input.ConsumeBool())
        answerInChipsPlace(context.library, input, input.ConsumeIntegral<int32_t>());

    Outputs& out = context.out;
    out.reset(operation.needs.bufferSize);
    context.library.calls.clear();
    std::vector<std::string*> handedOut;
    std::optional<std::string> error;
    try {
        operation.run(context.wrapper, texts, out, handedOut);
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

    const Expected expected = expectation(operation, texts);
    if (error != expected.error)
        fail(expected.error ? "no ConversionError naming " + shown(*expected.error) + ", but " +
                                  (error ? "one naming " + shown(*error) : std::string("none"))
                            : "a ConversionError naming " + shown(*error) + " where every text converts");
    if (!expected.call && !calls.empty())
        fail("the library was called although a text was refused or did not convert, or a value is not taken");
    if (expected.call && received(calls) != expected.integers)
        fail("the library received " + numbers(received(calls)) + " where the texts read " +
             numbers(expected.integers));
    if (error) {
        // The outputs stay as the operation's style leaves them before its first step.
        std::sort(handedOut.begin(), handedOut.end());
        for (std::string* text : out.all()) {
            const bool handed = std::binary_search(handedOut.begin(), handedOut.end(), text);
            const std::string& left = operation.needs.style == Style::Out && handed ? std::string() : kUntouched;
            if (*text != left)
                fail("after the ConversionError an output reads " + shown(*text) + " where it should read " +
                     shown(left));
        }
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
