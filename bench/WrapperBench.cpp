// The wrapper alone, one operation of each class next to the bare library call it makes, on
// the simulated chip: no argument (Get_DAC_Vref), one argument (Get_Int_Pin_Mode), thirteen
// arguments (Set_GP_Pin_Config) and a 1024-byte Write_I2C_Data. The overhead is what the
// wrapper adds to the call: testing and converting the texts and writing the result texts.
//
//   WrapperBench [Google Benchmark options]

#include "FigureTable.h"

#include "simulator/SimulatedChip.h"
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

// Every wrapper call gets fresh empty outputs, as a click handler passes them.
void Wrapper_NoArgument(benchmark::State& state)
{
    Chip c;
    for (auto _ : state) {
        std::string Response1, Response2;
        c.wrapper.Get_DAC_Vref(Response1, Response2);
        benchmark::DoNotOptimize(Response2.data());
    }
}
BENCHMARK(Wrapper_NoArgument);

void Bare_NoArgument(benchmark::State& state)
{
    Chip c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.library->GetDacVoltageReference());
}
BENCHMARK(Bare_NoArgument);

void Wrapper_OneArgument(benchmark::State& state)
{
    Chip c;
    const std::string which = "1";
    for (auto _ : state) {
        std::string Response1, Response2;
        c.wrapper.Get_Int_Pin_Mode(which, Response1, Response2);
        benchmark::DoNotOptimize(Response2.data());
    }
}
BENCHMARK(Wrapper_OneArgument);

void Bare_OneArgument(benchmark::State& state)
{
    Chip c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.library->GetInterruptPinMode(1));
}
BENCHMARK(Bare_OneArgument);

// GP0 and GP2 GPIO outputs, GP1 and GP3 GPIO inputs, in the current settings.
const std::array<std::string, 4> kDesignations{"0", "0", "0", "0"};
const std::array<std::string, 4> kDirections{"0", "1", "0", "1"};
const std::array<std::string, 4> kLatches{"1", "0", "$1", "0"};

void Wrapper_ThirteenArguments(benchmark::State& state)
{
    Chip c;
    const std::string which = "1";
    std::string Response2;
    for (auto _ : state) {
        std::string Response1;
        Response2.clear();
        c.wrapper.Set_GP_Pin_Config(which, kDesignations, kDirections, kLatches, Response1, Response2);
        benchmark::DoNotOptimize(Response1.data());
    }
    if (Response2 != "OK")
        state.SkipWithError("the configuration was refused");
}
BENCHMARK(Wrapper_ThirteenArguments);

void Bare_ThirteenArguments(benchmark::State& state)
{
    Chip c;
    const std::array<uint8_t, 4> designations{0, 0, 0, 0}, directions{0, 1, 0, 1}, latches{1, 0, 1, 0};
    int32_t result = 0;
    for (auto _ : state) {
        result = c.library->SetGpPinConfiguration(1, designations.data(), directions.data(), latches.data());
        benchmark::DoNotOptimize(result);
    }
    if (result != 0)
        state.SkipWithError("the configuration was refused");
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
    Chip c;
    const auto texts = byteTexts();
    const std::string address = "$50", length = "1024", speed = "100000";
    std::string Response2;
    for (auto _ : state) {
        std::string Response1;
        Response2.clear();
        c.wrapper.Write_I2C_Data(address, *texts, length, speed, Response1, Response2);
        benchmark::DoNotOptimize(Response1.data());
    }
    if (Response2 != "OK")
        state.SkipWithError("the write failed");
}
BENCHMARK(Wrapper_Write1024Bytes);

void Bare_Write1024Bytes(benchmark::State& state)
{
    Chip c;
    std::array<uint8_t, 1024> bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(k);
    int32_t result = 0;
    for (auto _ : state) {
        result = c.library->WriteI2cData(0x50, bytes.data(), 1024, 100000);
        benchmark::DoNotOptimize(result);
    }
    if (result < 0)
        state.SkipWithError("the write failed");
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
