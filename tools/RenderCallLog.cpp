// Renders the "Call log" window after a short session on the simulated chip (pages USB, GPIO,
// DAC and I2C, one read that fails) into a PNG file:
//   RenderCallLog OUTPUT_FILE
// Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen) to get the picture without a
// display.

#include "FindControl.h"
#include "record/CallRecorder.h"
#include "simulator/SimulatedChip.h"
#include "window/CallLogWindow.h"
#include "window/StringGrid.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: RenderCallLog OUTPUT_FILE\n");
        return 2;
    }
    SimulatedChip chip;
    CallRecorder recorder(chip);
    DeviceWrapper wrapper(recorder);
    TForm1 form(wrapper);
    form.buildPages(); // its controls are found by name
    CallLogWindow log(recorder);

    const auto type = [&](const char* name, const char* text) { find<QLineEdit>(form, name)->setText(text); };
    const auto click = [&](const char* name) { find<QPushButton>(form, name)->click(); };
    click("Button_DLLStart");
    type("Edit_New_VID", "04D8");
    type("Edit_New_PID", "00DD");
    click("Button_Set_VID_PID");
    click("Button_Get_VID_PID");
    click("Button_Get_Manuf");
    click("Button_Get_Firmvare_Version");
    type("Edit_GPIO_WTG", "1");
    click("Button_Get_GP_Pin_Configuration");
    type("Edit_DACV_WTS", "1");
    type("Edit_SDAC_Value", "20");
    click("Button_Set_Dac_Value");
    click("Button_Get_ADC_Data");
    auto* send = find<StringGrid>(form, "StringGrid_Sen_i2c_Data");
    const char* bytes[] = {"$00", "$48", "$65", "$6C", "$6C", "$6F"};
    for (int row = 0; row < 6; ++row)
        send->setCellText(1, row + 1, bytes[row]);
    type("Edit_Wi2c_Addr", "$50");
    type("Edit_Transm_Length", "6");
    type("Edit_Tr_Bus_Speed", "100000");
    click("Button_Write_I2C_Data");
    type("Edit_Transm_Length", "1");
    click("Button_Write_I2C_Data");
    type("Edit_Ri2c_Addr", "$50");
    type("Edit_Receive_Length", "5");
    type("Edit_Rec_Bus_Speed", "100000");
    click("Button_Read_I2C_Data");
    type("Edit_Ri2c_Addr", "$51"); // nothing answers there
    click("Button_Read_I2C_Data");
    click("Button_Get_Con_Status");

    log.show();
    QApplication::processEvents();
    log.table().selectRow(11);
    QApplication::processEvents();
    if (!log.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
