// The script format: what a person writes is read as the calls meant, what the log writes reads
// back as the same calls, and a line that cannot be read says where and why.

#include "record/Script.h"

#include <gtest/gtest.h>

#include <random>

using calls::Function;
using script::Expected;
using script::ExpectedArray;
using script::Line;

namespace {

// Reads a line that must be readable. Neither expectation is fatal, so after a failure the caller
// still gets a Line, an empty one, and goes on to its own comparisons. The line number passed is 1
// each time, so the two reads of a round trip carry the same number when whole Lines are compared.
Line readOne(std::string_view text)
{
    std::string error;
    std::optional<Line> line = script::readLine(text, 1, error);
    EXPECT_EQ(error, "") << text;
    EXPECT_TRUE(line.has_value()) << text;
    return line.value_or(Line{});
}

// Reads a line that must be refused and returns the reason given. If the line is accepted after
// all, the expectation reports it and the caller compares whatever `error` holds.
std::string errorOf(std::string_view text)
{
    std::string error;
    EXPECT_FALSE(script::readLine(text, 1, error).has_value()) << text;
    return error;
}

// A single value has its two bounds equal, so `exact(1240)` holds 1240 as low and as high. Tests
// that collect the values of an array can therefore take them from `low`.
Expected exact(int64_t value)
{
    return {Expected::Exact, value, value};
}

Expected range(int64_t low, int64_t high)
{
    return {Expected::Range, low, high};
}

// What `_` is read as. Both bounds are zero here, and tests compare parsed results with this
// value.
const Expected any{Expected::Any, 0, 0};

// The leading false marks an array written in brackets. An array read from the quoted form has
// `text` set, so it is told apart from a bracketed one.
ExpectedArray elements(std::vector<Expected> all)
{
    return ExpectedArray{false, std::move(all)};
}

// A call made, as the recorder keeps it.
calls::CallRecord made(Function function, std::array<int32_t, 4> numbers, int32_t result,
                       std::vector<uint8_t> output = {}, std::size_t place = 0)
{
    calls::CallRecord record;
    record.function = function;
    record.arguments.numbers = numbers;
    record.result = result;
    // `place` is the position among the function's arguments, not among its arrays: ReadI2cData
    // passes 1 because its buffer follows the address. WriteI2cData's input array is stored the
    // same way, although the parameter here is named `output`.
    record.arguments.arrays[place] = std::move(output);
    return record;
}

// A USB string's buffer: the text as 16-bit characters, then zeros.
std::vector<uint8_t> wide(std::u16string_view text, std::size_t size = 51)
{
    // The buffer must hold two bytes for each character, as the loop writes without checking. The
    // default of 51 bytes takes 25 characters and leaves one spare zero; 21 bytes take 10
    // characters.
    std::vector<uint8_t> bytes(size, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The low byte goes first: the character 20AC becomes the bytes AC 20.
        bytes[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    return bytes;
}

// A call of `function` with arguments and outputs drawn from `random`, within every range. The
// string reads get text half of the time, as a chip gives them.
calls::CallRecord randomCall(Function function, std::mt19937& random)
{
    const calls::FunctionInfo& info = calls::info(function);
    calls::CallRecord record;
    record.function = function;
    for (std::size_t i = 0; i < info.arity; ++i) {
        const calls::Parameter& p = info.parameters[i];
        // Only numbers are drawn here; arrays have to wait until the numbers that decide their
        // length are settled. The draw is made in 64 bits and then narrowed to the 32 bits a
        // record keeps.
        if (p.kind == calls::Kind::Number)
            record.arguments.numbers[i] =
                static_cast<int32_t>(std::uniform_int_distribution<int64_t>(p.min, p.max)(random));
    }
    // For the two transfers argument 2 is the byte count. It is drawn again from -2 to 40, which
    // keeps the arrays short and brings in counts of zero and below. It must happen before the
    // length is worked out from these numbers.
    if (function == Function::WriteI2cData || function == Function::ReadI2cData)
        record.arguments.numbers[2] = std::uniform_int_distribution<int32_t>(-2, 40)(random);
    // The length counts elements, and the loop below multiplies it by the element's size to get
    // bytes: three 16-bit ADC values need 6 bytes. Input arrays and output arrays are both filled.
    const std::size_t length = calls::arrayLength(function, record.arguments.numbers);
    for (std::size_t i = 0; i < info.arity; ++i)
        if (info.parameters[i].kind != calls::Kind::Number)
            for (std::size_t j = 0; j < length * calls::elementSize(info.parameters[i].kind); ++j)
                record.arguments.arrays[i].push_back(static_cast<uint8_t>(random()));
    const bool text = function == Function::GetUsbStringManufacturer || function == Function::GetUsbStringDescriptor ||
                      function == Function::GetSerialNumber;
    // The text replaces the random bytes, which would hardly ever form a text by themselves. The
    // remainder is at most half the length, so the characters fit the buffer: 0 to 10 of them for
    // 21 bytes.
    if (text && random() % 2 == 0) {
        std::u16string characters(random() % (length / 2 + 1), u'a');
        // One character in four comes from 1 to 0xD7FF, the others from 0x20 to 0x7E. Zero is left
        // out because it would end the text early, and the range stops just below 0xD800, where
        // the halves of surrogate pairs begin. Quotes and backslashes are among the printable
        // ones, so escaping is exercised as well.
        for (char16_t& c : characters)
            c = static_cast<char16_t>(random() % 4 == 0 ? 1 + random() % 0xD7FF : 0x20 + random() % 0x5F);
        record.arguments.arrays[0] = wide(characters, length);
    }
    // Results from -10 to -1 are failed calls, whose arrays are not written. They are only 10 of
    // 70,011 possible values, so nearly every call drawn carries its arrays.
    record.result = std::uniform_int_distribution<int32_t>(-10, 70000)(random);
    return record;
}

} // namespace

TEST(ScriptTest, ReadsTheExampleAsWritten)
{
    // Twelve lines of text hold ten calls, since the first is a comment and the third is blank.
    // Outside brackets a plain number is decimal and `$` or `0x` makes it hexadecimal; inside
    // brackets the elements are hexadecimal without a prefix. One line ends with CR LF while the
    // rest end with LF.
    const script::Script read = script::read("# a board's set-up\n"
                                             "DllInit() -> 0\n"
                                             "\n"
                                             "SetUsbVidPid(0x04D8, $00DD) -> 0   # Microchip's\n"
                                             "GetUsbVid() -> 1240\n"
                                             "WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                                             "ReadI2cData($50, _, 5, 100000) -> 0 [48 _ 6C 6C..6F _]\r\n"
                                             "GetGpPinConfiguration(-1, _, _, _) -> 0 _ [1 1 1 1] _\n"
                                             "GetAdcData(_) -> _ [174 0170..0180 0]\n"
                                             "SetUsbPowerSource(+7)\n"
                                             "GetUsbPid() -> $00DD..$00DF\n"
                                             "GetUsbStringManufacturer(_) -> 0 \"AB\\\"\\\\\\x01\xC2\xB5\"\n");
    // The message after << is evaluated only when the assertion fails, so `first[0]` is not
    // touched while the list is empty.
    ASSERT_TRUE(read.errors.empty()) << read.errors.first[0].message;
    ASSERT_EQ(read.lines.size(), 10u);
    EXPECT_EQ(read.lines[0].function, Function::DllInit);
    EXPECT_EQ(read.lines[0].number, 2u);
    // The function takes two numbers; the places it does not use stay zero.
    EXPECT_EQ(read.lines[1].arguments.numbers, (std::array<int32_t, 4>{0x04D8, 0x00DD, 0, 0}));
    EXPECT_EQ(read.lines[2].result, exact(1240));
    EXPECT_EQ(read.lines[3].arguments.numbers[0], 0x50);
    // Arrays given to a function are stored by argument position: the address is argument 0, so
    // the bytes are at index 1.
    EXPECT_EQ(read.lines[3].arguments.arrays[1], (std::vector<uint8_t>{0x00, 0x48, 0x65, 0x6C, 0x6C, 0x6F}));
    // Outputs are numbered among themselves, so the array that is argument 1 of ReadI2cData is
    // output 0 here. The range `6C..6F` counts as one element, which makes five for the five bytes
    // asked for.
    EXPECT_EQ(read.lines[4].outputs, (std::vector<std::optional<ExpectedArray>>{
                                         elements({exact(0x48), any, exact(0x6C), range(0x6C, 0x6F), any})}));
    EXPECT_EQ(read.lines[5].arguments.numbers[0], -1);
    // A `_` in place of a whole array leaves that output empty, which differs from an array whose
    // elements are each `_`. The places are kept, so the directions stay second of three.
    EXPECT_EQ(read.lines[5].outputs,
              (std::vector<std::optional<ExpectedArray>>{
                  std::nullopt, elements({exact(1), exact(1), exact(1), exact(1)}), std::nullopt}));
    EXPECT_EQ(read.lines[6].result, any);
    EXPECT_EQ(read.lines[6].outputs[0], elements({exact(0x174), range(0x170, 0x180), exact(0)}));
    EXPECT_EQ(read.lines[7].number, 10u);
    // Without an arrow the result is absent. That is not the same as `-> _`, which gives a result
    // of the form Any.
    EXPECT_FALSE(read.lines[7].result);
    EXPECT_EQ(read.lines[8].result, range(0xDD, 0xDF));
    const ExpectedArray& text = *read.lines[9].outputs[0];
    EXPECT_TRUE(text.text);
    std::vector<uint8_t> bytes;
    // The quoted text stands for the whole buffer, not just its characters. Six characters give 12
    // bytes, and the comparison with `wide` then wants zeros up to byte 51. The two UTF-8 bytes C2
    // B5 are one character, stored as B5 00.
    for (const Expected& e : text.elements) {
        EXPECT_EQ(e.form, Expected::Exact);
        bytes.push_back(static_cast<uint8_t>(e.low));
    }
    EXPECT_EQ(bytes, wide(u"AB\"\\\x01\u00B5"));
}

TEST(ScriptTest, EveryFunctionWrittenReadsBackAsTheSameCall)
{
    // A fixed seed draws the same calls on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(19);
    int texts = 0;
    for (std::size_t f = 0; f < calls::kFunctionCount; ++f) {
        for (int round = 0; round < 20; ++round) {
            calls::CallRecord call = randomCall(static_cast<Function>(f), random);
            const std::string text = script::formatCall(call);
            // Counts the calls written in the quoted form. Three functions return strings, each is
            // called 20 times and about half of those calls get text, so some 30 are expected. The
            // check after the loops would catch a formatter that fell back to plain bytes
            // throughout.
            texts += text.find('"') != std::string::npos;
            const Line line = readOne(text);
            EXPECT_EQ(line.function, call.function) << text;
            EXPECT_EQ(line.result, exact(call.result)) << text;
            const calls::FunctionInfo& info = calls::info(call.function);
            for (std::size_t i = 0; i < info.arity; ++i) {
                // In the argument list an output is written as `_`, so there is nothing to compare
                // here; its contents are checked through the expectations below.
                if (info.parameters[i].output)
                    continue;
                // Both fields are compared whatever the parameter's kind. The one that does not
                // apply is zero or empty in the call, and has to be so in the line read too.
                EXPECT_EQ(line.arguments.numbers[i], call.arguments.numbers[i]) << text;
                EXPECT_EQ(line.arguments.arrays[i], call.arguments.arrays[i]) << text;
            }
            // Gives the argument positions of the arrays a function fills, in the order of
            // `line.outputs`. It is the link between the two ways of numbering.
            const std::vector<std::size_t> places = script::outputPlaces(call.function);
            // After a negative result the line ends with the code, so the expectations read back
            // must be empty even for a function that has outputs.
            if (call.result < 0 || places.empty()) {
                EXPECT_TRUE(line.outputs.empty()) << text;
            } else {
                ASSERT_EQ(line.outputs.size(), places.size()) << text;
                // A written call holds plain values only; ranges and `_` come from a person
                // editing the script.
                for (const std::optional<ExpectedArray>& output : line.outputs) {
                    ASSERT_TRUE(output) << text;
                    for (const Expected& e : output->elements)
                        EXPECT_EQ(e.form, Expected::Exact) << text;
                }
                EXPECT_TRUE(script::matches(line, call)) << text;
                // A byte off anywhere is seen.
                calls::CallRecord other = call;
                std::vector<uint8_t>& array = other.arguments.arrays[places.back()];
                // A transfer of zero or fewer bytes has an empty array. There is then no byte to
                // alter, and the remainder below would divide by zero.
                if (!array.empty()) {
                    // Flipping one bit is sure to change the byte, where writing a random value
                    // might leave it as it was.
                    array[random() % array.size()] ^= 0x10;
                    EXPECT_FALSE(script::matches(line, other)) << text;
                }
            }
            // And a line read, written back, reads as itself.
            EXPECT_EQ(readOne(script::formatLine(line)), line) << text;
        }
    }
    EXPECT_GT(texts, 10); // the quoted form was among them
}

TEST(ScriptTest, WritesNumbersInTheFormsOfTheWindowsFields)
{
    // The column of calls shows how each field picks its form. USB ids get four hexadecimal digits
    // (1240 is $04D8), I2C addresses at least two, currents and speeds stay decimal. Values beyond
    // the usual width keep all their digits, as $12345 does, and negative ones are decimal. ADC
    // bytes 74 01 are shown as the one value 0174.
    const struct
    {
        calls::CallRecord call;
        const char* line;
    } cases[] = {
        {made(Function::SetUsbVidPid, {1240, 221}, 0), "SetUsbVidPid($04D8, $00DD) -> 0"},
        {made(Function::SetUsbVidPid, {0x12345, -1}, -6), "SetUsbVidPid($12345, -1) -> -6"},
        {made(Function::GetUsbVid, {}, 1240), "GetUsbVid() -> $04D8"},
        {made(Function::GetUsbPid, {}, -6), "GetUsbPid() -> -6"},
        {made(Function::SetUsbCurrentRequirement, {250}, 0), "SetUsbCurrentRequirement(250) -> 0"},
        {made(Function::ReadI2cData, {0x50, 0, 2, 100000}, 0, {0x0A, 0xFF}, 1),
         "ReadI2cData($50, _, 2, 100000) -> 0 [0A FF]"},
        {made(Function::ReadI2cData, {0x1A0, 0, 2, 100000}, -5, {0, 0}, 1), "ReadI2cData($1A0, _, 2, 100000) -> -5"},
        {made(Function::WriteI2cData, {0x08, 0, 1, 400000}, 0, {0x10}, 1), "WriteI2cData($08, [10], 1, 400000) -> 0"},
        {made(Function::GetAdcData, {}, 0, {0x74, 0x01, 0xFF, 0x03, 0, 0}), "GetAdcData(_) -> 0 [0174 03FF 0000]"},
        {made(Function::GetUsbStringManufacturer, {}, 0, wide(u"Microchip Technology Inc.")),
         "GetUsbStringManufacturer(_) -> 0 \"Microchip Technology Inc.\""},
        {made(Function::GetSerialNumber, {}, 0, wide(u"a\"b\\c\x1B\x7F\u00B5\u20AC", 21)),
         "GetSerialNumber(_) -> 0 \"a\\\"b\\\\c\\x1B\\x7F\xC2\xB5\xE2\x82\xAC\""},
        {made(Function::GetUsbStringDescriptor, {}, 0, wide(u"", 53)), "GetUsbStringDescriptor(_) -> 0 \"\""},
    };
    // Each case is checked both ways: the call must be written as the line, and the line, read and
    // written again, must come out unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(script::formatCall(c.call), c.line);
        EXPECT_EQ(script::formatLine(readOne(c.line)), c.line);
    }
    // A string buffer that is not a text (a byte after its end, a lone half of a character) keeps
    // its bytes.
    std::vector<uint8_t> trailing = wide(u"AB", 21);
    // "AB" takes bytes 0 to 3 and zeros follow, so a 1 at byte 10 lies behind the end of the text.
    // The quoted form would lose it.
    trailing[10] = 1;
    // D800 is the first half of a surrogate pair and has no UTF-8 form alone, so it cannot be put
    // between quotes.
    std::vector<uint8_t> half = wide(u"\xD800", 21);
    for (const std::vector<uint8_t>& bytes : {trailing, half}) {
        const std::string text = script::formatCall(made(Function::GetSerialNumber, {}, 0, bytes));
        // The bracket shows that the bytes were written instead of a text, and the match on the
        // next line shows that none of them got lost.
        EXPECT_NE(text.find("-> 0 ["), std::string::npos) << text;
        EXPECT_TRUE(script::matches(readOne(text), made(Function::GetSerialNumber, {}, 0, bytes))) << text;
    }
    calls::CallRecord threw = made(Function::ReadI2cData, {0x50, 0, 2, 100000}, 0, {0, 0}, 1);
    // A call that threw has no answer, so the zero in `result` must not be written. The line has
    // no arrow, and the remark stands behind #, where comments begin.
    threw.threw = true;
    EXPECT_EQ(script::formatCall(threw), "ReadI2cData($50, _, 2, 100000)  # the library threw instead of answering");
}

TEST(ScriptTest, ALineThatCannotBeReadSaysWhy)
{
    // Several cases sit just past a limit. 0x80000000 is one above the largest 32-bit value, [100]
    // is hexadecimal and means 256 for a byte, 10000 in an ADC array is 65536 for 16 bits, and 11
    // characters are one more than 21 bytes can hold. The bytes C0 AF are an overlong form and ED
    // A0 80 encodes a surrogate, neither of which UTF-8 allows.
    const struct
    {
        const char* line;
        // Holds the beginning of the expected message; some cases leave out the end.
        const char* message;
    } cases[] = {
        {"GetUsbVidd()", "no library function is called 'GetUsbVidd'; did you mean GetUsbVid?"},
        {"Frobnicate()", "no library function is called 'Frobnicate'"},
        {"(1)", "expected a function name at '(1)'"},
        {"GetUsbVid", "expected ( after GetUsbVid"},
        {"GetUsbVid(1)", "GetUsbVid takes 0 arguments, not 1"},
        {"SetUsbVidPid(1)", "SetUsbVidPid takes 2 arguments, not 1"},
        {"SetUsbVidPid(1 2)", "expected , or ) at '2)'"},
        {"SetUsbVidPid(1, 2", "expected , or ) at the end of the line"},
        {"SetUsbVidPid(1, 0x)", "expected a number at ')'"},
        {"SetUsbVidPid(12a, 1)", "unexpected 'a,' in a number"},
        {"SetUsbVidPid(99999999999999999999, 1)", "the number '99999999999999999999' is far too large"},
        {"SetUsbVidPid(0x80000000, 1)", "argument 1 of SetUsbVidPid is 2147483648, outside -2147483648 to 2147483647"},
        {"SetUsbVidPid(1..2, 1)", "argument 1 of SetUsbVidPid is one number, not a range"},
        {"SetUsbRemoteWakeupEnable(256)", "argument 1 of SetUsbRemoteWakeupEnable is 256, outside 0 to 255"},
        {"SetUsbVidPid(_, 1)", "argument 1 of SetUsbVidPid is a number"},
        {"ReadI2cData($50, [00], 1, 100000)", "argument 2 of ReadI2cData is filled by the function: write _"},
        {"WriteI2cData($50, _, 1, 100000)", "argument 2 of WriteI2cData is a byte array such as [00 48 65]"},
        {"WriteI2cData($50, [00 01], 1, 100000)",
         "argument 2 of WriteI2cData holds 2 bytes; the function takes 1 byte"},
        {"WriteI2cData($50, [00 01], 3, 100000)",
         "argument 2 of WriteI2cData holds 2 bytes; the function takes 3 bytes"},
        {"WriteI2cData($50, [00 _], 2, 100000)",
         "argument 2 of WriteI2cData is given to the function: each element one value, not _ or a range"},
        {"WriteI2cData($50, [100], 1, 100000)", "argument 2 of WriteI2cData: element 1 (100) does not fit in a byte"},
        {"WriteI2cData($50, [00,01], 2, 100000)",
         "unexpected ',01],' in an array; its elements are hexadecimal, separated by spaces"},
        {"WriteI2cData($50, [00 01", "the array has no closing ]"},
        {"WriteI2cData($50, [0G], 1, 1)",
         "unexpected 'G],' in an array; its elements are hexadecimal, separated by spaces"},
        // The counts the window could never pass: its grid has 1024 rows.
        {"WriteI2cData($50, [00], 1025, 100000)",
         "argument 3 of WriteI2cData is 1025, more than the 1024 bytes an I2C transfer takes"},
        {"ReadI2cData($50, _, 65536, 100000)",
         "argument 3 of ReadI2cData is 65536, more than the 1024 bytes an I2C transfer takes"},
        {"GetUsbVid() ->", "after -> expected a number at the end of the line"},
        {"GetUsbVid() -> 4294967296", "the result 4294967296 does not fit in 32 bits"},
        {"GetUsbVid() -> 5..3", "after -> the range 5..3 runs backwards; write its lowest value first"},
        {"GetUsbVid() -> 0 [00]", "GetUsbVid fills 0 arrays; the line gives more"},
        {"GetAdcData(_) -> 0 [1 2]", "output 1 of GetAdcData holds 2 values; the function fills 3 values"},
        {"GetAdcData(_) -> 0 [1 2 10000]", "output 1 of GetAdcData: element 3 (10000) does not fit in 16 bits"},
        {"GetAdcData(_) -> 0 [1 2 1..10000]", "output 1 of GetAdcData: element 3 (10000) does not fit in 16 bits"},
        {"GetAdcData(_) -> 0 [1 2 180..170]", "the range 180..170 runs backwards; write its lowest value first"},
        {"GetAdcData(_) -> 0 5", "output 1 of GetAdcData is an array of 16-bit values such as [0174 03FF 0000] or _"},
        {"GetAdcData(_) -> 0 \"A\"",
         "output 1 of GetAdcData is an array of 16-bit values such as [0174 03FF 0000] or _"},
        {"GetGpPinConfiguration(0, _, _, _) -> 0 _", "GetGpPinConfiguration fills 3 arrays; the line gives 1"},
        {"GetUsbVid() 0", "unexpected '0' after the call"},
        {"GetUsbVid() -> 0 extra", "unexpected 'extra' after the result"},
        // The quoted form of a USB string.
        {"GetSerialNumber(_) -> 0 \"0123456789A\"",
         "output 1 of GetSerialNumber: the text has 11 characters; the array holds 10"},
        {"GetSerialNumber(_) -> 0 \"abc", "the text has no closing \""},
        {"GetSerialNumber(_) -> 0 \"a\\qb\"",
         "unexpected '\\q' in a text: write \\\" for a quote, \\\\ for a backslash, \\xNN for a character"},
        {"GetSerialNumber(_) -> 0 \"a\\x4\"", "unexpected '\\x' in a text"},
        {"GetSerialNumber(_) -> 0 \"a\\x00\"", "a text ends at its first \\x00; write the array's bytes instead"},
        {"GetSerialNumber(_) -> 0 \"a\xC0\xAF\"", "the text is not UTF-8 at '\\xC0'"},
        {"GetSerialNumber(_) -> 0 \"a\xED\xA0\x80\"", "the text is not UTF-8 at '\\xED'"},
    };
    // Cutting the message to the expected length makes this a comparison of beginnings. A message
    // shorter than expected is kept whole by `substr` and fails.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.line).substr(0, std::string_view(c.message).size()), c.message) << c.line;
}

TEST(ScriptTest, AnUnknownNameSuggestsTheFunctionMeant)
{
    // Covers names that differ in case only, names with one letter missing, and one with two
    // neighbouring letters swapped. `WriteI2c` lacks four letters of WriteI2cData, which is too
    // far off to be suggested.
    const struct
    {
        const char* name;
        const char* meant; // "" for none
    } cases[] = {
        {"getusbvid", "GetUsbVid"}, {"SETUSBVIDPID", "SetUsbVidPid"}, {"GetUsbVd", "GetUsbVid"},
        {"GteUsbVid", "GetUsbVid"}, {"ReadI2CData", "ReadI2cData"},   {"ReadI2cDta", "ReadI2cData"},
        {"WriteI2c", ""},           {"Dllinit", "DllInit"},           {"Frobnicate", ""},
    };
    for (const auto& c : cases) {
        const std::optional<Function> meant = script::nameMeant(c.name);
        // The suggestion is dereferenced only when there is one; the table's blank entries stand
        // for the other case.
        EXPECT_EQ(meant ? calls::info(*meant).name : std::string_view(), c.meant) << c.name;
    }
}

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(ScriptTest, MessagesQuoteNoControlCharacterAndNoLongText)
{
    // The line goes straight to the reader without being split first, so the CR at its end is
    // still there and must be shown as an escape. Printed raw, the ESC sequence could act on a
    // terminal.
    const std::string escape = errorOf("GetUsbVid() \x1B[2J\r");
    EXPECT_EQ(escape, "unexpected '\\x1B[2J\\r' after the call");
    const std::string longName(5000, 'X');
    const std::string message = errorOf(longName + "()");
    // The name is 5000 letters long, yet the whole message, the wording around the name included,
    // stays under 160 characters.
    EXPECT_LT(message.size(), 160u) << message;
    EXPECT_NE(message.find("XXX...'"), std::string::npos) << message;
    // Escapes count as they are shown: unprintable bytes are cut as short as letters.
    EXPECT_EQ(script::quote(std::string(500, '\xFF')), "'" + repeated("\\xFF", 25) + "...'");
    EXPECT_EQ(script::quote("a\tb\xEF\xBB\xBF"), "'a\\tb\\xEF\\xBB\\xBF'");
}

TEST(ScriptTest, EveryUnreadableLineIsNamedUpToAHundred)
{
    std::string text = "DllInit() -> 0\n";
    for (int i = 0; i < 150; ++i)
        text += i % 2 == 0 ? "GetUsbVid(1)\n" : "GetUsbPid() -> 0\nGetUsbVidd()\n";
    const script::Script read = script::read(text);
    // The count goes on after the list is full, so a caller can still tell how many lines failed
    // in all.
    EXPECT_EQ(read.errors.count, 150u);
    ASSERT_EQ(read.errors.first.size(), 100u);
    EXPECT_EQ(read.errors.first[0].line, 2u);
    EXPECT_EQ(read.errors.first[1].line, 4u);
    EXPECT_EQ(read.errors.first[1].message, "no library function is called 'GetUsbVidd'; did you mean GetUsbVid?");
    EXPECT_EQ(read.lines.size(), 76u);
    const script::ReadErrors checked = script::check(text);
    EXPECT_EQ(checked.count, 150u);
    EXPECT_EQ(checked.first.back().line, read.errors.first.back().line);
}

TEST(ScriptTest, LinesEndWithLfCrLfOrALoneCr)
{
    // An end of line closes a line and does not open another: "a\n" is one line, while text with
    // nothing in it still gives one blank line. CR LF counts as a single end, but two CRs in a row
    // enclose a blank line.
    const struct
    {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"# a comment\rDllInit()\rGetUsbVid()\r", {"# a comment", "DllInit()", "GetUsbVid()"}},
        {"a\r\rb\n\nc", {"a", "", "b", "", "c"}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        std::size_t last = 0;
        script::forEachLine(c.text, [&](std::size_t number, std::string_view line) {
            // The numbers must start at 1 and rise by one, blank lines included, because error
            // messages rely on them.
            EXPECT_EQ(number, ++last);
            seen.emplace_back(line);
            return true;
        });
        EXPECT_EQ(seen, c.lines) << c.text;
    }
    // A Mac's lone CRs: the comment is one line, the calls are the next.
    const script::Script read = script::read("# set-up\rDllInit() -> 0\rGetUsbVid(\r");
    EXPECT_EQ(read.lines.size(), 1u);
    ASSERT_EQ(read.errors.count, 1u);
    EXPECT_EQ(read.errors.first[0].line, 3u);
}

TEST(ScriptTest, BlankLinesAndCommentsAreNoCalls)
{
    // The arrow in the last line belongs to a comment and must not be taken for an expectation
    // without a call.
    const script::Script read = script::read("\n   \t\n# only a comment\n  # indented -> 0\n");
    EXPECT_TRUE(read.errors.empty());
    EXPECT_TRUE(read.lines.empty());
    EXPECT_TRUE(script::read("").lines.empty());
}

TEST(ScriptTest, ExpectationsMatchWhereTheAuthorAsked)
{
    const std::vector<uint8_t> adc = {0x74, 0x01, 0xFF, 0x03, 0x00, 0x00}; // 0174 03FF 0000
    const calls::CallRecord call = made(Function::GetAdcData, {}, 0, adc);
    // An updated answer keeps every part that still fits and replaces only what does not. With
    // 0174 measured, `0175..0180` becomes 0174 while the `_` beside it stays; `170..180` would
    // have been kept. Plain values are written with four digits, so 174 becomes 0174. A line
    // without arrays or without an arrow matches and gets what the call gave.
    const struct
    {
        const char* line;
        bool matches;
        const char* updated; // what the arrow then says
    } cases[] = {
        {"GetAdcData(_) -> 0 [0174 03FF 0000]", true, "0 [0174 03FF 0000]"},
        {"GetAdcData(_) -> 0 [174 3FF 0]", true, "0 [0174 03FF 0000]"},
        {"GetAdcData(_) -> 0 [0170..0180 _ 0000]", true, "0 [0170..0180 _ 0000]"},
        {"GetAdcData(_) -> 0..1 _", true, "0..1 _"},
        {"GetAdcData(_) -> _ [_ _ _]", true, "_ [_ _ _]"},
        {"GetAdcData(_) -> 0", true, "0 [0174 03FF 0000]"},
        {"GetAdcData(_) -> 0 [0175..0180 _ 0000]", false, "0 [0174 _ 0000]"},
        {"GetAdcData(_) -> 0 [0170..0180 _ 0001]", false, "0 [0170..0180 _ 0000]"},
        {"GetAdcData(_) -> 1 _", false, "0 _"},
        {"GetAdcData(_) -> -5..-1 [0174 03FF 0000]", false, "0 [0174 03FF 0000]"},
        {"GetAdcData(_)", true, "0 [0174 03FF 0000]"},
    };
    for (const auto& c : cases) {
        const Line line = readOne(c.line);
        EXPECT_EQ(script::matches(line, call), c.matches) << c.line;
        EXPECT_EQ(script::formatUpdatedAnswer(line, call), c.updated) << c.line;
    }
    // After a failed call the arrays are left out, what the author wrote of the result stays.
    const Line line = readOne("GetUsbVid() -> $04D0..$04DF");
    // 1240 is $04D8 and lies in the range, so the range is kept as written. The -6 below lies
    // outside it and takes its place.
    EXPECT_TRUE(script::matches(line, made(Function::GetUsbVid, {}, 1240)));
    EXPECT_EQ(script::formatUpdatedAnswer(line, made(Function::GetUsbVid, {}, 1240)), "$04D0..$04DF");
    EXPECT_EQ(script::formatUpdatedAnswer(line, made(Function::GetUsbVid, {}, -6)), "-6");
    const Line text = readOne("GetSerialNumber(_) -> 0 \"0001\"");
    // The buffers differ in one character. The new content is a text again, so the answer stays in
    // quotes.
    EXPECT_EQ(script::formatUpdatedAnswer(text, made(Function::GetSerialNumber, {}, 0, wide(u"0002", 21))),
              "0 \"0002\"");
    EXPECT_EQ(script::formatUpdatedAnswer(text, made(Function::GetSerialNumber, {}, -1, wide(u"", 21))), "-1");
}

TEST(ScriptTest, TheListShowsEachFunctionWithItsParameters)
{
    // A synopsis puts `$` before values written in hexadecimal and `_` where the function fills an
    // array. These arrays are named after the arrow, in brackets or, for strings, in quotes.
    // GetUsbVid shows `$vid` instead of `result` because what it returns is the id itself.
    EXPECT_EQ(script::synopsis(Function::DllInit), "DllInit() -> result");
    EXPECT_EQ(script::synopsis(Function::GetUsbVid), "GetUsbVid() -> $vid");
    EXPECT_EQ(script::synopsis(Function::SetUsbVidPid), "SetUsbVidPid($vid, $pid) -> result");
    EXPECT_EQ(script::synopsis(Function::GetUsbStringManufacturer),
              "GetUsbStringManufacturer(_) -> result \"manufacturer\"");
    EXPECT_EQ(script::synopsis(Function::GetGpPinConfiguration),
              "GetGpPinConfiguration(which, _, _, _) -> result [designations] [directions] [values]");
    EXPECT_EQ(script::synopsis(Function::WriteI2cData), "WriteI2cData($address, [bytes], count, speed) -> result");
    for (std::size_t f = 0; f < calls::kFunctionCount; ++f) {
        const calls::FunctionInfo& info = calls::info(static_cast<Function>(f));
        const auto names = calls::parameterNames(static_cast<Function>(f));
        // A name must be there for each parameter up to the arity and for none beyond it, so
        // adding a parameter without naming it fails here.
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i].empty(), i >= info.arity) << info.name << " parameter " << i;
    }
}
