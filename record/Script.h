#pragma once

// The script format: one library call a line, as a person writes it and as the call log saves
// it, which the runner (mcp2221-run) reads and makes.
//
//     # a board's set-up
//     DllInit() -> 0
//     SetUsbVidPid(0x04D8, 0x00DD) -> 0
//     WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0
//     ReadI2cData($50, _, 5, 100000) -> 0 [48 65 6C 6C 6F]
//
// - A call is the function's name as BridgeLibrary spells it, then its arguments in brackets,
//   separated by commas.
// - A number is decimal, or hexadecimal after `$` or `0x`, with an optional sign; it must fit
//   its parameter (0 to 255 for a byte).
// - An array given to the function is its elements in square brackets, separated by spaces,
//   each in hexadecimal: `[00 48 65]` for bytes (two digits at most), `[0174 03FF]` for the ADC's
//   16-bit values (four at most). It holds as many elements as the function takes (the count of
//   an I2C transfer, a pin's four settings).
// - An array the function fills is `_`.
// - ` -> result` may follow, and after it one array per array the function fills: what the
//   function must leave there (`_` for one that is not checked). The arrays are left out after a
//   failed call, and so is all of ` -> …` after a call whose library threw.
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

// One call of a script, with what it must give back.
struct Line
{
    std::size_t number = 0; // in the file, from 1
    calls::Function function{};
    calls::Arguments arguments;    // the inputs; an output's array is empty
    std::optional<int32_t> result; // none: the result is not checked
    // One per output of the function, in order, when the line states them; none stated: not
    // checked. An output given as `_` is not checked.
    std::vector<std::optional<std::vector<uint8_t>>> outputs;
    // A bench line instead of a call (kind None for a call); the fields above then stay empty.
    BenchAction bench;

    bool isBench() const { return bench.kind != BenchKind::None; }
    bool operator==(const Line&) const = default;
};

struct ReadError
{
    std::size_t line = 0;
    std::string message;
};

struct Script
{
    std::vector<Line> lines;
    std::optional<ReadError> error; // the first line that cannot be read; `lines` holds those before it
};

// Reads a whole script; stops at the first line it cannot read.
Script read(std::string_view text);

// Reads one line: nothing for a blank line or a comment; the message for a line it cannot read.
std::optional<Line> readLine(std::string_view text, std::size_t number, std::string& error);

// The call's arguments as a script writes them: "80, [00 48], 2, 100000", `_` for an output.
std::string formatArguments(calls::Function function, const calls::Arguments& arguments);
// The arrays the function filled, "[48 65] [01 01 01 01]", one per output; empty when it has none.
std::string formatOutputs(calls::Function function, const calls::Arguments& arguments);
// What a call gave back as a line writes it after its arrow: "0 [48 65]", the arrays only
// after a success.
std::string formatAnswer(calls::Function function, int32_t result, const calls::Arguments& arguments);
// The whole line for a call made.
std::string formatCall(const calls::CallRecord& record);
// A line as read, written back: what it calls and what it expects.
std::string formatLine(const Line& line);

// The numbers of the function's output parameters, in order.
std::vector<std::size_t> outputPlaces(calls::Function function);

} // namespace script
