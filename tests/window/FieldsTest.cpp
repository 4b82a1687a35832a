// The fields as a user reads, types and copies them: result fields that stay disabled yet read
// well on every page, input fields black on light green that say in their tooltips what they
// take, texts of any length, and "Copy" on a right click of any field and in the grids.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/StringGrid.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Relative luminance and contrast ratio as the Web Content Accessibility Guidelines define them.
double luminance(QRgb colour)
{
    // Undoes the sRGB encoding of one channel, with a straight line for the darkest values and a
    // power curve above. A channel of 128 is 0.502 of full scale but only about 0.216 in linear
    // light.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter colour goes on top, whichever argument it is, so the order of the two does not
    // matter. The ratio runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A ratio of 0 means that nothing could be measured. It lies below any real ratio, so a field that
// gave no picture of its text fails the limits in the tests.
struct TextContrast
{
    QRgb background = 0;
    QRgb text = 0;
    double ratio = 0;
};

// The contrast of a field's text against its background, from two pictures of the field, with
// and without its text: the background is the colour most of the pixels that stay the same
// have, the text is the pixel that changed most against it.
TextContrast measuredContrast(QLineEdit* field)
{
    const QString text = field->text();
    // Both pictures are converted to the same 32-bit format with an opaque alpha, so pixels can be
    // compared as plain numbers, also with qRgb().
    const QImage withText = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    field->setText(QString());
    const QImage without = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The text is put back before anything is worked out, so the field is as it was on every way
    // out of the function.
    field->setText(text);

    std::map<QRgb, int> unchanged;
    std::vector<QRgb> changed;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb pixel = withText.pixel(x, y);
            if (pixel == without.pixel(x, y))
                ++unchanged[pixel];
            else
                changed.push_back(pixel);
        }
    TextContrast measured;
    // An empty field looks the same in both pictures and leaves `changed` empty. With no unchanged
    // pixel, max_element would return end(), which must not be dereferenced.
    if (unchanged.empty() || changed.empty())
        return measured;
    // The entry with the highest count, not the highest colour: the frame and its shading are
    // unchanged pixels too, but fewer than the background's.
    measured.background = std::max_element(unchanged.begin(), unchanged.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
    // Smoothed edges of letters are blends of text and background and have less contrast. Taking
    // the largest ratio picks a pixel from the inside of a stroke, the nearest to the true text
    // colour.
    for (const QRgb pixel : changed)
        if (contrast(pixel, measured.background) > measured.ratio) {
            measured.ratio = contrast(pixel, measured.background);
            measured.text = pixel;
        }
    return measured;
}

QString describe(const QLineEdit* field, const TextContrast& c)
{
    // The mask takes off the alpha byte, so that the opaque 0xFF80FF80 prints as 80ff80; dark
    // colours are padded with zeros to six digits.
    return QString("%1: text #%2 on #%3, %4:1")
        .arg(field->objectName())
        .arg(c.text & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.background & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(c.ratio, 0, 'f', 2);
}

// The fixture with its window on the screen, for tests that take pictures, move the focus or open
// menus; those need widgets that are really visible.
struct ShownForm : FormFixture
{
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    void showPageOf(QWidget* control) const
    {
        // The parameter `control` hides the fixture's method of that name, hence the `this->`.
        auto* pages = this->control<QTabWidget>("PageControl1");
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(control))
                pages->setCurrentIndex(i);
        // The page just turned to gets its layout and show events here, before the caller takes a
        // picture or sends input.
        QApplication::processEvents();
    }
};

} // namespace

class FieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void resultFieldsStayDisabledAndReadWellOnEveryPage()
    {
        ShownForm f;
        // 4660 is 0x1234 and 171 is 0xAB.
        f.library.results = {{"GetUsbVid", 4660}, {"GetUsbPid", 171}};
        f.click("Button_Get_VID_PID"); // results as well as placeholders
        int measured = 0;
        QString lowest;
        // Above the highest possible ratio of 21, so the first field measured always replaces it.
        double lowestRatio = 100;
        for (QLineEdit* field : f.form.findChildren<QLineEdit*>()) {
            if (field->isEnabled())
                continue;
            // A field without text could not be measured: its two pictures would be equal.
            QVERIFY2(!field->hasFocus() && field->text() != "", qPrintable(field->objectName()));
            f.showPageOf(field);
            const TextContrast c = measuredContrast(field);
            // 4.5 to 1 is the guidelines' minimum for text of normal size.
            QVERIFY2(c.ratio >= 4.5, qPrintable(describe(field, c)));
            if (c.ratio < lowestRatio) {
                lowestRatio = c.ratio;
                lowest = describe(field, c);
            }
            ++measured;
        }
        // Keeps the loop from passing without having looked at much, for instance if the result
        // fields were enabled and so skipped.
        QVERIFY(measured > 100);
        qInfo("%d result fields, the lowest %s", measured, qPrintable(lowest));
    }

    void inputFieldsAreBlackOnLightGreen()
    {
        ShownForm f;
        for (const char* name : {"Edit_New_VID", "Edit_IPM_WTG", "Edit_Ne_TxPin_Val", "Edit_Ri2c_Addr"}) {
            QLineEdit* field = f.field(name);
            f.showPageOf(field);
            const TextContrast c = measuredContrast(field);
            // Pure black on this green comes to about 16.5 to 1: the green's luminance is 0.777,
            // and 0.827 / 0.05 is 16.5. The limit of 12 allows for thin letters whose darkest
            // pixel is not quite black.
            QVERIFY2(c.background == qRgb(0x80, 0xFF, 0x80) && c.ratio > 12, qPrintable(describe(field, c)));
            QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::black));
        }
    }

    // Every input field's tooltip says what it takes: the codes of a coded field, "as typed"
    // where the number's meaning is the library's, and for the I2C write the low 8 bits of the
    // address, which a press shows is what the library is sent.
    void inputFieldsSayWhatTheyTake()
    {
        FormFixture f;
        int inputs = 0;
        // Enabled is what tells an input field from a result field, here and in the contrast test.
        for (const QLineEdit* field : f.form.findChildren<QLineEdit*>())
            if (field->isEnabled()) {
                ++inputs;
                QVERIFY2(!field->toolTip().isEmpty(), qPrintable(field->objectName() + " has no tooltip"));
            }
        // An exact count: an input field added or removed changes it, as does a result field that
        // becomes enabled by mistake.
        QCOMPARE(inputs, 53);
        const std::vector<std::pair<const char*, const char*>> said{
            {"Edit_New_VID", "first four characters"},
            {"Edit_New_PS", "1 = self-powered"},
            {"Edit_New_RWE", "0 = disabled, 1 = enabled"},
            {"Edit_Set_Se_Nu_En_En", "0 = disabled, 1 = enabled"},
            {"Edit_ClockDiv_To_Set", "2 to the power"},
            {"Edit_DuCycle_To_Set", "3 = 75 %"},
            {"Edit_Set_PinDes1", "2 = LED_URX"},
            {"Edit_Set_PinDes2", "4 = IOC"},
            {"Edit_Set_PinDes3", "3 = DAC1"},
            {"Edit_Set_PinDes4", "1 = LED_I2C"},
            {"Edit_Set_PinDir3", "1 = input"},
            {"Edit_Set_PinVal4", "1 = logic high"},
            {"Edit_SPinDir", "0 = output, 1 = input"},
            {"Edit_DAC_Vref", "3 = 4.096 V"},
            {"Edit_ADC_Vref", "0 = Vdd"},
            {"Edit_GPIO_WTS", "low 8 bits"},
            {"Edit_IPM_WTG", "as typed"},
            {"Edit_DACV_WTS", "as typed"},
            {"Edit_Int_Mode_To_Set", "as typed"},
            {"Edit_Ri2c_Addr", "as typed"},
            {"Edit_Wi2c_Addr", "low 8 bits"},
        };
        for (const auto& [name, words] : said)
            QVERIFY2(f.field(name)->toolTip().contains(words),
                     qPrintable(QString(name) + ": " + f.field(name)->toolTip()));
        QVERIFY(!f.field("Edit_Wi2c_Addr")->toolTip().contains("7-bit"));

        // 416 is 0x1A0. Its low 8 bits are 0xA0, which is 160, so both ways of writing it must
        // lead to the same call below.
        QVERIFY(f.field("Edit_Wi2c_Addr")->toolTip().contains("416 and $1A0 both send 160"));
        for (const char* address : {"416", "$1A0"}) {
            f.type("Edit_Wi2c_Addr", address);
            // With a length of 0 no byte is taken from the grid, and the recorded call has no list
            // of bytes after it.
            f.type("Edit_Transm_Length", "0");
            f.type("Edit_Tr_Bus_Speed", "100000");
            // Emptied before each press, so the comparison sees the call of this address alone.
            f.library.calls.clear();
            f.click("Button_Write_I2C_Data");
            QCOMPARE(f.library.calls, std::vector<std::string>{"WriteI2cData(160,*,0,100000)"});
        }
    }

    void everyFieldTakesATextOfAnyLength()
    {
        FormFixture f;
        // 40001 characters, more than the 32767 a QLineEdit takes by default; a field left at that
        // limit would cut the text. The value is still 5, and the digit that counts is the last
        // one.
        const QString longText = QString(40000, QLatin1Char('0')) + "5";
        for (QLineEdit* field : f.form.findChildren<QLineEdit*>()) {
            field->setText(longText);
            QVERIFY2(field->text() == longText, qPrintable(field->objectName()));
        }
        // The 5 at the very end reaches the library, so the text is not cut on the way from the
        // field to the call either.
        f.click("Button_Set_Current_Requirement");
        QCOMPARE(f.library.calls, std::vector<std::string>{"SetUsbCurrentRequirement(5)"});
    }

    void sendGridCellTakesATextOfAnyLength()
    {
        ShownForm f;
        auto* grid = f.control<StringGrid>("StringGrid_Sen_i2c_Data");
        f.showPageOf(grid);
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        // The cell's editor is created when editing starts, as a child of the grid's viewport, so
        // it can be found only after F2.
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        const QString longText = QString(40000, QLatin1Char('0')) + "7";
        editor->setText(longText);
        // Return ends the editing and commits the text to the cell; until then the grid holds the
        // old one.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // Two ways of counting: setCurrentCell counts from 0 without the headers, while cellText
        // takes column and row counted from 1. Both name the first data cell.
        QCOMPARE(grid->cellText(1, 1), longText);

        f.type("Edit_Wi2c_Addr", "$50");
        // Only the first cell is sent. $50 is 80, and the bytes sent stand in brackets after the
        // recorded call.
        f.type("Edit_Transm_Length", "1");
        f.type("Edit_Tr_Bus_Speed", "100000");
        f.click("Button_Write_I2C_Data");
        QCOMPARE(f.library.calls, std::vector<std::string>{"WriteI2cData(80,*,1,100000)[7]"});
    }

    void rightClickOnAResultFieldCopiesItsText()
    {
        ShownForm f;
        f.library.results["GetUsbVid"] = 4660;
        f.library.results["GetUsbPid"] = 171;
        f.click("Button_Get_VID_PID");
        // Two fields with results of the press and two that still show their initial text: both
        // kinds can be copied.
        for (const auto& [name, text] : FieldTexts{{"Edit_VID", "1234"},
                                                   {"Edit_Res_VID_PID", "0"},
                                                   {"Edit_Manufacturer", "Manufacturer"},
                                                   {"Edit_Stop_Res1", "Stop_Res1"}}) {
            QLineEdit* field = f.field(name);
            f.showPageOf(field);
            // Emptied for each field, so a text left from the one before cannot pass for a copy.
            QApplication::clipboard()->clear();
            QCOMPARE(chooseFromContextMenu(field, field->rect().center(), "Copy"), QStringList{"Copy"});
            QCOMPARE(QApplication::clipboard()->text(), text);
            QVERIFY(!field->isEnabled());
        }
    }

    void rightClickOnAnInputFieldCopiesItsTextOrTheSelection()
    {
        ShownForm f;
        QLineEdit* field = f.field("Edit_New_VID");
        f.showPageOf(field);
        f.type("Edit_New_VID", "04D8");
        QApplication::clipboard()->clear();
        // Nothing is selected here, and "Copy" then takes the whole text. The menu has other
        // entries as well, unlike that of a result field, so only two are looked for.
        const QStringList entries = chooseFromContextMenu(field, field->rect().center(), "Copy");
        QVERIFY2(entries.contains("Copy") && entries.contains("Select All"), qPrintable(entries.join(", ")));
        QCOMPARE(QApplication::clipboard()->text(), QString("04D8"));

        // From position 2, two characters: the "D8" of "04D8".
        field->setSelection(2, 2);
        chooseFromContextMenu(field, field->rect().center(), "Copy");
        QCOMPARE(QApplication::clipboard()->text(), QString("D8"));
        QCOMPARE(field->text(), QString("04D8"));
    }

    void gridsCopyTheSelectedRowsForASpreadsheet()
    {
        ShownForm f;
        auto* receive = f.control<StringGrid>("StringGrid_Rec_i2c_Data");
        f.showPageOf(receive);
        // Gives each row a byte of its own: 16, 32, 48, 64. A wrong row in the copy would show at
        // once.
        f.library.ReadI2cDataHook = [](int32_t, uint8_t* bytes, int32_t count, int32_t) {
            for (int32_t k = 0; k < count; ++k)
                bytes[k] = static_cast<uint8_t>(0x10 * (k + 1));
            return 0;
        };
        f.type("Edit_Ri2c_Addr", "$50");
        f.type("Edit_Receive_Length", "4");
        f.type("Edit_Rec_Bus_Speed", "100000");
        f.click("Button_Read_I2C_Data");

        // Ctrl+C over rows 2 to 4 of the received bytes.
        receive->setFocus();
        receive->setCurrentCell(1, 0);
        // Rows count from 0 here, so 1 to 3 are the rows numbered 2 to 4. The range is selected
        // after setCurrentCell, which by itself selects only its own cell.
        receive->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 0), true);
        QApplication::clipboard()->clear();
        QTest::keyClick(receive, Qt::Key_C, Qt::ControlModifier);
        // Each row gives its number, a tab and the value, with a line feed between rows and none
        // at the end, which a spreadsheet pastes as two columns.
        QCOMPARE(QApplication::clipboard()->text(), QString("2\t32\n3\t48\n4\t64"));

        // A right click on a cell outside the selection copies that cell alone.
        QApplication::clipboard()->clear();
        // visualItemRect gives viewport coordinates, so the click goes to the viewport; on the
        // grid itself the headers would shift it.
        const QRect first = receive->visualItemRect(receive->item(0, 0));
        QCOMPARE(chooseFromContextMenu(receive->viewport(), first.center(), "Copy"),
                 (QStringList{"Copy", "Save rows\u2026"}));
        QCOMPARE(QApplication::clipboard()->text(), QString("1\t16"));

        // The send grid copies what was typed, in the same way.
        auto* send = f.control<StringGrid>("StringGrid_Sen_i2c_Data");
        f.showPageOf(send);
        // "$A0" must come out as typed. The receive grid shows its bytes in decimal, but the send
        // grid copies the text of the cell without converting it.
        send->setCellText(1, 1, "$A0");
        send->setCellText(1, 2, "7");
        send->setFocus();
        send->setCurrentCell(0, 0);
        send->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 0), true);
        QTest::keyClick(send, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("1\t$A0\n2\t7"));
    }
};

BRIDGE_TEST_MAIN(FieldsTest)
#include "FieldsTest.moc"
