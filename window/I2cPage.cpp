#include "Unit1.h"

#include "ErrorBox.h"
#include "GridRows.h"
#include "LibraryThread.h"
#include "RowClick.h"
#include "StringGrid.h"
#include "ui_I2cPage.h"
#include "ui_Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QTabWidget>

#include <algorithm>
#include <array>
#include <string>

// The I2C Operations page. Its two transfer handlers size and fill the grids from the length
// field themselves, so they do not follow the one-row click pattern; they still read every
// input first and write the result fields last. Grid row r holds byte r - 1 of a transfer.

namespace {

constexpr int kByteRows = static_cast<int>(std::tuple_size_v<I2cDataTexts>);

} // namespace

void TForm1::wireI2cPage()
{
    onClick(i2cPage->Button_Read_I2C_Data, &TForm1::Button_Read_I2C_DataClick);
    onClick(i2cPage->Button_Write_I2C_Data, &TForm1::Button_Write_I2C_DataClick);
    onClick(i2cPage->Button_Stop_I2C_DataTransfer, &TForm1::Button_Stop_I2C_DataTransferClick);
    offerRowsOn(*i2cPage->StringGrid_Rec_i2c_Data);
    offerRowsOn(*i2cPage->StringGrid_Sen_i2c_Data);

    const auto shown = [this] { runBehindErrorBox(this, [this] { TabSheet9Show(); }); };
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this, shown](int index) {
        if (ui->PageControl1->widget(index) == ui->TabSheet9)
            shown();
    });
    // Built because it was chosen before the pages were built, the page is shown already: that
    // change of page came before the connection above.
    if (ui->PageControl1->currentWidget() == ui->TabSheet9)
        shown();
}

void TForm1::TabSheet9Show()
{
    StringGrid* grid = i2cPage->StringGrid_Sen_i2c_Data;
    const StringGrid::BulkChange bulk(*grid);
    for (int r = 1; r <= kByteRows; ++r)
        grid->setCellText(0, r, QString::number(r));
}

void TForm1::Button_Write_I2C_DataClick()
{
    const std::string address = rowclick::readText(i2cPage->Edit_Wi2c_Addr);
    const std::string length = rowclick::readText(i2cPage->Edit_Transm_Length);
    const std::string speed = rowclick::readText(i2cPage->Edit_Tr_Bus_Speed);

    I2cDataTexts data;
    if (IsHexText(length)) {
        // A length beyond the grid is refused by the operation; the grid ends at row 1024.
        const int rows = std::min(ParseIntText(length), kByteRows);
        for (int k = 0; k < rows; ++k)
            data[k] = i2cPage->StringGrid_Sen_i2c_Data->cellText(1, k + 1).toStdString();
    }

    std::string Response1, Response2;
    callLibrary([&] { wrapper_.Write_I2C_Data(address, data, length, speed, Response1, Response2); });
    rowclick::writeText(i2cPage->Edit_i2C_Wr_Res1, Response1);
    rowclick::writeText(i2cPage->Edit_i2C_Wr_Res2, Response2);
}

void TForm1::Button_Read_I2C_DataClick()
{
    const std::string address = rowclick::readText(i2cPage->Edit_Ri2c_Addr);
    const std::string length = rowclick::readText(i2cPage->Edit_Receive_Length);
    const std::string speed = rowclick::readText(i2cPage->Edit_Rec_Bus_Speed);

    if (!IsHexText(length))
        return;
    const int32_t n = ParseIntText(length);

    // A length beyond 1024 is refused by the operation and leaves the grid as it is.
    StringGrid* grid = i2cPage->StringGrid_Rec_i2c_Data;
    const StringGrid::BulkChange bulk(*grid); // the grid repaints once, also after a ConversionError
    const int rows = n <= kByteRows ? n : 0;
    if (n <= kByteRows)
        grid->setGridRowCount(std::max(n + 1, 1));

    I2cDataTexts data;
    std::string Response1, Response2;
    // Rows 1 to n end numbered with the texts read, or empty when a text did not convert; each
    // cell is written once.
    const auto fillRows = [&](bool numbered) {
        for (int r = 1; r <= rows; ++r) {
            grid->setCellText(0, r, numbered ? QString::number(r) : QString());
            grid->setCellText(1, r, numbered ? QString::fromStdString(data[r - 1]) : QString());
        }
    };
    try {
        callLibrary([&] { wrapper_.Read_I2C_Data(address, length, speed, data, Response1, Response2); });
    } catch (...) {
        fillRows(false);
        throw;
    }
    fillRows(true);
    rowclick::writeText(i2cPage->Edit_i2C_Re_Res1, Response1);
    rowclick::writeText(i2cPage->Edit_i2C_Re_Res2, Response2);
}

void TForm1::Button_Stop_I2C_DataTransferClick()
{
    clickRow(wrapper_, &DeviceWrapper::Stop_I2C_DataTransfer, inputs(),
             outputs(i2cPage->Edit_Stop_Res1, i2cPage->Edit_Stop_Res2));
}
