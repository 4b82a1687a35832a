#include "ScriptRunner.h"

#include <algorithm>
#include <exception>
#include <tuple>
#include <utility>

namespace {

using calls::Function;

// The bytes or values handed over for each argument, as large as the function may touch.
struct Buffers
{
    std::array<std::vector<uint8_t>, calls::kMaxArguments> bytes;
    std::array<std::vector<uint16_t>, calls::kMaxArguments> words;
};

// The I2C transfers touch as many bytes as their count says, whatever the chip's limit.
std::size_t touchedLength(Function function, const calls::Arguments& arguments)
{
    std::size_t length = calls::arrayLength(function, arguments.numbers);
    if (function == Function::WriteI2cData || function == Function::ReadI2cData)
        length = std::max<std::size_t>(length, static_cast<std::size_t>(std::max(arguments.numbers[2], 0)));
    return length;
}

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

std::string expectation(const script::Line& line)
{
    // formatLine writes the call too; only what follows its arrow is wanted.
    const std::string text = script::formatLine(line);
    const std::size_t arrow = text.rfind(" -> ");
    return arrow == std::string::npos ? std::string() : text.substr(arrow + 4);
}

} // namespace

std::optional<std::string> whyNotRunnable(const script::Line& line, bool withBench)
{
    if (line.isBench())
        return withBench
                   ? std::nullopt
                   : std::optional<std::string>(script::formatLine(line) +
                                                " is done on the simulated chip's bench, and this library has none");
    const std::size_t length = touchedLength(line.function, line.arguments);
    if (length > kLargestRunBuffer)
        return "the count " + std::to_string(length) + " is more than the runner hands over (" +
               std::to_string(kLargestRunBuffer) + " bytes)";
    return std::nullopt;
}

int32_t makeCall(BridgeLibrary& library, const script::Line& line)
{
    const calls::FunctionInfo& info = calls::info(line.function);
    const std::size_t length = touchedLength(line.function, line.arguments);
    Buffers buffers;
    for (std::size_t i = 0; i < info.arity; ++i) {
        const calls::Parameter& parameter = info.parameters[i];
        if (parameter.kind == calls::Kind::Words) {
            buffers.words[i].assign(std::max<std::size_t>(length, 1), 0);
        } else if (parameter.kind == calls::Kind::Bytes) {
            std::vector<uint8_t>& bytes = buffers.bytes[i];
            bytes = line.arguments.arrays[i];
            bytes.resize(std::max<std::size_t>({length, bytes.size(), 1}), 0);
        }
    }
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
    bool same = !line.result || *line.result == made.result;
    const std::vector<std::size_t> places = script::outputPlaces(line.function);
    for (std::size_t i = 0; same && i < line.outputs.size() && i < places.size(); ++i)
        same = !line.outputs[i] || *line.outputs[i] == made.arguments.arrays[places[i]];
    if (same)
        return std::nullopt;
    return "expected " + expectation(line) + ", got " +
           script::formatAnswer(line.function, made.result, made.arguments);
}

int runScript(const script::Script& script, std::string_view fileName, CallRecorder* recorder,
              const RunOptions& options, std::ostream& out, std::ostream& errors)
{
    const auto where = [&](const script::Line& line) {
        return std::string(fileName) + ":" + std::to_string(line.number) + ": ";
    };
    int status = 0;
    for (const script::Line& line : script.lines) {
        if (options.dryRun || recorder == nullptr) {
            out << script::formatLine(line) << '\n';
            continue;
        }
        if (line.isBench()) {
            out << script::formatLine(line) << '\n';
            if (options.bench) {
                options.bench->perform(line.bench);
                continue;
            }
            out.flush();
            errors << where(line) << "there is no bench to do this on\n";
            status = 1;
            if (!options.keepGoing)
                break;
            continue;
        }
        const uint64_t sequence = recorder->nextSequence();
        std::string thrown;
        try {
            makeCall(*recorder, line);
        } catch (const std::exception& error) {
            thrown = error.what();
        } catch (...) {
            thrown = "an exception";
        }
        calls::CallRecord made;
        recorder->read(sequence, [&](const calls::CallRecord& record) { made = record; });
        out << script::formatCall(made) << '\n';
        std::optional<std::string> problem;
        if (made.threw)
            problem = "the library threw: " + (thrown.empty() ? std::string("an exception") : thrown);
        else
            problem = mismatch(line, made);
        if (!problem)
            continue;
        out.flush();
        errors << where(line) << *problem << '\n';
        status = 1;
        if (!options.keepGoing)
            break;
    }
    out.flush();
    return status;
}
