#pragma once

// The script format: one library call a line, as a person writes it and as the call log saves
// it, which the runner (mcp2221-run) reads and makes.
//
//     # a board's set-up
//     DllInit() -> 0
//     SetUsbVidPid($04D8, $00DD) -> 0
//     GetUsbVid() -> $04D8
//     WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0
//     ReadI2cData($50, _, 5, 100000) -> 0 [48 _ 6C 6C _]
//     GetAdcData(_) -> 0 [0170..0180 _ _]
//     GetUsbStringManufacturer(_) -> 0 "Microchip Technology Inc."
//
// - A call is the function's name as BridgeLibrary spells it, then its arguments in brackets,
//   separated by commas. A name in the wrong case or a letter or two off is refused with the
//   name meant.
// - A number is decimal, or hexadecimal after `$` or `0x`, with an optional sign; it must fit
//   its parameter (0 to 255 for a byte). The log writes each number in the form of its field in
//   the program's window: the VID and PID (`$04D8`, four digits) and the I2C address (`$50`) in
//   hexadecimal, every other number in decimal; a negative number always in decimal.
// - An array given to the function is its elements in square brackets, separated by spaces,
//   each in hexadecimal: `[00 48 65]` for bytes (two digits at most), `[0174 03FF]` for the ADC's
//   16-bit values (four at most). It holds as many elements as the function takes (the count of
//   an I2C transfer, a pin's four settings). An I2C transfer's count is at most 1024.
// - An array the function fills is `_`.
// - ` -> result` may follow, and after it one array per array the function fills: what the
//   function must leave there. The arrays are left out after a failed call, and so is all of
//   ` -> …` after a call whose library threw.
//   - The result is a number, `LOW..HIGH` for any number from LOW to HIGH (`-> 100..200`,
//     `-> $0170..$0180`), or `_`, not checked.
//   - An expected array is `_` (not checked), or its elements, each of which may be `_` (that
//     element not checked) or a range `LOW..HIGH` of hexadecimal values (`[0170..0180 _ 03FF]`).
//   - The arrays of GetUsbStringManufacturer, GetUsbStringDescriptor and GetSerialNumber may be
//     written as quoted text, `"Microchip Technology Inc."`: each character is one 16-bit code
//     unit, low byte first, and the bytes after the text are zero. `\"` is a quote, `\\` a
//     backslash, `\xNN` the character NN (hexadecimal, for what is not printable); characters
//     beyond ASCII are UTF-8. The log writes these arrays so whenever they hold such a text.
// - `#` begins a comment, to the end of the line; blank lines are ignored.
// - A line that begins with `@` is what was done on the simulated chip's bench, in order with
//   the calls: `@Unplug()`, `@FromOutside(GP2, Low)`, `@PlanFault(GetUsbVid, -5, 2)`; every
//   form is at the top of BenchAction.h.
//
// Writing a call or a bench action and reading the line back gives the same call, result and
// outputs, or the same action.

#include "Calls.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// What a line expects of a number: exactly `low` (== high), any value from `low` to `high`,
// or anything (`_`).
struct Expected
{
    enum Form : uint8_t
    {
        Exact,
        Range,
        Any
    };
    Form form = Exact;
    int64_t low = 0;
    int64_t high = 0;

    bool matches(int64_t value) const { return form == Any || (low <= value && value <= high); }
    bool operator==(const Expected&) const = default;
};

// What a line expects an output array to hold: one expectation per element (a byte, or a 16-bit
// value of the ADC's), or the array's bytes as a quoted text.
struct ExpectedArray
{
    bool text = false; // written as "…"; every element then Exact
    std::vector<Expected> elements;

    bool operator==(const ExpectedArray&) const = default;
};

// One line of a script that does something: a call, or a bench action. A new kind of line gets
// its own `Kind` and its own reader beside `readCall` in Script.cpp.
struct Line
{
    enum Kind : uint8_t
    {
        Call,
        Bench // what `bench` says is done on the bench; the call's fields stay empty
    };
    Kind kind = Call;
    std::size_t number = 0; // in the file, from 1
    calls::Function function{};
    calls::Arguments arguments;     // the inputs; an output's array is empty
    std::optional<Expected> result; // none: the line has no `->`
    // One per output of the function, in order, when the line states them; none stated: not
    // checked. An output given as `_` is not checked.
    std::vector<std::optional<ExpectedArray>> outputs;
    BenchAction bench;

    bool isBench() const { return kind == Bench; }
    bool operator==(const Line&) const = default;
};

// Where, in a line's text, the parts of a call end: what the runner needs to write the line back
// with only its expectation replaced.
struct LineParts
{
    std::size_t callEnd = 0;   // just after the call's `)`
    std::size_t answerEnd = 0; // just after the expectation (callEnd when there is none)
};

struct ReadError
{
    std::size_t line = 0;
    std::string message;
};

// The first lines of a text that cannot be read, and how many there are in all.
struct ReadErrors
{
    static constexpr std::size_t kNamed = 100; // named one by one; the rest are counted
    std::vector<ReadError> first;
    std::size_t count = 0;

    bool empty() const { return count == 0; }
};

struct Script
{
    std::vector<Line> lines; // every line that could be read
    ReadErrors errors;
};

// Calls `each(number, line)` for every line of `text`, from 1, without its line end: LF, CRLF
// and a lone CR all end a line. Returns early when `each` returns false.
template <class Each> void forEachLine(std::string_view text, Each&& each)
{
    std::size_t number = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (end == text.size() && start == end && number > 0)
            return; // the text ends with a line end: no further line
        if (!each(++number, text.substr(start, end - start)))
            return;
        if (end == text.size())
            return;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// Reads a whole script, keeping every line it can read and naming those it cannot.
Script read(std::string_view text);

// Checks every line of a script without keeping them: the lines that cannot be read.
ReadErrors check(std::string_view text);

// Reads one line: nothing for a blank line or a comment; the message for a line it cannot read.
std::optional<Line> readLine(std::string_view text, std::size_t number, std::string& error, LineParts* parts = nullptr);

// A piece of a line as a message quotes it: in single quotes, what is not printable ASCII as
// `\r`, `\t`, `\xNN`, and no more than about 100 characters.
std::string quote(std::string_view text);

// The call's arguments as a script writes them: "$50, [00 48], 2, 100000", `_` for an output.
std::string formatArguments(calls::Function function, const calls::Arguments& arguments);
// The arrays the function filled, "[48 65] [01 01 01 01]", one per output; empty when it has none.
std::string formatOutputs(calls::Function function, const calls::Arguments& arguments);
// A result as its line writes it: "$04D8" for a VID, "0" for most.
std::string formatResult(calls::Function function, int32_t result);
// What a call gave back as a line writes it after its arrow: "0 [48 65]", the arrays only
// after a success.
std::string formatAnswer(calls::Function function, int32_t result, const calls::Arguments& arguments);
// The whole line for a call made.
std::string formatCall(const calls::CallRecord& record);
// A line as read, written back: what it calls and what it expects.
std::string formatLine(const Line& line);
// What a line expects, as written after its arrow; empty when it has no arrow.
std::string formatExpectation(const Line& line);

// Whether the call made gives what the line expects.
bool matches(const Line& line, const calls::CallRecord& made);
// What a line's arrow should say after the call made: what it expected where that matched (its
// `_` and its ranges), what the call gave where it did not or where the line expects nothing.
std::string formatUpdatedAnswer(const Line& line, const calls::CallRecord& made);

// The numbers of the function's output parameters, in order.
std::vector<std::size_t> outputPlaces(calls::Function function);

// The function a wrong name most likely meant: the same name in another case, or one or two
// letters off. Nothing when no name is that close.
std::optional<calls::Function> nameMeant(std::string_view name);

// The function as `mcp2221-run --list` shows it: "SetUsbVidPid($vid, $pid) -> result".
std::string synopsis(calls::Function function);

} // namespace script
