// The wrapper alone, one operation of each class next to the bare library call it makes, on
// the simulated chip: no argument (Get_DAC_Vref), one argument (Get_Int_Pin_Mode), thirteen
// arguments (Set_GP_Pin_Config) and a 1024-byte Write_I2C_Data. The overhead is what the
// wrapper adds to the call: testing and converting the texts and writing the result texts.
//
//   WrapperBench [Google Benchmark options]

#include "FigureTable.h"

#include "simulator/SimulatedChip.h"
#include "wrapper/ChipFacts.h"
#include "wrapper/DeviceWrapper.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

// The library seen only through its interface, as the wrapper sees it, so that the bare calls
// stay virtual calls.
struct Chip
{
    SimulatedChip chip;
    BridgeLibrary* library = &chip;
    DeviceWrapper wrapper{chip};

    Chip() { benchmark::DoNotOptimize(library); }
};

// Runs one wrapper operation per iteration with fresh empty outputs, as a click handler passes
// them; an error when the last Response2 is not `status` (any when nullptr).
template <class Operation> void runWrapper(benchmark::State& state, Operation operation, const char* status = nullptr)
{
    Chip c;
    std::string Response2;
    for (auto _ : state) {
        std::string Response1;
        Response2.clear();
        operation(c.wrapper, Response1, Response2);
        benchmark::DoNotOptimize(Response1.data());
    }
    if (status != nullptr && Response2 != status)
        state.SkipWithError(("Response2 is " + Response2 + ", not " + status).c_str());
}

// Runs the bare library call per iteration; an error when its last result is negative.
template <class Call> void runBare(benchmark::State& state, Call call)
{
    Chip c;
    int32_t result = 0;
    for (auto _ : state) {
        result = call(*c.library);
        benchmark::DoNotOptimize(result);
    }
    if (result < 0)
        state.SkipWithError("the library call failed");
}

void Wrapper_NoArgument(benchmark::State& state)
{
    runWrapper(state, [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Get_DAC_Vref(r1, r2); });
}
BENCHMARK(Wrapper_NoArgument);

void Bare_NoArgument(benchmark::State& state)
{
    runBare(state, [](BridgeLibrary& library) { return library.GetDacVoltageReference(); });
}
BENCHMARK(Bare_NoArgument);

void Wrapper_OneArgument(benchmark::State& state)
{
    const std::string which = "1";
    runWrapper(state, [&](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Get_Int_Pin_Mode(which, r1, r2); });
}
BENCHMARK(Wrapper_OneArgument);

void Bare_OneArgument(benchmark::State& state)
{
    runBare(state, [](BridgeLibrary& library) { return library.GetInterruptPinMode(1); });
}
BENCHMARK(Bare_OneArgument);

// GP0 and GP2 GPIO outputs, GP1 and GP3 GPIO inputs, in the current settings.
const PinTexts kDesignations{"0", "0", "0", "0"};
const PinTexts kDirections{"0", "1", "0", "1"};
const PinTexts kLatches{"1", "0", "$1", "0"};

void Wrapper_ThirteenArguments(benchmark::State& state)
{
    const std::string which = "1";
    runWrapper(
        state,
        [&](DeviceWrapper& w, std::string& r1, std::string& r2) {
            w.Set_GP_Pin_Config(which, kDesignations, kDirections, kLatches, r1, r2);
        },
        "OK");
}
BENCHMARK(Wrapper_ThirteenArguments);

void Bare_ThirteenArguments(benchmark::State& state)
{
    const std::array<uint8_t, mcp2221::kPinCount> designations{0, 0, 0, 0}, directions{0, 1, 0, 1}, latches{1, 0, 1, 0};
    runBare(state, [&](BridgeLibrary& library) {
        return library.SetGpPinConfiguration(1, designations.data(), directions.data(), latches.data());
    });
}
BENCHMARK(Bare_ThirteenArguments);

// 1024 bytes to the EEPROM at $50, written half in decimal, half in hexadecimal.
std::unique_ptr<I2cDataTexts> byteTexts()
{
    auto texts = std::make_unique<I2cDataTexts>();
    for (std::size_t k = 0; k < texts->size(); ++k)
        (*texts)[k] = k % 2 ? std::to_string(k % 256) : std::string("$").append(std::to_string(k % 100));
    return texts;
}

void Wrapper_Write1024Bytes(benchmark::State& state)
{
    const auto texts = byteTexts();
    const std::string address = "$50", length = "1024", speed = "100000";
    runWrapper(
        state,
        [&](DeviceWrapper& w, std::string& r1, std::string& r2) {
            w.Write_I2C_Data(address, *texts, length, speed, r1, r2);
        },
        "OK");
}
BENCHMARK(Wrapper_Write1024Bytes);

void Bare_Write1024Bytes(benchmark::State& state)
{
    std::array<uint8_t, mcp2221::kMaxI2cTransfer> bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(k);
    runBare(state, [&](BridgeLibrary& library) { return library.WriteI2cData(0x50, bytes.data(), 1024, 100000); });
}
BENCHMARK(Bare_Write1024Bytes);

} // namespace

int main(int argc, char** argv)
{
    return runFigures(
        argc, argv,
        {
            {"no argument (Get_DAC_Vref)", "Wrapper_NoArgument", "Bare_NoArgument", FigureTable::OverheadUnder, 200},
            {"one argument (Get_Int_Pin_Mode)", "Wrapper_OneArgument", "Bare_OneArgument", FigureTable::OverheadUnder,
             200},
            {"thirteen arguments (Set_GP_Pin_Config)", "Wrapper_ThirteenArguments", "Bare_ThirteenArguments",
             FigureTable::OverheadUnder, 200},
            {"1024-byte write (Write_I2C_Data)", "Wrapper_Write1024Bytes", "Bare_Write1024Bytes"},
        });
}
