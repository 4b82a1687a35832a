// Renders the main window once per page into PNG files, on the simulated chip, at the form's
// full size; then the USB page and the I2C page again after their buttons were pressed, as a
// user sees them with results:
//   RenderPages OUTPUT_FOLDER
// Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen) to get pictures without a display.

#include "simulator/SimulatedChip.h"
#include "window/StringGrid.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

struct Renderer
{
    TForm1& form;
    QDir folder;
    QTabWidget* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));

    bool save(int page, const QString& name)
    {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        const QString file = folder.filePath(name);
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        return true;
    }
    void type(const char* field, const char* text) const
    {
        form.findChild<QLineEdit*>(QLatin1String(field))->setText(QLatin1String(text));
    }
    void press(std::initializer_list<const char*> buttons) const
    {
        for (const char* button : buttons)
            form.findChild<QPushButton*>(QLatin1String(button))->click();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: RenderPages OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(arguments[1]));
        return 1;
    }

    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    TForm1 form(wrapper);
    form.show();
    form.resize(form.findChild<QWidget*>(QStringLiteral("ClientArea"))->size()); // the screen may be smaller
    Renderer renderer{form, folder};
    for (int i = 0; i < renderer.pages->count(); ++i)
        if (!renderer.save(i, QStringLiteral("%1-%2.png").arg(i + 1).arg(renderer.pages->widget(i)->objectName())))
            return 1;

    // The USB page after every read and two settings, one of them refused.
    renderer.press({"Button_DLLStart", "Button_Get_VID_PID", "Button_Get_Power_Source", "Button_Get_Rem_Wakeup_Enable",
                    "Button_Get_Current_Requirement", "Button_Get_Manuf", "Button_Get_Descriptor",
                    "Button_Get_Ser_Number", "Button_Get_Fac_Ser_Number", "Button_Get_Ser_Num_En_Enable",
                    "Button_Get_Firmvare_Version", "Button_Get_Hardvare_Version", "Button_Get_Con_Status",
                    "Button_Get_Device_Count"});
    renderer.type("Edit_New_Cur", "$64");
    renderer.type("Edit_New_PS", "x");
    renderer.press({"Button_Set_Current_Requirement", "Button_Set_Power_Source"});
    if (!renderer.save(1, QStringLiteral("results-TabSheet2.png")))
        return 1;

    // The I2C page after a read of eight bytes from the counter at $48 and a write of two bytes to
    // the EEPROM at $50.
    for (const auto& [field, text] : {std::pair{"Edit_Ri2c_Addr", "$48"},
                                      {"Edit_Receive_Length", "8"},
                                      {"Edit_Rec_Bus_Speed", "100000"},
                                      {"Edit_Wi2c_Addr", "$50"},
                                      {"Edit_Transm_Length", "2"},
                                      {"Edit_Tr_Bus_Speed", "100000"}})
        renderer.type(field, text);
    renderer.pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TabSheet9")));
    auto* send = form.findChild<StringGrid*>(QStringLiteral("StringGrid_Sen_i2c_Data"));
    send->setCellText(1, 1, QStringLiteral("$00"));
    send->setCellText(1, 2, QStringLiteral("$2A"));
    renderer.press({"Button_Read_I2C_Data", "Button_Write_I2C_Data"});
    return renderer.save(7, QStringLiteral("results-TabSheet9.png")) ? 0 : 1;
}
