// The "Device Oper." page: its layout, every button with its row, the ADC fields after a failed
// read, and the page end to end on the simulated chip.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#include <QLabel>

#include <string>
#include <vector>

namespace {

// One expected control of the page, looked up by object name.
struct Placement
{
    const char* name;
    // The object name of the direct parent widget, not of some container further up.
    const char* parent;
    // Relative to the parent, as QWidget::geometry() gives it: x = 8 in GroupBox13 lies 8 pixels
    // inside that box, not at the page's edge.
    QRect geometry;
    const char* text; // caption, title or initial text
};

// The two separator labels, Label51 and Label50, show this line. Their rows in the table carry a
// null text, which the layout test takes to mean these 113 dashes.
const QString kDashes(113, QLatin1Char('-'));

// The table is also the full list of the page's widgets: the layout test compares its length with
// the number of widgets found under TabSheet8, at any depth. A control added to the page needs a
// row here, and one taken away must lose its row. Texts are decoded as UTF-8, which matters for
// the "ü" in two captions.
const std::vector<Placement> kPlacements{
    {"GroupBox12", "TabSheet8", {8, 8, 473, 257}, "READ / GET"},
    {"Label52", "GroupBox12", {120, 16, 137, 13}, "Eingaben (grüne Felder)"},
    {"Label45", "GroupBox12", {288, 16, 68, 13}, "Response 2"},
    {"Label46", "GroupBox12", {389, 16, 68, 13}, "Response 1"},
    {"Button_Reset_Device", "GroupBox12", {8, 40, 97, 25}, "Reset_Device"},
    {"Edit_Reset_Res2", "GroupBox12", {280, 40, 81, 21}, "Reset_Res2"},
    {"Edit_Reset_Res1", "GroupBox12", {384, 40, 81, 21}, "Reset_Res1"},
    {"Label51", "GroupBox12", {8, 72, 453, 13}, nullptr},
    {"Button_Get_ADC_Data", "GroupBox12", {8, 88, 97, 25}, "Get_ADC_Data"},
    {"Edit_ADC_Res2", "GroupBox12", {280, 88, 81, 21}, "ADC_Res2"},
    {"Edit_ADC_Res1", "GroupBox12", {384, 88, 81, 21}, "ADC_Res1"},
    {"Label47", "GroupBox12", {8, 128, 45, 13}, "ADC(1):"},
    {"Edit_ADC1", "GroupBox12", {64, 120, 57, 21}, "ADC1"},
    {"Label48", "GroupBox12", {128, 128, 45, 13}, "ADC(2):"},
    {"Edit_ADC2", "GroupBox12", {184, 120, 57, 21}, "ADC2"},
    {"Label49", "GroupBox12", {248, 128, 45, 13}, "ADC(3):"},
    {"Edit_ADC3", "GroupBox12", {304, 120, 57, 21}, "ADC3"},
    {"Label50", "GroupBox12", {8, 144, 453, 13}, nullptr},
    {"Button_Clear_Int_Pin_State", "GroupBox12", {8, 160, 137, 25}, "Clear_Int_Pin_State"},
    {"Edit_IPS_Res2", "GroupBox12", {280, 160, 81, 21}, "IPS_Res2"},
    {"Edit_IPS_Res1", "GroupBox12", {384, 160, 81, 21}, "IPS_Res1"},
    {"Button_Read_GPIO_PinValue", "GroupBox12", {8, 192, 137, 25}, "Read_GPIO_PinValue"},
    {"Edit_R_Pin_Number", "GroupBox12", {152, 192, 97, 21}, "R_Pin_Number"},
    {"Edit_Read_GPIO_Res2", "GroupBox12", {272, 192, 89, 21}, "R_GPIO_Res2"},
    {"Edit_Read_GPIO_Res1", "GroupBox12", {376, 192, 89, 21}, "R_GPIO_Res1"},
    {"GroupBox13", "TabSheet8", {488, 8, 569, 257}, "WRITE / SET"},
    {"Label55", "GroupBox13", {152, 16, 137, 13}, "Eingaben (grüne Felder)"},
    {"Label54", "GroupBox13", {376, 16, 68, 13}, "Response 2"},
    {"Label53", "GroupBox13", {477, 16, 68, 13}, "Response 1"},
    {"Button_Write_GPIO_PinValue", "GroupBox13", {8, 192, 137, 25}, "Write_GPIO_PinValue"},
    {"Edit_W_Pin_Number", "GroupBox13", {152, 192, 97, 21}, "W_Pin_Number"},
    {"Edit_W_Pin_Value", "GroupBox13", {256, 192, 97, 21}, "W_Pin_Value"},
    {"Edit_Wrire_GPIO_Res2", "GroupBox13", {360, 192, 89, 21}, "W_GPIO_Res2"},
    {"Edit_Wrire_GPIO_Res1", "GroupBox13", {464, 192, 89, 21}, "W_GPIO_Res1"},
};

// The fields a user types in; the other edit fields of the page show results. A new input field
// belongs here and in the focus order below.
const QStringList kInputFields{"Edit_R_Pin_Number", "Edit_W_Pin_Number", "Edit_W_Pin_Value"};

} // namespace

class DevicePageTest : public QObject
{
    Q_OBJECT

private slots:
    void everyControlStandsAtItsPlaceWithItsText()
    {
        FormFixture f;
        // QVERIFY2 with the name as its message tells which row of the table failed, where a plain
        // comparison would show only the two values.
        for (const Placement& p : kPlacements) {
            const QWidget* control = f.control(p.name);
            QVERIFY2(control->parentWidget()->objectName() == p.parent, p.name);
            QVERIFY2(control->geometry() == p.geometry, p.name);
            QVERIFY2(shownText(control) == (p.text ? QString::fromUtf8(p.text) : kDashes), p.name);
        }
        // The list is passed with the page, so the check covers the page's input fields as a set
        // and not only the placements above.
        checkInputFields(*f.control("TabSheet8"), kInputFields);
        for (const char* caption : {"Label52", "Label55"})
            QCOMPARE(f.control<QLabel>(caption)->palette().color(QPalette::WindowText), QColor(0x008000));
        // Nothing on the page but the controls listed.
        QCOMPARE(int(f.control("TabSheet8")->findChildren<QWidget*>().size()), int(kPlacements.size()));
    }

    void everyCaptionFitsItsControl()
    {
        FormFixture f;
        checkCaptionsFit(*f.control("TabSheet8"));
    }

    void focusRunsReadBeforeWriteOverButtonsAndInputs()
    {
        FormFixture f;
        // Each button is followed by the fields it reads, in the order of its arguments: the pin
        // number comes before the pin value. The run goes through GroupBox12 and on into
        // GroupBox13, and result fields have no place in it.
        const QStringList order{"Button_Reset_Device",       "Button_Get_ADC_Data", "Button_Clear_Int_Pin_State",
                                "Button_Read_GPIO_PinValue", "Edit_R_Pin_Number",   "Button_Write_GPIO_PinValue",
                                "Edit_W_Pin_Number",         "Edit_W_Pin_Value"};
        checkFocusOrder(*f.control("TabSheet8"), order);
    }

    void everyButtonCallsItsFunctionAndFillsItsRow_data()
    {
        // A case gives, in this order: the button, the texts typed before the press, what the fake
        // library returns for each function, the calls it must have recorded, and the fields
        // expected afterwards. A "*" in a recorded call stands where the function takes a buffer.
        QTest::addColumn<PressCase>("press");
        // Each row writes Response1's field, then Response2's, then any others.
        QTest::newRow("Reset_Device") << PressCase{"Button_Reset_Device",
                                                   {},
                                                   {{"ResetDevice", 0}},
                                                   {"ResetDevice()"},
                                                   {{"Edit_Reset_Res1", "0"}, {"Edit_Reset_Res2", "OK"}}};
        // A negative result is written as the number it is in the Response 1 column, with FAIL in
        // the Response 2 column.
        QTest::newRow("Clear_Int_Pin_State") << PressCase{"Button_Clear_Int_Pin_State",
                                                          {},
                                                          {{"ClearInterruptPinState", -1}},
                                                          {"ClearInterruptPinState()"},
                                                          {{"Edit_IPS_Res1", "-1"}, {"Edit_IPS_Res2", "FAIL"}}};
        // "$" marks a hexadecimal number, so "$2" reaches the library as 2. The function returns
        // the pin's level, so 1 is a success here: OK goes with more than a plain 0.
        QTest::newRow("Read_GPIO_PinValue") << PressCase{"Button_Read_GPIO_PinValue",
                                                         {{"Edit_R_Pin_Number", "$2"}},
                                                         {{"ReadGpioPinValue", 1}},
                                                         {"ReadGpioPinValue(2)"},
                                                         {{"Edit_Read_GPIO_Res1", "1"}, {"Edit_Read_GPIO_Res2", "OK"}}};
        // Pin 3 and value 1 differ on purpose of the check: if the two fields were swapped, the
        // call would be recorded as (1,3). One number is typed in decimal and one with "$", and
        // both are taken. The result -3 shows FAIL just as -1 does.
        QTest::newRow("Write_GPIO_PinValue")
            << PressCase{"Button_Write_GPIO_PinValue",
                         {{"Edit_W_Pin_Number", "3"}, {"Edit_W_Pin_Value", "$1"}},
                         {{"WriteGpioPinValue", -3}},
                         {"WriteGpioPinValue(3,1)"},
                         {{"Edit_Wrire_GPIO_Res1", "-3"}, {"Edit_Wrire_GPIO_Res2", "FAIL"}}};
        // Without a hook the fake leaves the buffer as the wrapper holds it: zeros.
        QTest::newRow("Get_ADC_Data") << PressCase{"Button_Get_ADC_Data",
                                                   {},
                                                   {{"GetAdcData", 0}},
                                                   {"GetAdcData(*)"},
                                                   {{"Edit_ADC_Res1", "0"},
                                                    {"Edit_ADC_Res2", "OK"},
                                                    {"Edit_ADC1", "0"},
                                                    {"Edit_ADC2", "0"},
                                                    {"Edit_ADC3", "0"}}};
    }
    void everyButtonCallsItsFunctionAndFillsItsRow()
    {
        QFETCH(PressCase, press);
        checkPress(press, ResponseColumns::FirstTwoWritten);
    }

    void adcFieldsShowReadingsAndAreEmptiedByAFailedRead()
    {
        FormFixture f;
        // The three readings are the lowest, a middle and the highest value of a 10-bit number (2
        // to the power 10, less 1, is 1023). The 0 matters: it must appear as "0", since an empty
        // field stands for a failed read.
        f.library.GetAdcDataHook = [](uint16_t* values) {
            values[0] = 0;
            values[1] = 512;
            values[2] = 1023;
            return 0;
        };
        f.click("Button_Get_ADC_Data");
        QCOMPARE(f.text("Edit_ADC1"), QString("0"));
        QCOMPARE(f.text("Edit_ADC2"), QString("512"));
        QCOMPARE(f.text("Edit_ADC3"), QString("1023"));

        // The same form is used again, so the fields still hold 0, 512 and 1023 when the read
        // fails. The hook leaves the buffer alone; the old readings must go, or they would look
        // like the result of this press.
        f.library.GetAdcDataHook = [](uint16_t*) { return -3; };
        f.click("Button_Get_ADC_Data");
        QCOMPARE(f.text("Edit_ADC_Res1"), QString("-3"));
        QCOMPARE(f.text("Edit_ADC_Res2"), QString("FAIL"));
        for (const char* field : {"Edit_ADC1", "Edit_ADC2", "Edit_ADC3"})
            QVERIFY2(f.text(field).isEmpty(), field);

        // A failure as the first read takes the placeholders away too.
        FormFixture fresh;
        // In a form not yet pressed the fields hold their initial texts "ADC1" to "ADC3". The
        // failure comes from the table of results this time, without a hook.
        fresh.library.results["GetAdcData"] = -1;
        fresh.click("Button_Get_ADC_Data");
        for (const char* field : {"Edit_ADC1", "Edit_ADC2", "Edit_ADC3"})
            QVERIFY2(fresh.text(field).isEmpty(), field);
    }

    void untouchedOrEmptyPinFieldsGiveTheRejectionPair()
    {
        FormFixture f;
        // The field still holds its initial text "R_Pin_Number", which is no number. Such a text
        // is answered in the row itself, with -66 and NoHEX, and without an error box.
        f.click("Button_Read_GPIO_PinValue");
        QCOMPARE(f.text("Edit_Read_GPIO_Res1"), QString("-66"));
        QCOMPARE(f.text("Edit_Read_GPIO_Res2"), QString("NoHEX"));

        f.type("Edit_W_Pin_Number", "1"); // "W_Pin_Value" stays
        f.click("Button_Write_GPIO_PinValue");
        QCOMPARE(f.text("Edit_Wrire_GPIO_Res1"), QString("-66"));
        QCOMPARE(f.text("Edit_Wrire_GPIO_Res2"), QString("NoHEX"));

        // An empty field is refused like an untouched one, although the pin number beside it is
        // good.
        f.type("Edit_W_Pin_Value", "");
        // The press before already left -66 here. Overwriting it proves that the next -66 is
        // written by the next press and is not left over.
        f.type("Edit_Wrire_GPIO_Res1", "earlier");
        f.click("Button_Write_GPIO_PinValue");
        QCOMPARE(f.text("Edit_Wrire_GPIO_Res1"), QString("-66"));
        // Checked once at the end, this covers all three presses: none of them reached the
        // library.
        QVERIFY(f.library.untouched());
    }

    void unconvertiblePinShowsTheErrorBoxAndLeavesTheRow()
    {
        FormFixture f;
        // A good press first, so that the row holds "1" and "OK". Only with known texts in the row
        // can the test tell that the failing press leaves them as they were.
        f.type("Edit_R_Pin_Number", "1");
        f.library.results["ReadGpioPinValue"] = 1;
        f.click("Button_Read_GPIO_PinValue");
        // "1A" has only hexadecimal digits, so it is not answered with NoHEX as the placeholder
        // is, but without the "$" it is no decimal number either. The conversion fails and the
        // error box quotes the text.
        f.type("Edit_R_Pin_Number", "1A");
        checkConversionErrorBox([&] { f.click("Button_Read_GPIO_PinValue"); }, "1A");
        QCOMPARE(f.text("Edit_Read_GPIO_Res1"), QString("1"));
        QCOMPARE(f.text("Edit_Read_GPIO_Res2"), QString("OK"));
        // The one call is from the first press; the second stopped at the conversion, before the
        // library.
        QCOMPARE(f.library.calls, std::vector<std::string>{"ReadGpioPinValue(1)"});
    }

    void pageWorksEndToEndOnTheSimulatedChip()
    {
        // The simulated chip keeps its state from press to press, so the steps below depend on
        // their order: the direction first, then the write, the read, and the reset last but one.
        SimulatedForm s;
        // Every pin starts as a GPIO input; GP1 becomes an output on the GPIO page.
        s.type("Edit_SP_PinDir", "1");
        // The pin number goes in one field and the direction in the next, where 0 means output. A
        // write to a pin that is still an input would be refused.
        s.type("Edit_SPinNo", "1");
        s.type("Edit_SPinDir", "0");
        s.click("Button_Set_GP_Pin_Dir");

        s.type("Edit_W_Pin_Number", "1");
        s.type("Edit_W_Pin_Value", "1");
        s.click("Button_Write_GPIO_PinValue");
        QCOMPARE(s.text("Edit_Wrire_GPIO_Res2"), QString("OK"));
        // Reading the same pin back shows that the write changed the chip's state and did not
        // merely return success.
        s.type("Edit_R_Pin_Number", "1");
        s.click("Button_Read_GPIO_PinValue");
        // Response 1 carries the level read, so 1 here is the value written above and not an error
        // code.
        QCOMPARE(s.text("Edit_Read_GPIO_Res1"), QString("1"));
        QCOMPARE(s.text("Edit_Read_GPIO_Res2"), QString("OK"));

        // No pin is an ADC input: the read succeeds with three zeros.
        s.click("Button_Get_ADC_Data");
        // The fields show "0", not empty, because the read itself succeeded; compare the failed
        // reads above, which empty them.
        QCOMPARE(s.text("Edit_ADC_Res2"), QString("OK"));
        for (const char* field : {"Edit_ADC1", "Edit_ADC2", "Edit_ADC3"})
            QCOMPARE(s.text(field), QString("0"));

        s.click("Button_Clear_Int_Pin_State");
        QCOMPARE(s.text("Edit_IPS_Res2"), QString("OK"));

        // A reset makes GP1 an input again, which refuses a write.
        s.click("Button_Reset_Device");
        QCOMPARE(s.text("Edit_Reset_Res1"), QString("0"));
        QCOMPARE(s.text("Edit_Reset_Res2"), QString("OK"));
        // Pin number and value still hold the 1 and 1 typed earlier. The same write that gave OK
        // before the reset now gives FAIL, so the pin's direction is what made the difference.
        s.click("Button_Write_GPIO_PinValue");
        QCOMPARE(s.text("Edit_Wrire_GPIO_Res2"), QString("FAIL"));

        // A pin outside GP0 to GP3.
        s.type("Edit_R_Pin_Number", "4");
        // 4 is the first number past the last pin. As a text it is a good number, so it passes the
        // field's checks and is refused further on: the row says FAIL, not NoHEX.
        s.click("Button_Read_GPIO_PinValue");
        QCOMPARE(s.text("Edit_Read_GPIO_Res2"), QString("FAIL"));
    }
};

BRIDGE_TEST_MAIN(DevicePageTest)
#include "DevicePageTest.moc"
