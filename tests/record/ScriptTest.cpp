// The script format: what a person writes is read as the calls meant, what the log writes reads
// back as the same calls, and a line that cannot be read says where and why.

#include "record/Script.h"

#include <gtest/gtest.h>

#include <random>

using calls::Function;
using script::Line;

namespace {

// Reads a line that is expected to be valid. If it is not, the checks fail with the text shown and
// a default Line is returned, so the caller goes on without touching an empty optional.
Line readOne(std::string_view text)
{
    std::string error;
    std::optional<Line> line = script::readLine(text, 1, error);
    EXPECT_EQ(error, "") << text;
    EXPECT_TRUE(line.has_value()) << text;
    return line.value_or(Line{});
}

std::string errorOf(std::string_view text)
{
    std::string error;
    EXPECT_FALSE(script::readLine(text, 1, error).has_value()) << text;
    return error;
}

// A call of `function` with arguments and outputs drawn from `random`, within every range.
calls::CallRecord randomCall(Function function, std::mt19937& random)
{
    const calls::FunctionInfo& info = calls::info(function);
    calls::CallRecord record;
    record.function = function;
    // Numbers come first, as the array length worked out below depends on them. The draw is made
    // in 64 bits and then narrowed, which loses nothing while the parameter's limits lie within
    // int32_t.
    for (std::size_t i = 0; i < info.arity; ++i) {
        const calls::Parameter& p = info.parameters[i];
        if (p.kind == calls::Kind::Number)
            record.arguments.numbers[i] =
                static_cast<int32_t>(std::uniform_int_distribution<int64_t>(p.min, p.max)(random));
    }
    // Parameter 2 of the two transfers is the byte count that sizes their array. It is drawn again
    // from 0 to 40, which keeps the arrays short, and before arrayLength uses it; a 0 tries the
    // empty array.
    if (function == Function::WriteI2cData || function == Function::ReadI2cData)
        record.arguments.numbers[2] = std::uniform_int_distribution<int32_t>(0, 40)(random);
    const std::size_t length = calls::arrayLength(function, record.arguments.numbers);
    // The length counts elements, so it is multiplied by the element size: GetAdcData's three
    // 16-bit values take six bytes. Output arrays are filled too, as a record holds what the
    // function left in them.
    for (std::size_t i = 0; i < info.arity; ++i)
        if (info.parameters[i].kind != calls::Kind::Number)
            for (std::size_t j = 0; j < length * calls::elementSize(info.parameters[i].kind); ++j)
                record.arguments.arrays[i].push_back(static_cast<uint8_t>(random()));
    // From -10 up, so some calls count as failed and are written without their outputs.
    record.result = std::uniform_int_distribution<int32_t>(-10, 1000)(random);
    return record;
}

} // namespace

TEST(ScriptTest, ReadsTheExampleAsWritten)
{
    const script::Script read = script::read("# a board's set-up\n"
                                             "DllInit() -> 0\n"
                                             "\n"
                                             "SetUsbVidPid(0x04D8, 0x00DD) -> 0   # Microchip's\n"
                                             "GetUsbVid() -> 1240\n"
                                             "WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                                             "ReadI2cData($50, _, 5, 100000) -> 0 [48 65 6C 6C 6F]\r\n"
                                             "GetGpPinConfiguration(-1, _, _, _) -> 0 _ [1 1 1 1] _\n"
                                             "GetAdcData(_) -> 0 [174 3FF 0]\n"
                                             "SetUsbPowerSource(+7)\n");
    ASSERT_FALSE(read.error) << read.error->message;
    // Ten lines of text, of which the comment and the blank line are no calls. Each call keeps its
    // place in the text as its number, so the first is 2 and the last 10.
    ASSERT_EQ(read.lines.size(), 8u);
    EXPECT_EQ(read.lines[0].function, Function::DllInit);
    EXPECT_EQ(read.lines[0].number, 2u);
    EXPECT_EQ(read.lines[1].arguments.numbers, (std::array<int32_t, 4>{0x04D8, 0x00DD, 0, 0}));
    EXPECT_EQ(read.lines[2].result, 1240);
    EXPECT_EQ(read.lines[3].arguments.numbers[0], 0x50);
    EXPECT_EQ(read.lines[3].arguments.arrays[1], (std::vector<uint8_t>{0x00, 0x48, 0x65, 0x6C, 0x6C, 0x6F}));
    // Outputs are listed on their own, not by parameter position: the read's array is parameter 1
    // but output 0. The carriage return at the end of that line does not disturb the reading.
    EXPECT_EQ(read.lines[4].outputs,
              (std::vector<std::optional<std::vector<uint8_t>>>{std::vector<uint8_t>{0x48, 0x65, 0x6C, 0x6C, 0x6F}}));
    EXPECT_EQ(read.lines[5].arguments.numbers[0], -1);
    EXPECT_EQ(read.lines[5].outputs.size(), 3u);
    // An _ is an output left open, kept as an empty optional so that those after it hold their
    // places.
    EXPECT_FALSE(read.lines[5].outputs[0]);
    EXPECT_EQ(read.lines[5].outputs[1], (std::vector<uint8_t>{1, 1, 1, 1}));
    // Each 16-bit value is stored low byte first: hexadecimal 174 becomes 74 01 and 3FF becomes FF
    // 03.
    EXPECT_EQ(read.lines[6].outputs[0], (std::vector<uint8_t>{0x74, 0x01, 0xFF, 0x03, 0x00, 0x00}));
    EXPECT_EQ(read.lines[7].number, 10u);
    EXPECT_FALSE(read.lines[7].result);
}

TEST(ScriptTest, EveryFunctionWrittenReadsBackAsTheSameCall)
{
    std::mt19937 random(19);
    for (std::size_t f = 0; f < calls::kFunctionCount; ++f) {
        for (int round = 0; round < 20; ++round) {
            // The cast relies on the enumerators of Function running from 0 to kFunctionCount - 1
            // without gaps.
            calls::CallRecord made = randomCall(static_cast<Function>(f), random);
            const std::string text = script::formatCall(made);
            const Line line = readOne(text);
            EXPECT_EQ(line.function, made.function) << text;
            EXPECT_EQ(line.result, made.result) << text;
            const calls::FunctionInfo& info = calls::info(made.function);
            for (std::size_t i = 0; i < info.arity; ++i) {
                // An output is written as _ between the parentheses, so its bytes are not among
                // the arguments read back; they are compared with line.outputs below.
                if (info.parameters[i].output)
                    continue;
                EXPECT_EQ(line.arguments.numbers[i], made.arguments.numbers[i]) << text;
                EXPECT_EQ(line.arguments.arrays[i], made.arguments.arrays[i]) << text;
            }
            // The parameter positions of the function's outputs, in order: output i of the line
            // belongs to parameter places[i] of the record.
            const std::vector<std::size_t> places = script::outputPlaces(made.function);
            // After a negative result formatCall leaves the arrays out, so the line read back has
            // none to compare.
            if (made.result < 0 || places.empty()) {
                EXPECT_TRUE(line.outputs.empty()) << text;
            } else {
                ASSERT_EQ(line.outputs.size(), places.size()) << text;
                for (std::size_t i = 0; i < places.size(); ++i)
                    EXPECT_EQ(line.outputs[i], made.arguments.arrays[places[i]]) << text;
            }
            // And a line read, written back, reads as itself.
            EXPECT_EQ(readOne(script::formatLine(line)), line) << text;
        }
    }
}

TEST(ScriptTest, WritesNumbersInDecimalAndArraysInHex)
{
    calls::CallRecord made;
    made.function = Function::ReadI2cData;
    made.arguments.numbers = {0x50, 0, 2, 100000};
    made.arguments.arrays[1] = {0x0A, 0xFF};
    EXPECT_EQ(script::formatCall(made), "ReadI2cData(80, _, 2, 100000) -> 0 [0A FF]");
    // The record still holds 0A FF, but after a negative result the arrays are not written.
    made.result = -5;
    EXPECT_EQ(script::formatCall(made), "ReadI2cData(80, _, 2, 100000) -> -5");
    // With threw set, the result is left out even though the record still holds -5. The reason
    // follows as a comment, so the line still has the form of a call that expects nothing.
    made.threw = true;
    EXPECT_EQ(script::formatCall(made), "ReadI2cData(80, _, 2, 100000)  # the library threw instead of answering");
}

TEST(ScriptTest, ALineThatCannotBeReadSaysWhy)
{
    // Each case pairs a line with the beginning of the message it must give. Several sit just past
    // a limit: 0x80000000 is one more than int32_t holds, [100] is hexadecimal for 256, and 10000
    // among the ADC values is 65536. Numbers have to be read wider than 32 bits before the range
    // check, so that the message can show the value.
    const struct
    {
        const char* line;
        const char* message;
    } cases[] = {
        {"GetUsbVidd()", "no library function is called 'GetUsbVidd'"},
        {"(1)", "expected a function name at '(1)'"},
        {"GetUsbVid", "expected ( after GetUsbVid"},
        {"GetUsbVid(1)", "GetUsbVid takes 0 arguments, not 1"},
        {"SetUsbVidPid(1)", "SetUsbVidPid takes 2 arguments, not 1"},
        {"SetUsbVidPid(1 2)", "expected , or ) at '2)'"},
        {"SetUsbVidPid(1, 2", "expected , or ) at the end of the line"},
        {"SetUsbVidPid(1, 0x)", "expected a number at ')'"},
        {"SetUsbVidPid(12a, 1)", "unexpected 'a,' in a number"},
        {"SetUsbVidPid(99999999999999999999, 1)", "the number 99999999999999999999 is far too large"},
        {"SetUsbVidPid(0x80000000, 1)", "argument 1 of SetUsbVidPid is 2147483648, outside -2147483648 to 2147483647"},
        {"SetUsbRemoteWakeupEnable(256)", "argument 1 of SetUsbRemoteWakeupEnable is 256, outside 0 to 255"},
        {"SetUsbVidPid(_, 1)", "argument 1 of SetUsbVidPid is a number"},
        {"ReadI2cData($50, [00], 1, 100000)", "argument 2 of ReadI2cData is filled by the function: write _"},
        {"WriteI2cData($50, _, 1, 100000)", "argument 2 of WriteI2cData is a byte array such as [00 48 65]"},
        {"WriteI2cData($50, [00 01], 1, 100000)",
         "argument 2 of WriteI2cData holds 2 bytes; the function takes 1 byte"},
        {"WriteI2cData($50, [100], 1, 100000)", "argument 2 of WriteI2cData: element 1 (100) does not fit in a byte"},
        {"WriteI2cData($50, [00,01], 2, 100000)",
         "unexpected ',01],' in an array; its elements are hexadecimal, separated by spaces"},
        {"WriteI2cData($50, [00 01", "the array has no closing ]"},
        {"WriteI2cData($50, [0G], 1, 1)",
         "unexpected 'G],' in an array; its elements are hexadecimal, separated by spaces"},
        {"GetUsbVid() ->", "after -> expected a number at the end of the line"},
        {"GetUsbVid() -> 4294967296", "the result 4294967296 does not fit in 32 bits"},
        {"GetUsbVid() -> 0 [00]", "GetUsbVid fills 0 arrays; the line gives more"},
        {"GetAdcData(_) -> 0 [1 2]", "output 1 of GetAdcData holds 2 values; the function fills 3 values"},
        {"GetAdcData(_) -> 0 [1 2 10000]", "output 1 of GetAdcData: element 3 (10000) does not fit in 16 bits"},
        {"GetAdcData(_) -> 0 5", "output 1 of GetAdcData is an array of 16-bit values such as [0174 03FF 0000] or _"},
        {"GetGpPinConfiguration(0, _, _, _) -> 0 _", "GetGpPinConfiguration fills 3 arrays; the line gives 1"},
        {"GetUsbVid() 0", "unexpected '0' after the call"},
        {"GetUsbVid() -> 0 extra", "unexpected 'extra' after the result"},
    };
    // Compares as much of the message as the expected text is long, so a message may say more
    // after it.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.line).substr(0, std::string_view(c.message).size()), c.message) << c.line;

    const script::Script read = script::read("DllInit() -> 0\n\n# fine so far\nGetUsbVid(\nGetUsbPid()\n");
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, 4u);
    EXPECT_EQ(read.lines.size(), 1u);
}

TEST(ScriptTest, BlankLinesAndCommentsAreNoCalls)
{
    // White space before # does not make a line a call, nor does an arrow inside a comment.
    const script::Script read = script::read("\n   \t\n# only a comment\n  # indented -> 0\n");
    EXPECT_FALSE(read.error);
    EXPECT_TRUE(read.lines.empty());
    EXPECT_TRUE(script::read("").lines.empty());
}
