// Timings of the I2C page's work that runs on every use: numbering the send grid when the page
// is shown (target under 1 ms), filling the receive grid after a 1024-byte read (under 2 ms),
// both with the repaint they cause, next to a repaint of a grid alone; and a 1024-byte write
// from the grid next to the operation alone.
//
//   QT_QPA_PLATFORM=offscreen I2cPageBench     (offscreen is the default when unset)

#include "ShownPage.h"

#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr const char* kI2cPage = "TabSheet9";

void TabSheet9ShowNumbersTheSendGrid(benchmark::State& state)
{
    ShownPage page(kI2cPage);
    StringGrid* send = page.grid("StringGrid_Sen_i2c_Data");
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 1; r < send->gridRowCount(); ++r) // as before the first showing
            send->setCellText(0, r, QString());
        state.ResumeTiming();
        page.form.TabSheet9Show();
        QApplication::processEvents();
    }
    if (send->cellText(0, 1024) != QStringLiteral("1024"))
        state.SkipWithError("the send grid was not numbered");
}
BENCHMARK(TabSheet9ShowNumbersTheSendGrid)->Unit(benchmark::kMillisecond);

// The baseline of the page's figures: one repaint of the send grid's cells and numbers, with
// nothing changed.
void RepaintOfTheSendGrid(benchmark::State& state)
{
    ShownPage page(kI2cPage);
    StringGrid* send = page.grid("StringGrid_Sen_i2c_Data");
    for (auto _ : state) {
        send->viewport()->update();
        send->verticalHeader()->viewport()->update();
        QApplication::processEvents();
    }
}
BENCHMARK(RepaintOfTheSendGrid)->Unit(benchmark::kMillisecond);

// A read of 1024 bytes from the counter at $48 (new values every time) after a read of 4, so
// the receive grid grows from 5 to 1025 rows each time.
void ReadOf1024BytesFillsTheReceiveGrid(benchmark::State& state)
{
    ShownPage page(kI2cPage);
    page.type("Edit_Ri2c_Addr", QStringLiteral("$48"));
    page.type("Edit_Rec_Bus_Speed", QStringLiteral("100000"));
    for (auto _ : state) {
        state.PauseTiming();
        page.type("Edit_Receive_Length", QStringLiteral("4"));
        page.form.Button_Read_I2C_DataClick();
        QApplication::processEvents();
        page.type("Edit_Receive_Length", QStringLiteral("1024"));
        state.ResumeTiming();
        page.form.Button_Read_I2C_DataClick();
        QApplication::processEvents();
    }
    if (page.text("Edit_i2C_Re_Res2") != QStringLiteral("OK") ||
        page.grid("StringGrid_Rec_i2c_Data")->gridRowCount() != 1025)
        state.SkipWithError("the read did not fill 1024 rows");
}
BENCHMARK(ReadOf1024BytesFillsTheReceiveGrid)->Unit(benchmark::kMillisecond);

// The write handler: 1024 cells of the send grid read, converted and sent to the EEPROM.
void WriteOf1024BytesFromTheSendGrid(benchmark::State& state)
{
    ShownPage page(kI2cPage);
    StringGrid* send = page.grid("StringGrid_Sen_i2c_Data");
    for (int r = 1; r <= 1024; ++r)
        send->setCellText(1, r, r % 2 ? QString::number(r % 256) : QStringLiteral("$%1").arg(r % 256, 0, 16));
    page.type("Edit_Wi2c_Addr", QStringLiteral("$50"));
    page.type("Edit_Transm_Length", QStringLiteral("1024"));
    page.type("Edit_Tr_Bus_Speed", QStringLiteral("100000"));
    for (auto _ : state) {
        page.form.Button_Write_I2C_DataClick();
        QApplication::processEvents();
    }
    if (page.text("Edit_i2C_Wr_Res2") != QStringLiteral("OK"))
        state.SkipWithError("the write failed");
}
BENCHMARK(WriteOf1024BytesFromTheSendGrid)->Unit(benchmark::kMillisecond);

// The operation alone: 1024 byte texts, decimal and hexadecimal, tested, converted and sent.
void Write_I2C_DataConverts1024Texts(benchmark::State& state)
{
    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    auto data = std::make_unique<I2cDataTexts>();
    for (std::size_t k = 0; k < data->size(); ++k) {
        std::string text = std::to_string(k % 2 ? k : k % 100);
        if (k % 2 == 0)
            text.insert(text.begin(), '$');
        (*data)[k] = std::move(text);
    }
    std::string Response1, Response2;
    for (auto _ : state) {
        wrapper.Write_I2C_Data("$50", *data, "1024", "100000", Response1, Response2);
        benchmark::DoNotOptimize(Response1);
    }
    if (Response2 != "OK")
        state.SkipWithError("the write failed");
}
BENCHMARK(Write_I2C_DataConverts1024Texts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWindowFigures(argc, argv,
                            {
                                {"TabSheet9Show, with its repaint", "TabSheet9ShowNumbersTheSendGrid",
                                 "RepaintOfTheSendGrid", FigureTable::TimeUnder, 1e6},
                                {"1024-byte read, press to filled grid", "ReadOf1024BytesFillsTheReceiveGrid",
                                 "RepaintOfTheSendGrid", FigureTable::TimeUnder, 2e6},
                                {"1024-byte write from the send grid", "WriteOf1024BytesFromTheSendGrid",
                                 "Write_I2C_DataConverts1024Texts"},
                            });
}
