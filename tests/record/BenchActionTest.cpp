// Bench lines: every action written as a person reads it and read back as the same action, the
// forms a person may write instead, the lines that cannot be read with what is wrong, and which
// actions replace the one before them.

#include "record/Script.h"

#include <gtest/gtest.h>

using calls::Function;
using script::BenchAction;
using script::BenchKind;

namespace {

// A BenchAction uses the same two numbers for every kind: target picks the pin, input, cell or
// address, and value is what it is set to, such as millivolts or a byte. Whatever isn't passed
// stays 0, and function and times keep their defaults, so the comparisons below expect the reader
// to leave unused fields at those defaults too.
BenchAction make(BenchKind kind, int32_t target = 0, int32_t value = 0)
{
    BenchAction action;
    action.kind = kind;
    action.target = target;
    action.value = value;
    return action;
}

// A planned fault is told apart by its function, not by target, which stays 0. The returned code
// travels in value: fault(GetUsbVid, -5, 2) has value -5 and times 2.
BenchAction fault(Function function, int32_t code, int32_t times)
{
    BenchAction action = make(BenchKind::PlanFault, 0, code);
    action.function = function;
    action.times = times;
    return action;
}

// Uses EXPECT rather than ASSERT, so a line that fails to read is reported with its text and the
// caller's loop goes on to the next case.
BenchAction readBench(std::string_view text)
{
    // A successful read has to leave this empty, not merely return a line.
    std::string error;
    const std::optional<script::Line> line = script::readLine(text, 1, error);
    EXPECT_EQ(error, "") << text;
    EXPECT_TRUE(line && line->isBench()) << text;
    // Without this fallback a failed read would dereference an empty optional. The default action
    // lets the caller's comparison run instead.
    return line ? line->bench : BenchAction{};
}

// Pairs an action with a text for it. The first test uses the pair in both directions, the second
// only from text to action.
struct Written
{
    BenchAction action;
    const char* line;
};

} // namespace

TEST(BenchActionTest, EveryActionIsWrittenAsAPersonWritesItAndReadsBackTheSame)
{
    // Pins and ADC inputs both count from 0 in target, but only the pins are written that way:
    // target 2 is GP2, while target 1 is ADC2. Voltages are whole millivolts written as volts with
    // three decimals, so 5 becomes 0.005 V. Addresses and cells get two hex digits even for 0, and
    // the INT32_MIN and INT32_MAX row holds the code and the count at the ends of their range.
    const Written cases[] = {
        {make(BenchKind::Unplug), "@Unplug()"},
        {make(BenchKind::PlugIn), "@PlugIn()"},
        {make(BenchKind::FromOutside, 2, script::kLow), "@FromOutside(GP2, Low)"},
        {make(BenchKind::FromOutside, 0, script::kHigh), "@FromOutside(GP0, High)"},
        {make(BenchKind::FromOutside, 3, script::kSignal), "@FromOutside(GP3, Signal)"},
        {make(BenchKind::Edge, 0, 1), "@Edge(Rising)"},
        {make(BenchKind::Edge, 0, 0), "@Edge(Falling)"},
        {make(BenchKind::AdcInput, 1, 1200), "@AdcInput(ADC2, 1.200 V)"},
        {make(BenchKind::AdcInput, 0, 5), "@AdcInput(ADC1, 0.005 V)"},
        {make(BenchKind::AdcInput, 2, 3300), "@AdcInput(ADC3, 3.300 V)"},
        {make(BenchKind::AdcInput, 2, script::kAdcWave), "@AdcInput(ADC3, Wave)"},
        {make(BenchKind::NothingAcknowledges, 0x50), "@NothingAcknowledges($50)"},
        {make(BenchKind::NothingAcknowledges, 0), "@NothingAcknowledges($00)"},
        {make(BenchKind::NothingAcknowledges, script::kNoAddress), "@NothingAcknowledges(None)"},
        {make(BenchKind::RealBusTime, 0, 1), "@RealBusTime(On)"},
        {make(BenchKind::RealBusTime, 0, 0), "@RealBusTime(Off)"},
        {fault(Function::GetUsbVid, -5, 2), "@PlanFault(GetUsbVid, -5, 2)"},
        {fault(Function::ReadI2cData, 7, 0), "@PlanFault(ReadI2cData, 7, 0)"},
        {fault(Function::DllInit, INT32_MIN, INT32_MAX), "@PlanFault(DllInit, -2147483648, 2147483647)"},
        {make(BenchKind::ClearFaults), "@ClearFaults()"},
        {make(BenchKind::FactorySettings), "@FactorySettings()"},
        {make(BenchKind::EepromByte, 0x10, 0x48), "@EepromByte($10, $48)"},
        {make(BenchKind::EepromByte, 0xFF, 0), "@EepromByte($FF, $00)"},
    };
    // Three writers have to agree on one text: the action alone, a script line holding it, and a
    // call record holding it. Reading that text must give back an equal action, so a change to the
    // written form has to be made in the reader as well.
    for (const Written& c : cases) {
        EXPECT_EQ(script::formatBenchAction(c.action), c.line);
        EXPECT_EQ(readBench(c.line), c.action) << c.line;
        script::Line line;
        // formatLine is given a line built by hand here, so its kind has to be set to Bench along
        // with the action.
        line.kind = script::Line::Bench;
        line.bench = c.action;
        EXPECT_EQ(script::formatLine(line), c.line);
        calls::CallRecord record;
        record.bench = c.action;
        EXPECT_EQ(script::formatCall(record), c.line);
    }
}

// These forms are only read. Writing the action again gives the single form of the test above, so
// "1.2V" and "1200 mV" both come back as "1.200 V".
TEST(BenchActionTest, APersonMayWriteNumbersAndVoltagesInOtherForms)
{
    // Decimal 80, 0x50 and $50 are one address, and a minus sign may stand before a hex number:
    // -$5 is -5. Spaces around arguments, a leading tab, a trailing # remark and the carriage
    // return of a Windows line ending are all passed over.
    const Written cases[] = {
        {make(BenchKind::AdcInput, 1, 1200), "@AdcInput(ADC2, 1.2V)"},
        {make(BenchKind::AdcInput, 1, 1200), "@AdcInput(ADC2, 1200 mV)"},
        {make(BenchKind::AdcInput, 1, 1250), "@AdcInput( ADC2 ,1.25 V )"},
        {make(BenchKind::AdcInput, 0, 0), "@AdcInput(ADC1, 0 V)"},
        {make(BenchKind::AdcInput, 0, 500), "@AdcInput(ADC1, .5 V)"},
        {make(BenchKind::NothingAcknowledges, 0x50), "@NothingAcknowledges(80)"},
        {make(BenchKind::NothingAcknowledges, 0x50), "@NothingAcknowledges(0x50)"},
        {make(BenchKind::EepromByte, 16, 255), "  @EepromByte(16, $ff)   # the last byte of a row"},
        {fault(Function::GetUsbVid, -5, 2), "@PlanFault(GetUsbVid, -$5, $2)"},
        {make(BenchKind::Unplug), "\t@Unplug( )\r"},
    };
    for (const Written& c : cases)
        EXPECT_EQ(readBench(c.line), c.action) << c.line;
}

// Messages are compared word for word, so rewording one, or adding a bench action to the list in
// the first, means changing this table too.
TEST(BenchActionTest, ALineThatCannotBeReadSaysWhatIsWrong)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    // Names are case-sensitive: 'low' and 'none' are refused. Limits are tried one step outside:
    // 3.301 V against 3.300 V, $80 against $7F, $100 against $FF. 2147483648 is quoted unchanged,
    // so the number must be read in something wider than 32 bits before its range is checked.
    const Case cases[] = {
        {"@Unplugged()", "no bench action is called '@Unplugged'; they are @Unplug, @PlugIn, @FromOutside, @Edge, "
                         "@AdcInput, @NothingAcknowledges, @RealBusTime, @PlanFault, @ClearFaults, "
                         "@FactorySettings, @EepromByte"},
        {"@Unplug", "expected (...) after @Unplug"},
        {"@Unplug() -> 0", "@Unplug gives nothing back: a bench line takes no -> ..."},
        {"@Unplug() now", "unexpected 'now' after @Unplug(...)"},
        {"@Unplug(1)", "@Unplug takes 0 arguments, not 1"},
        {"@FromOutside(GP2)", "@FromOutside takes 2 arguments, not 1"},
        {"@FromOutside(GP4, Low)", "the pin of @FromOutside is GP0 to GP3, not 'GP4'"},
        {"@FromOutside(GP2, low)", "the level of @FromOutside is Signal, Low or High, not 'low'"},
        {"@Edge(Up)", "the edge of @Edge is Rising or Falling, not 'Up'"},
        {"@AdcInput(ADC0, 1 V)", "the input of @AdcInput is ADC1 to ADC3, not 'ADC0'"},
        {"@AdcInput(ADC1, 3.301 V)", "the voltage '3.301 V' is above the supply, 3.300 V (@AdcInput)"},
        {"@AdcInput(ADC1, 1.2345 V)", "the voltage '1.2345 V' has more than three decimals (@AdcInput)"},
        {"@AdcInput(ADC1, 1.2)", "the voltage is in volts (1.200 V) or whole millivolts (1200 mV), not '1.2' "
                                 "(@AdcInput)"},
        {"@AdcInput(ADC1, -1 V)", "the voltage is in volts (1.200 V) or millivolts (1200 mV), or Wave, not '-1 V' "
                                  "(@AdcInput)"},
        {"@NothingAcknowledges($80)", "the address of @NothingAcknowledges is $80, outside $00 to $7F"},
        {"@NothingAcknowledges(none)", "the address of @NothingAcknowledges is a number or None, not 'none'"},
        {"@RealBusTime(1)", "the setting of @RealBusTime is On or Off, not '1'"},
        {"@PlanFault(GetVid, -5, 2)", "no library function is called 'GetVid' (@PlanFault)"},
        {"@PlanFault(GetUsbVid, -5, -1)", "the number of calls of @PlanFault is -1, outside 0 to 2147483647"},
        {"@PlanFault(GetUsbVid, 2147483648, 1)", "the code of @PlanFault is 2147483648, outside -2147483648 to "
                                                 "2147483647"},
        {"@EepromByte($100, 0)", "the cell of @EepromByte is $100, outside $00 to $FF"},
        {"@EepromByte(1, x)", "the byte of @EepromByte is a number, not 'x'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(script::readLine(c.line, 1, error).has_value()) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

TEST(BenchActionTest, AMessageQuotesALongOrUnprintablePieceShortAndEscaped)
{
    // One overlong piece each for the action's name, a level and a voltage. The first and last
    // hold bytes that can't be printed, and escaping makes those longer, so the limit of 400
    // applies to the escaped text.
    for (const std::string& line :
         {"@Unplug" + std::string(200, '\xAE') + "()", "@FromOutside(GP2, " + std::string(300, 'x') + ")",
          "@AdcInput(ADC1, " + std::string(300, '\x01') + " V)"}) {
        std::string error;
        EXPECT_FALSE(script::readLine(line, 1, error).has_value());
        EXPECT_LT(error.size(), 400u) << error;
        for (const char c : error)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << error;
    }
}

TEST(BenchActionTest, BenchLinesStandInOrderAmongTheCallsOfAScript)
{
    // Five lines of text give four entries, as the blank one makes none. Each entry keeps its
    // number in the text, so the last has index 3 but number 5.
    const script::Script read = script::read("DllInit() -> 0\n"
                                             "@Unplug()   # the cable out\n"
                                             "GetUsbVid() -> -6\n"
                                             "\n"
                                             "@PlugIn()\n");
    ASSERT_TRUE(read.errors.empty()) << read.errors.first[0].message;
    ASSERT_EQ(read.lines.size(), 4u);
    EXPECT_FALSE(read.lines[0].isBench());
    EXPECT_EQ(read.lines[1].bench, make(BenchKind::Unplug));
    EXPECT_EQ(read.lines[1].number, 2u);
    EXPECT_EQ(read.lines[2].function, Function::GetUsbVid);
    EXPECT_EQ(read.lines[3].bench, make(BenchKind::PlugIn));
    EXPECT_EQ(read.lines[3].number, 5u);

    // The good first line adds no error, and the error carries the number of the line it came
    // from, 2.
    const script::Script bad = script::read("DllInit()\n@Unplug(now)\n");
    ASSERT_EQ(bad.errors.count, 1u);
    EXPECT_EQ(bad.errors.first[0].line, 2u);
}

// What counts as the same setting depends on the kind: the input for AdcInput, the cell for
// EepromByte, the function for PlanFault. NothingAcknowledges is one setting for the whole bench,
// so $51 replaces $50 though their targets differ. Edge and the cable actions are events, so even
// an identical Edge doesn't replace the one before it.
TEST(BenchActionTest, OnlyTheSameSettingSetAgainReplacesTheActionBeforeIt)
{
    struct Case
    {
        BenchAction older, newer;
        bool replaces;
    };
    const Case cases[] = {
        {make(BenchKind::AdcInput, 1, 1000), make(BenchKind::AdcInput, 1, 1010), true},
        {make(BenchKind::AdcInput, 1, script::kAdcWave), make(BenchKind::AdcInput, 1, 1010), true},
        {make(BenchKind::AdcInput, 0, 1000), make(BenchKind::AdcInput, 1, 1010), false},
        {make(BenchKind::NothingAcknowledges, 0x50), make(BenchKind::NothingAcknowledges, 0x51), true},
        {make(BenchKind::RealBusTime, 0, 1), make(BenchKind::RealBusTime, 0, 0), true},
        {make(BenchKind::EepromByte, 3, 1), make(BenchKind::EepromByte, 3, 2), true},
        {make(BenchKind::EepromByte, 3, 1), make(BenchKind::EepromByte, 4, 1), false},
        {fault(Function::GetUsbVid, -5, 1), fault(Function::GetUsbVid, -6, 2), true},
        {fault(Function::GetUsbVid, -5, 1), fault(Function::GetUsbPid, -5, 1), false},
        // A level held on a pin changes it at once, and on GP1 makes an edge: every one counts.
        {make(BenchKind::FromOutside, 1, script::kLow), make(BenchKind::FromOutside, 1, script::kHigh), false},
        {make(BenchKind::Edge, 0, 1), make(BenchKind::Edge, 0, 1), false},
        {make(BenchKind::Unplug), make(BenchKind::PlugIn), false},
        {make(BenchKind::AdcInput, 1, 1000), make(BenchKind::NothingAcknowledges, 1), false},
    };
    // replaces takes the newer action first, the reverse of the order in the table.
    for (const Case& c : cases)
        EXPECT_EQ(script::replaces(c.newer, c.older), c.replaces)
            << script::formatBenchAction(c.older) << " then " << script::formatBenchAction(c.newer);
}
