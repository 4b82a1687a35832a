// The script reader on any text, as read from a file (any encoding) or as it stands: it never
// crashes; every line it reads, written back, reads as the same line (the same call, the same
// expectation, the same text, ranges and `_`); checking a text finds the lines reading it does;
// a message never quotes a control character or more than about 100 characters; and the line as
// the runner writes it back after a call reads, and matches that call.

#include "record/Script.h"
#include "record/ScriptInput.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, std::size_t line, const std::string& detail)
{
    std::fprintf(stderr, "line %zu: %s: %s\n", line, what, detail.c_str());
    std::abort();
}

// A call made for the line: what it expects where it expects something (the lowest value of a
// range), with the bytes of `noise` mixed in to make some of it differ.
calls::CallRecord callFor(const script::Line& line, std::string_view noise)
{
    std::size_t at = 0;
    const auto next = [&]() -> uint8_t { return noise.empty() ? 0 : static_cast<uint8_t>(noise[at++ % noise.size()]); };
    calls::CallRecord made;
    made.function = line.function;
    made.arguments = line.arguments;
    made.result =
        line.result && line.result->form != script::Expected::Any ? static_cast<int32_t>(line.result->low) : 0;
    if (next() % 4 == 0)
        made.result ^= next() % 3;
    const calls::FunctionInfo& info = calls::info(line.function);
    const std::vector<std::size_t> places = script::outputPlaces(line.function);
    const std::size_t length = calls::arrayLength(line.function, line.arguments.numbers);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const calls::Kind kind = info.parameters[places[i]].kind;
        std::vector<uint8_t>& array = made.arguments.arrays[places[i]];
        for (std::size_t j = 0; j < length; ++j) {
            uint32_t value = next();
            if (i < line.outputs.size() && line.outputs[i] &&
                line.outputs[i]->elements[j].form != script::Expected::Any)
                value = static_cast<uint32_t>(line.outputs[i]->elements[j].low);
            if (next() % 8 == 0)
                value ^= next();
            array.push_back(static_cast<uint8_t>(value));
            if (kind == calls::Kind::Words)
                array.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    return made;
}

void readAndWriteBack(std::string_view text)
{
    const script::Script read = script::read(text);
    for (const script::Line& line : read.lines) {
        // The line as the runner writes it after the call: it reads, and the call matches it; a
        // call that matched leaves the expectation as it was.
        const calls::CallRecord made = callFor(line, text.substr(0, 64));
        const std::string updated = std::string(calls::info(line.function).name) + "(" +
                                    script::formatArguments(line.function, line.arguments) + ") -> " +
                                    script::formatUpdatedAnswer(line, made);
        std::string updateError;
        const std::optional<script::Line> after = script::readLine(updated, line.number, updateError);
        if (!after || !script::matches(*after, made))
            fail("the updated line does not match the call made", line.number, updated + " " + updateError);
        // The arrays stated as a call's answer has them: all after a success, none after a failure.
        const bool statesAll =
            made.result >= 0 ? line.outputs.size() == script::outputPlaces(line.function).size() : line.outputs.empty();
        if (line.result && statesAll && script::matches(line, made) &&
            script::formatUpdatedAnswer(line, made) != script::formatExpectation(line))
            fail("a line that matched is written otherwise", line.number, updated);

        const std::string written = script::formatLine(line);
        std::string error;
        const std::optional<script::Line> again = script::readLine(written, line.number, error);
        if (!again || !(*again == line))
            fail("written back, it reads otherwise", line.number,
                 written + (again ? " reads as another line" : " gives the error: " + error));
    }
    const script::ReadErrors checked = script::check(text);
    if (checked.count != read.errors.count || checked.first.size() != read.errors.first.size())
        fail("checking and reading find different lines", 0, std::to_string(checked.count));
    for (const script::ReadError& e : read.errors.first) {
        if (e.message.size() > 400)
            fail("a message quotes too much", e.line, e.message.substr(0, 400));
        for (const char c : e.message)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                fail("a message quotes a character raw", e.line, e.message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    readAndWriteBack(bytes);
    std::string error;
    if (script::decode(bytes, error))
        readAndWriteBack(bytes);
    return 0;
}
