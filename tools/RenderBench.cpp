// Renders the program on the simulated chip as a user sees it after a short session at the
// bench: the main window on its I2C page and the "Simulated MCP2221" panel beside it, drawn
// side by side into one PNG file:
//   RenderBench OUTPUT_FILE
// Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen) to get the picture without a
// display.

#include "FindControl.h"
#include "app/Backend.h"
#include "chippanel/SimulatedChipPanel.h"
#include "window/StringGrid.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace {

void type(const QWidget& form, const char* field, const char* text)
{
    find<QLineEdit>(form, field)->setText(QString::fromLatin1(text));
}

void press(const QWidget& form, const char* button)
{
    find<QPushButton>(form, button)->click();
}

// What a person does first: start the library, give the pins their functions, set the DAC,
// write a greeting into the EEPROM and read it back, hold ADC2 at 1.2 V.
void session(TForm1& form, SimulatedChipPanel& panel)
{
    press(form, "Button_DLLStart");
    type(form, "Edit_GPIO_WTS", "1");
    const char* designations[] = {"0", "1", "2", "3"}; // GPIO, CLK_OUT, ADC2, DAC2
    const char* directions[] = {"0", "1", "1", "1"};
    const char* latches[] = {"1", "0", "0", "0"};
    for (int pin = 0; pin < 4; ++pin) {
        type(form, qPrintable(QStringLiteral("Edit_Set_PinDes%1").arg(pin + 1)), designations[pin]);
        type(form, qPrintable(QStringLiteral("Edit_Set_PinDir%1").arg(pin + 1)), directions[pin]);
        type(form, qPrintable(QStringLiteral("Edit_Set_PinVal%1").arg(pin + 1)), latches[pin]);
    }
    press(form, "Button_Set_GP_Pin_Configuration");
    type(form, "Edit_DACV_WTS", "1");
    type(form, "Edit_SDAC_Value", "20");
    press(form, "Button_Set_Dac_Value");
    find<QDoubleSpinBox>(panel, "Adc2Volts")->setValue(1.2);

    auto* pages = find<QTabWidget>(form, "PageControl1");
    pages->setCurrentWidget(find(form, "TabSheet9"));
    type(form, "Edit_Wi2c_Addr", "$50");
    type(form, "Edit_Transm_Length", "6");
    type(form, "Edit_Tr_Bus_Speed", "100000");
    const char* greeting[] = {"$00", "$48", "$65", "$6C", "$6C", "$6F"}; // pointer 0, then "Hello"
    auto* grid = find<StringGrid>(form, "StringGrid_Sen_i2c_Data");
    for (int k = 0; k < 6; ++k)
        grid->setCellText(1, k + 1, QString::fromLatin1(greeting[k]));
    press(form, "Button_Write_I2C_Data");
    type(form, "Edit_Wi2c_Addr", "$50");
    type(form, "Edit_Transm_Length", "1");
    press(form, "Button_Write_I2C_Data");
    type(form, "Edit_Ri2c_Addr", "$50");
    type(form, "Edit_Receive_Length", "5");
    type(form, "Edit_Rec_Bus_Speed", "100000");
    press(form, "Button_Read_I2C_Data");
}

// A window as a picture with a plain title bar above it (the offscreen platform draws no frame).
QImage framed(QWidget& window)
{
    const QPixmap client = window.grab();
    const int bar = window.fontMetrics().height() + 10;
    QImage image(client.width() + 2, client.height() + bar + 1, QImage::Format_RGB32);
    image.fill(QColor(0x50, 0x50, 0x58));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, client.width(), bar), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    painter.drawPixmap(1, bar, client);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: RenderBench OUTPUT_FILE\n");
        return 2;
    }

    const std::unique_ptr<Backend> backend = makeBackend();
    DeviceWrapper wrapper(backend->library());
    TForm1 form(wrapper);
    form.show();
    backend->besideMainWindow(form);
    auto* panel = qobject_cast<SimulatedChipPanel*>([] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("SimulatedChipPanel"))
                return window;
        qFatal("no panel beside the main window");
    }());
    form.resize(find(form, "ClientArea")->size()); // the form in full: the screen may be smaller
    form.buildPages(); // as right after the first frame, before a person can press anything there
    session(form, *panel);
    // Both columns with everything in them.
    QApplication::processEvents();
    panel->refresh();
    panel->resize(panel->sizeHint());
    QApplication::processEvents();

    const QImage left = framed(form);
    const QImage right = framed(*panel);
    constexpr int kMargin = 16;
    QImage picture(left.width() + right.width() + 3 * kMargin, std::max(left.height(), right.height()) + 2 * kMargin,
                   QImage::Format_RGB32);
    picture.fill(QColor(0x2E, 0x5E, 0x8A));
    QPainter painter(&picture);
    painter.drawImage(kMargin, kMargin, left);
    painter.drawImage(2 * kMargin + left.width(), kMargin, right);
    painter.end();
    if (!picture.save(arguments[1])) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    std::printf("%s\n", qPrintable(arguments[1]));
    return 0;
}
