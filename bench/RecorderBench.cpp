// The call recorder's cost beside the bare library call, on the simulated chip: a call without
// arguments, one that fills three 4-byte buffers, and a 1024-byte I2C read (its buffer copied
// into the record); and a 10000-line script read and run as mcp2221-run runs it.
//
//   RecorderBench [Google Benchmark options]

#include "FigureTable.h"

#include "record/CallRecorder.h"
#include "record/ScriptRunner.h"
#include "simulator/SimulatedChip.h"
#include "wrapper/ChipFacts.h"

#include <benchmark/benchmark.h>

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

// The chip seen only through its interface, bare or through the recorder, so that both stay
// virtual calls.
struct Chip
{
    SimulatedChip chip;
    CallRecorder recorder{chip};
    BridgeLibrary* bare = &chip;
    BridgeLibrary* recorded = &recorder;

    Chip()
    {
        benchmark::DoNotOptimize(bare);
        benchmark::DoNotOptimize(recorded);
        chip.DllInit();
    }
};

template <class Call> void run(benchmark::State& state, bool recorded, Call call)
{
    Chip c;
    BridgeLibrary& library = recorded ? *c.recorded : *c.bare;
    int32_t result = 0;
    for (auto _ : state) {
        result = call(library);
        benchmark::DoNotOptimize(result);
    }
    if (result < 0)
        state.SkipWithError("the library call failed");
}

int32_t noArgument(BridgeLibrary& library)
{
    return library.GetDacVoltageReference();
}

int32_t pinConfiguration(BridgeLibrary& library)
{
    std::array<uint8_t, mcp2221::kPinCount> designations{}, directions{}, values{};
    return library.GetGpPinConfiguration(0, designations.data(), directions.data(), values.data());
}

int32_t read1024(BridgeLibrary& library)
{
    std::array<uint8_t, mcp2221::kMaxI2cTransfer> bytes{};
    const int32_t result = library.ReadI2cData(0x50, bytes.data(), mcp2221::kMaxI2cTransfer, 400000);
    benchmark::DoNotOptimize(bytes.data());
    return result;
}

void Bare_NoArgument(benchmark::State& state)
{
    run(state, false, noArgument);
}
void Recorded_NoArgument(benchmark::State& state)
{
    run(state, true, noArgument);
}
void Bare_PinConfiguration(benchmark::State& state)
{
    run(state, false, pinConfiguration);
}
void Recorded_PinConfiguration(benchmark::State& state)
{
    run(state, true, pinConfiguration);
}
void Bare_Read1024(benchmark::State& state)
{
    run(state, false, read1024);
}
void Recorded_Read1024(benchmark::State& state)
{
    run(state, true, read1024);
}
BENCHMARK(Bare_NoArgument);
BENCHMARK(Recorded_NoArgument);
BENCHMARK(Bare_PinConfiguration);
BENCHMARK(Recorded_PinConfiguration);
BENCHMARK(Bare_Read1024);
BENCHMARK(Recorded_Read1024);

// A set-up script of 10000 lines, every kind of call of a board's set-up and check, each
// with its expected result.
std::string tenThousandLines()
{
    const char* const lines[] = {
        "SetUsbVidPid(0x04D8, 0x00DD) -> 0",
        "GetUsbVid() -> 1240",
        "SetGpPinConfiguration(1, [0 0 0 0], [1 1 1 1], [0 0 0 0]) -> 0",
        "GetGpPinConfiguration(1, _, _, _) -> 0 [00 00 00 00] [01 01 01 01] [00 00 00 00]",
        "WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0",
        "WriteI2cData($50, [00], 1, 100000) -> 0",
        "ReadI2cData($50, _, 5, 100000) -> 0 [48 65 6C 6C 6F]",
        "GetUsbStringManufacturer(_) -> 0",
        "SetDacValue(1, 20) -> 0",
        "GetAdcData(_)",
    };
    std::string text = "DllInit() -> 0\n";
    for (int i = 1; i < 10000; ++i)
        text += std::string(lines[i % std::size(lines)]) + '\n';
    return text;
}

// Output that goes nowhere, as a terminal that keeps up.
class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void Script_10000Lines(benchmark::State& state)
{
    const std::string text = tenThousandLines();
    NullBuffer nowhere;
    std::ostream out(&nowhere);
    for (auto _ : state) {
        SimulatedChip chip; // each run from the chip as it powers up
        CallRecorder recorder(chip, 1);
        if (!script::check(text).empty() || runScript(text, "bench", &recorder, {}, out, out) != 0) {
            state.SkipWithError("the script did not run through");
            return;
        }
    }
}
BENCHMARK(Script_10000Lines)->Unit(benchmark::kMillisecond);

void Bare_10000Calls(benchmark::State& state)
{
    for (auto _ : state) {
        SimulatedChip chip;
        BridgeLibrary* library = &chip;
        benchmark::DoNotOptimize(library);
        library->DllInit();
        for (int i = 1; i < 10000; ++i)
            benchmark::DoNotOptimize(library->GetUsbVid());
    }
}
BENCHMARK(Bare_10000Calls)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runFigures(
        argc, argv,
        {
            {"recorder: no argument (GetDacVoltageReference)", "Recorded_NoArgument", "Bare_NoArgument",
             FigureTable::OverheadUnder, 1000},
            {"recorder: GetGpPinConfiguration, 3 outputs", "Recorded_PinConfiguration", "Bare_PinConfiguration",
             FigureTable::OverheadUnder, 1000},
            {"recorder: 1024-byte ReadI2cData", "Recorded_Read1024", "Bare_Read1024", FigureTable::OverheadUnder, 1000},
            {"runner: a 10000-line script, read and run", "Script_10000Lines", "Bare_10000Calls",
             FigureTable::TimeUnder, 1e9},
        });
}
