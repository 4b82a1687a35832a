/*
 * Turns script lines into calls on a BridgeLibrary and writes the script out with the answers. In
 * runScript, script::readLine parses a line, makeCall makes its call through the recorder, and
 * mismatch compares the record fetched by sequence number; the value makeCall returns is not used
 * there. The positions in LineParts let the answer be replaced while the rest of the line is
 * copied as written. firstBenchLine is a separate pass over the text that makes no calls.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

using calls::Function;

// The bytes or values handed over for each argument, as large as the function touches.
struct Buffers
{
    std::array<std::vector<uint8_t>, calls::kMaxArguments> bytes;
    std::array<std::vector<uint16_t>, calls::kMaxArguments> words;
};

// T is the type the library's function declares, and it picks the source: uint16_t* takes from
// `words`, other pointers from `bytes`, and a plain number is cast. makeCall must have filled the
// buffer of that same kind.
template <class T> T argumentAt(const calls::Arguments& arguments, Buffers& buffers, std::size_t place)
{
    if constexpr (std::is_same_v<T, uint16_t*>)
        return buffers.words[place].data();
    else if constexpr (std::is_pointer_v<T>)
        return buffers.bytes[place].data();
    else
        return static_cast<T>(arguments.numbers[place]);
}

template <class... A, std::size_t... I>
int32_t invoke(BridgeLibrary& library, int32_t (BridgeLibrary::*function)(A...), const calls::Arguments& arguments,
               Buffers& buffers, std::index_sequence<I...>)
{
    return (library.*function)(argumentAt<A>(arguments, buffers, I)...);
}

template <class... A>
int32_t invoke(BridgeLibrary& library, int32_t (BridgeLibrary::*function)(A...), const calls::Arguments& arguments,
               Buffers& buffers)
{
    return invoke(library, function, arguments, buffers, std::index_sequence_for<A...>());
}

} // namespace

int32_t makeCall(BridgeLibrary& library, const script::Line& line)
{
    const calls::FunctionInfo& info = calls::info(line.function);
    // The reader refuses an I2C count above the chip's 1024 bytes: the buffers are never larger.
    const std::size_t length = calls::arrayLength(line.function, line.arguments.numbers);
    Buffers buffers;
    for (std::size_t i = 0; i < info.arity; ++i) {
        const calls::Parameter& parameter = info.parameters[i];
        if (parameter.kind == calls::Kind::Words) {
            // At least one element, so that data() points at real storage even when the length is
            // 0.
            buffers.words[i].assign(std::max<std::size_t>(length, 1), 0);
        } else if (parameter.kind == calls::Kind::Bytes) {
            std::vector<uint8_t>& bytes = buffers.bytes[i];
            // A copy, since the call may write into it while `line` still holds the script's
            // bytes. With a length of 4 and 2 bytes in the script it grows to 4, the last two
            // zero; with 6 in the script it stays at 6.
            bytes = line.arguments.arrays[i];
            bytes.resize(std::max<std::size_t>({length, bytes.size(), 1}), 0);
        }
    }
    // Every function of the list becomes a case naming its own member, because the parameter types
    // differ and invoke has to deduce them at compile time.
    switch (line.function) {
#define SCRIPT_RUNNER_CASE(name, arity, types)                                                                         \
    case Function::name:                                                                                               \
        return invoke(library, &BridgeLibrary::name, line.arguments, buffers);
        BRIDGE_LIBRARY_FUNCTIONS(SCRIPT_RUNNER_CASE)
#undef SCRIPT_RUNNER_CASE
    }
    return 0;
}

std::optional<std::string> mismatch(const script::Line& line, const calls::CallRecord& made)
{
    if (script::matches(line, made))
        return std::nullopt;
    return "expected " + script::formatExpectation(line) + ", got " +
           script::formatAnswer(line.function, made.result, made.arguments);
}

std::optional<script::ReadError> firstBenchLine(std::string_view text)
{
    std::optional<script::ReadError> found;
    std::string error;
    script::forEachLine(text, [&](std::size_t number, std::string_view content) {
        const std::optional<script::Line> line = script::readLine(content, number, error);
        if (line && line->isBench())
            found = script::ReadError{number, script::formatLine(*line) +
                                                  " is done on the simulated chip's bench, and this library has none"};
        return !found;
    });
    return found;
}

int runScript(std::string_view text, std::string_view fileName, CallRecorder* recorder, const RunOptions& options,
              std::ostream& out, std::ostream& errors)
{
    int status = 0;
    std::string error;
    script::forEachLine(text, [&](std::size_t number, std::string_view content) {
        const auto where = [&] { return std::string(fileName) + ":" + std::to_string(number) + ": "; };
        script::LineParts parts;
        // readLine returns nothing for a comment as well as for a bad line; the error text tells
        // them apart, so it must be empty beforehand.
        error.clear();
        const std::optional<script::Line> line = script::readLine(content, number, error, &parts);
        if (!error.empty()) { // not checked first: refuse it rather than run past it
            errors << where() << error << '\n';
            status = 1;
            return false;
        }
        if (!line) {
            // A dry run leaves out blank lines and comments.
            if (!options.dryRun && recorder != nullptr)
                out << content << '\n';
            return bool(out);
        }
        if (options.dryRun || recorder == nullptr) {
            out << script::formatLine(*line) << '\n';
            return bool(out);
        }
        if (line->isBench()) {
            out << content << '\n';
            if (options.bench) {
                options.bench->perform(line->bench);
                return bool(out);
            }
            // Flushed first, so that the message follows the lines before it when both streams go
            // to the same terminal.
            out.flush();
            errors << where() << "there is no bench to do this on\n";
            status = 1;
            return options.keepGoing && bool(out);
        }
        // Taken before the call, as it is the key to that call's record afterwards.
        const uint64_t sequence = recorder->nextSequence();
        std::string thrown;
        try {
            makeCall(*recorder, *line);
        } catch (const std::exception& exception) {
            thrown = exception.what();
        } catch (...) {
            thrown = "an exception";
        }
        calls::CallRecord made;
        recorder->read(sequence, [&](const calls::CallRecord& record) { made = record; });

        std::optional<std::string> problem;
        // The record decides whether the call threw; `thrown` just supplies the words.
        if (made.threw) {
            problem = "the library threw: " + (thrown.empty() ? std::string("an exception") : thrown);
            out << content.substr(0, parts.answerEnd) << "  # the library threw instead of answering"
                << content.substr(parts.answerEnd) << '\n';
        } else if (!line->result) {
            out << content.substr(0, parts.callEnd) << " -> "
                << script::formatAnswer(line->function, made.result, made.arguments) << content.substr(parts.callEnd)
                << '\n';
        } else if ((problem = mismatch(*line, made))) {
            // The text between callEnd and answerEnd is replaced, so a comment behind the answer
            // stays.
            out << content.substr(0, parts.callEnd) << " -> " << script::formatUpdatedAnswer(*line, made)
                << content.substr(parts.answerEnd) << '\n';
        } else {
            out << content << '\n';
        }
        if (!problem)
            return bool(out);
        out.flush();
        errors << where() << *problem << '\n';
        status = 1;
        return options.keepGoing && bool(out);
    });
    out.flush();
    // A failed write ends the walk without touching `status`, so the stream itself is asked too.
    return out ? status : 1;
}
