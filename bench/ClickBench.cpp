// One click on "Get_DAC_Vref" on the "DAC and ADC" page over the simulated chip, from the press
// until both result fields hold their new texts, next to the bare library call (WrapperBench
// times the wrapper operation alone). The target, 10 us, is 1 % of one USB full-speed round trip (1 ms), which a
// click on the real chip costs anyway.
//
//   QT_QPA_PLATFORM=offscreen ClickBench     (offscreen is the default when unset)

#include "ShownPage.h"

#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The "DAC and ADC" page with the row of "Get_DAC_Vref".
struct DacPage : ShownPage
{
    QPushButton* button = control<QPushButton>("Button_Get_DAC_Vref");
    QLineEdit* number = field("Edit_GDAC_Res1");
    QLineEdit* reference = field("Edit_GDAC_Vref");
    const QString numberPlaceholder = number->text();
    const QString referencePlaceholder = reference->text();

    DacPage() : ShownPage("TabSheet6") {}

    bool written() const
    {
        return number->text() == QStringLiteral("0") && reference->text() == QStringLiteral("Vdd (default)");
    }
};

// Each click finds the placeholders in the fields, as the first click does, so that both
// fields really change; putting them back is not timed.
void ClickGet_DAC_Vref(benchmark::State& state)
{
    DacPage page;
    for (auto _ : state) {
        page.number->setText(page.numberPlaceholder);
        page.reference->setText(page.referencePlaceholder);
        const auto start = std::chrono::steady_clock::now();
        page.button->click();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (!page.written())
        state.SkipWithError("the click did not write both fields");
    QApplication::processEvents();
}
BENCHMARK(ClickGet_DAC_Vref)->UseManualTime();

void BareGetDacVoltageReference(benchmark::State& state)
{
    SimulatedChip chip;
    BridgeLibrary* library = &chip;
    benchmark::DoNotOptimize(library);
    for (auto _ : state)
        benchmark::DoNotOptimize(library->GetDacVoltageReference());
}
BENCHMARK(BareGetDacVoltageReference);

} // namespace

int main(int argc, char** argv)
{
    return runWindowFigures(argc, argv,
                            {
                                {"click Get_DAC_Vref, until both fields written", "ClickGet_DAC_Vref",
                                 "BareGetDacVoltageReference", FigureTable::TimeUnder, 10000},
                            });
}
