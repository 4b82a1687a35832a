// The call log window with its table full (100000 calls, as many as the recorder keeps), shown
// on the offscreen platform: what a new call costs the window (its row taken in, the oldest let
// go, the table following it), without a filter and with one typed, and a page of scrolling with
// its repaint, next to the same with 100 rows.
//
//   CallLogBench [Google Benchmark options]

#include "ShownPage.h"

#include "record/CallRecorder.h"
#include "simulator/SimulatedChip.h"
#include "window/CallLogModel.h"
#include "window/CallLogWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ShownLog
{
    SimulatedChip chip;
    CallRecorder recorder{chip};
    CallLogWindow log{recorder};

    explicit ShownLog(std::size_t calls)
    {
        chip.DllInit();
        for (std::size_t i = 0; i < calls; ++i)
            recorder.SetUsbCurrentRequirement(static_cast<int32_t>(100 + i % 200));
        log.resize(1000, 420);
        log.show();
        QApplication::processEvents();
    }
};

// Only the recorded call: the baseline of what the window adds.
void RecordedCall(benchmark::State& state)
{
    ShownLog shown(CallRecorder::kCapacity);
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.recorder.GetDevCount());
    QApplication::processEvents();
}
BENCHMARK(RecordedCall);

// A call and its row in the window: the model takes it in, and the oldest row shows the next
// call. The table's layout, its scroll to the new row and its repaint wait for the event loop,
// shared by every call before them.
void CallWithTheLogOpen(benchmark::State& state)
{
    ShownLog shown(CallRecorder::kCapacity);
    CallLogModel& model = shown.log.model();
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.recorder.GetDevCount());
        model.fetch();
    }
    if (model.rowCount() != static_cast<int>(CallRecorder::kCapacity))
        state.SkipWithError("the table does not hold every call kept");
    QApplication::processEvents();
}
BENCHMARK(CallWithTheLogOpen);

// The same with a filter typed that one call in ten passes: each new call is checked once, the
// calls that pass come in at the bottom and those let go leave at the top.
void CallWithTheLogFiltered(benchmark::State& state)
{
    SimulatedChip chip;
    CallRecorder recorder{chip};
    chip.DllInit();
    for (std::size_t i = 0; i < CallRecorder::kCapacity; ++i)
        if (i % 10 == 0)
            recorder.GetUsbVid();
        else
            recorder.SetUsbCurrentRequirement(static_cast<int32_t>(100 + i % 200));
    CallLogWindow log(recorder);
    log.resize(1000, 420);
    log.show();
    QApplication::processEvents();
    log.findChild<QLineEdit*>(QStringLiteral("CallLogFilter"))->setText(QStringLiteral("usbvid"));
    QApplication::processEvents();
    CallLogModel& model = log.model();
    const int shown = model.rowCount();
    std::size_t i = 0;
    for (auto _ : state) {
        if (++i % 10 == 0)
            benchmark::DoNotOptimize(recorder.GetUsbVid());
        else
            benchmark::DoNotOptimize(recorder.GetDevCount());
        model.fetch();
    }
    if (shown < 9000 || model.rowCount() < shown - 1 || model.rowCount() > shown + 1)
        state.SkipWithError("the filter does not show the calls it lets through");
    QApplication::processEvents();
}
BENCHMARK(CallWithTheLogFiltered);

// The same while the log fills: each call a new row at the bottom, 50000 rows and more.
void CallWithTheLogFilling(benchmark::State& state)
{
    ShownLog shown(CallRecorder::kCapacity / 2);
    CallLogModel& model = shown.log.model();
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.recorder.GetDevCount());
        model.fetch();
    }
    QApplication::processEvents();
}
BENCHMARK(CallWithTheLogFilling)->Iterations(20000);

// A table of 50000 rows and more laying itself out anew, as it does once per pass of the event
// loop after rows came, for every call before it.
void LayoutOfTheFillingLog(benchmark::State& state)
{
    ShownLog shown(CallRecorder::kCapacity / 2);
    QTableView& table = shown.log.table();
    for (auto _ : state) {
        shown.recorder.GetDevCount();
        shown.log.model().fetch();
        table.scrollToBottom(); // lays the table out first
    }
    QApplication::processEvents();
}
BENCHMARK(LayoutOfTheFillingLog)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A page down or back up, with its repaint: one frame of scrolling.
void scroll(benchmark::State& state, std::size_t calls)
{
    ShownLog shown(calls);
    QScrollBar* bar = shown.log.table().verticalScrollBar();
    QWidget* viewport = shown.log.table().viewport();
    const int middle = bar->maximum() / 2;
    bool down = true;
    for (auto _ : state) {
        bar->setValue(down ? middle + bar->pageStep() : middle);
        viewport->repaint();
        down = !down;
    }
}
void ScrollPage100000Rows(benchmark::State& state)
{
    scroll(state, CallRecorder::kCapacity);
}
void ScrollPage100Rows(benchmark::State& state)
{
    scroll(state, 100);
}
BENCHMARK(ScrollPage100000Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollPage100Rows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWindowFigures(
        argc, argv,
        {
            {"call log: a call added, 100000 rows shown", "CallWithTheLogOpen", "RecordedCall",
             FigureTable::OverheadUnder, 20000},
            {"call log: a call added, 100000 rows filtered", "CallWithTheLogFiltered", "RecordedCall",
             FigureTable::OverheadUnder, 50000},
            {"call log: a call added, 50000 rows and more", "CallWithTheLogFilling", "RecordedCall",
             FigureTable::OverheadUnder, 20000},
            {"call log: layout after new rows, 50000 rows", "LayoutOfTheFillingLog", "CallWithTheLogFilling"},
            {"call log: a page scrolled, 100000 rows", "ScrollPage100000Rows", "ScrollPage100Rows",
             FigureTable::TimeUnder, 16.7e6},
        });
}
