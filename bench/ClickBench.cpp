// One click on "Get_DAC_Vref" on the "DAC and ADC" page over the simulated chip, from the press
// until both result fields hold their new texts, next to the wrapper operation alone and the
// bare library call. The target, 10 us, is 1 % of one USB full-speed round trip (1 ms), which a
// click on the real chip costs anyway.
//
//   QT_QPA_PLATFORM=offscreen ClickBench     (offscreen is the default when unset)

#include "FigureTable.h"

#include "simulator/SimulatedChip.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The main window, shown with the "DAC and ADC" page in front.
struct DacPage
{
    SimulatedChip chip;
    DeviceWrapper wrapper{chip};
    TForm1 form{wrapper};
    QPushButton* button = form.findChild<QPushButton*>(QStringLiteral("Button_Get_DAC_Vref"));
    QLineEdit* number = form.findChild<QLineEdit*>(QStringLiteral("Edit_GDAC_Res1"));
    QLineEdit* reference = form.findChild<QLineEdit*>(QStringLiteral("Edit_GDAC_Vref"));
    const QString numberPlaceholder = number->text();
    const QString referencePlaceholder = reference->text();

    DacPage()
    {
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TabSheet6")));
        QApplication::processEvents();
    }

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

void WrapperGet_DAC_Vref(benchmark::State& state)
{
    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    for (auto _ : state) {
        std::string Response1, Response2;
        wrapper.Get_DAC_Vref(Response1, Response2);
        benchmark::DoNotOptimize(Response2.data());
    }
}
BENCHMARK(WrapperGet_DAC_Vref);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return runFigures(argc, argv,
                      {
                          {"click Get_DAC_Vref, until both fields written", "ClickGet_DAC_Vref",
                           "BareGetDacVoltageReference", FigureTable::TimeUnder, 10000},
                          {"of which the wrapper operation", "WrapperGet_DAC_Vref", "BareGetDacVoltageReference"},
                      });
}
