// The "DAC and ADC" and "Initial Pin Val." pages: every button, its row and its result columns.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#include <string>
#include <vector>

namespace {

const QStringList kPages{"TabSheet6", "TabSheet7"};

// Each setter's input fields and its two result fields.
struct SetterRow
{
    const char* button;
    // In the order of the library function's arguments, the selector first where there is one. The
    // rejection test relies on it when it empties the last input.
    QStringList inputs;
    const char* response1;
    const char* response2;
};

// Three rows take a selector and a value, five take one pin value. Names are easily confused:
// Edit_DAC_Vref is an input, while Edit_SDAC_Vref is the "Response 2" field of the same row.
const std::vector<SetterRow> kSetterRows{
    {"Button_Set_DAC_Vref", {"Edit_DAC_WTS", "Edit_DAC_Vref"}, "Edit_SDAC_Res1", "Edit_SDAC_Vref"},
    {"Button_Set_Dac_Value", {"Edit_DACV_WTS", "Edit_SDAC_Value"}, "Edit_SDACV_Res1", "Edit_SDACV_Res2"},
    {"Button_Set_ADC_Ref", {"Edit_ADC_WTS", "Edit_ADC_Vref"}, "Edit_SADC_Res1", "Edit_SADC_Vref"},
    {"Button_Set_In_Pin_Val_LEDUartTx", {"Edit_Ne_TxPin_Val"}, "Edit_SIPV_Tr_Res1", "Edit_SIPV_Tr_Res2"},
    {"Button_Set_In_Pin_Val_LEDUartRx", {"Edit_Ne_RxPin_Val"}, "Edit_SIPV_Rx_Res1", "Edit_SIPV_Rx_Res2"},
    {"Button_Set_In_Pin_Val_LEDI2C", {"Edit_Ne_I2CPin_Val"}, "Edit_SIPV_I2C_Res1", "Edit_SIPV_I2C_Res2"},
    {"Button_Set_In_Pin_Val_Sspnd", {"Edit_Ne_SspndPin_Val"}, "Edit_SIPV_Sspnd_Res1", "Edit_SIPV_Sspnd_Res2"},
    {"Button_Set_In_Pin_Val_USBcfg", {"Edit_Ne_USBcfgPin_Val"}, "Edit_SIPV_USBcfg_Res1", "Edit_SIPV_USBcfg_Res2"},
};

} // namespace

// The fake library shows which call a press makes and how a given answer is displayed; the
// simulated chip shows that a setting made on these pages can be read back through them.
class AnalogPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyButtonCallsItsFunctionAndFillsItsRow_data()
    {
        // A PressCase can be a column only because WindowTestSupport.h declares it as a metatype.
        QTest::addColumn<PressCase>("press");
        // Each row writes Response1's field, then Response2's.
        const auto row = [](const char* button, FieldTexts typed, const char* function, int32_t result,
                            const char* call, FieldTexts written) {
            // The button's name is also the row's tag, so a failure names the button. The one call
            // given is compared with the library's whole log, so a second call or a missing one
            // fails. PressCase keeps the button as a bare pointer, which is why the rows pass
            // string literals.
            QTest::newRow(button) << PressCase{button, typed, {{function, result}}, {call}, written};
        };
        // The reference getters decode the code into the "Response 2" column.
        row("Button_Get_DAC_Vref", {}, "GetDacVoltageReference", 1, "GetDacVoltageReference()",
            {{"Edit_GDAC_Res1", "1"}, {"Edit_GDAC_Vref", "1.024V"}});
        // Code 5 has no voltage text: the field must end up empty, not keep its old text, while
        // "Response 1" still shows the raw 5.
        row("Button_Get_ADC_Ref", {}, "GetAdcVoltageReference", 5, "GetAdcVoltageReference()",
            {{"Edit_RADC_Res1", "5"}, {"Edit_Get_ADC_Ref", ""}});
        // The values themselves stand under "Response 1".
        row("Button_Get_Dac_Value", {}, "GetDacValue", 31, "GetDacValue()",
            {{"Edit_GDAC_Value", "31"}, {"Edit_GDAC_Res2", "OK"}});
        // "$" marks hexadecimal: "$3" must reach the library as 3, and "$1F" in the next row as
        // 31.
        row("Button_Set_DAC_Vref", {{"Edit_DAC_WTS", "1"}, {"Edit_DAC_Vref", "$3"}}, "SetDacVoltageReference", 0,
            "SetDacVoltageReference(1,3)", {{"Edit_SDAC_Res1", "0"}, {"Edit_SDAC_Vref", "OK"}});
        row("Button_Set_Dac_Value", {{"Edit_DACV_WTS", "0"}, {"Edit_SDAC_Value", "$1F"}}, "SetDacValue", -2,
            "SetDacValue(0,31)", {{"Edit_SDACV_Res1", "-2"}, {"Edit_SDACV_Res2", "FAIL"}});
        // The sign of the result decides the word beside it: 4 here and 0 above give "OK", while
        // -2 and -1 in other rows give "FAIL".
        row("Button_Set_ADC_Ref", {{"Edit_ADC_WTS", "1"}, {"Edit_ADC_Vref", "2"}}, "SetAdcVoltageReference", 4,
            "SetAdcVoltageReference(1,2)", {{"Edit_SADC_Res1", "4"}, {"Edit_SADC_Vref", "OK"}});
        row("Button_Get_In_Pin_Val_LEDUartTx", {}, "GetInitialPinValueLedUartTx", 1, "GetInitialPinValueLedUartTx()",
            {{"Edit_GIPVLUT_Pin", "1"}, {"Edit_GIPVLUT_Res2", "OK"}});
        row("Button_Get_In_Pin_Val_LEDUartRx", {}, "GetInitialPinValueLedUartRx", -1, "GetInitialPinValueLedUartRx()",
            {{"Edit_GIPVLUR_Pin", "-1"}, {"Edit_GIPVLUR_Res2", "FAIL"}});
        row("Button_Get_In_Pin_Val_LEDI2C", {}, "GetInitialPinValueLedI2c", 2, "GetInitialPinValueLedI2c()",
            {{"Edit_GIPVLI2C_Pin", "2"}, {"Edit_GIPVLI2C_Res2", "OK"}});
        row("Button_Get_In_Pin_Val_Sspnd", {}, "GetInitialPinValueSspnd", 0, "GetInitialPinValueSspnd()",
            {{"Edit_GIPVSspnd_Pin", "0"}, {"Edit_GIPVSspnd_Res2", "OK"}});
        row("Button_Get_In_Pin_Val_USBcfg", {}, "GetInitialPinValueUsbcfg", 1, "GetInitialPinValueUsbcfg()",
            {{"Edit_GIPVUSBcfg_Pin", "1"}, {"Edit_GIPVUSBcfg_Res2", "OK"}});
        row("Button_Set_In_Pin_Val_LEDUartTx", {{"Edit_Ne_TxPin_Val", "1"}}, "SetInitialPinValueLedUartTx", 0,
            "SetInitialPinValueLedUartTx(1)", {{"Edit_SIPV_Tr_Res1", "0"}, {"Edit_SIPV_Tr_Res2", "OK"}});
        row("Button_Set_In_Pin_Val_LEDUartRx", {{"Edit_Ne_RxPin_Val", "$0"}}, "SetInitialPinValueLedUartRx", -2,
            "SetInitialPinValueLedUartRx(0)", {{"Edit_SIPV_Rx_Res1", "-2"}, {"Edit_SIPV_Rx_Res2", "FAIL"}});
        // The page hands 3 on as typed and does not judge the range of a pin value; that is left
        // to the library.
        row("Button_Set_In_Pin_Val_LEDI2C", {{"Edit_Ne_I2CPin_Val", "3"}}, "SetInitialPinValueLedI2c", 3,
            "SetInitialPinValueLedI2c(3)", {{"Edit_SIPV_I2C_Res1", "3"}, {"Edit_SIPV_I2C_Res2", "OK"}});
        row("Button_Set_In_Pin_Val_Sspnd", {{"Edit_Ne_SspndPin_Val", "1"}}, "SetInitialPinValueSspnd", 0,
            "SetInitialPinValueSspnd(1)", {{"Edit_SIPV_Sspnd_Res1", "0"}, {"Edit_SIPV_Sspnd_Res2", "OK"}});
        // Eight hexadecimal digits fill all 32 bits and are taken as a signed number, so
        // "$FFFFFFFF" arrives as -1 and is not rejected as too large.
        row("Button_Set_In_Pin_Val_USBcfg", {{"Edit_Ne_USBcfgPin_Val", "$FFFFFFFF"}}, "SetInitialPinValueUsbcfg", -4,
            "SetInitialPinValueUsbcfg(-1)", {{"Edit_SIPV_USBcfg_Res1", "-4"}, {"Edit_SIPV_USBcfg_Res2", "FAIL"}});
    }
    void everyButtonCallsItsFunctionAndFillsItsRow()
    {
        QFETCH(PressCase, press);
        // checkPress builds a fresh form for each row and also checks that no other field changed.
        // Every row writes Response1 and Response2 first, so the column check applies to all of
        // them.
        checkPress(press, ResponseColumns::FirstTwoWritten);
    }

    void untouchedOrEmptyInputsGiveTheRejectionPair()
    {
        for (const bool emptied : {false, true}) {
            // A new form for each round, so that a "-66" left by the first round cannot satisfy
            // the second.
            FormFixture f;
            for (const SetterRow& row : kSetterRows) {
                // Either every input keeps its placeholder, or all but the last hold a valid
                // number and the last is empty.
                for (int i = 0; emptied && i < row.inputs.size(); ++i)
                    f.type(row.inputs[i], i + 1 < row.inputs.size() ? "1" : "");
                // With emptied true, Button_Set_DAC_Vref is pressed with "1" and an empty text, a
                // pin setter with one empty text. One missing input is enough for the rejection,
                // even when the selector is valid.
                f.click(row.button);
                QVERIFY2(f.text(row.response1) == "-66", row.button);
                QVERIFY2(f.text(row.response2) == "NoHEX", row.button);
            }
            // Asked after all setters of the round: the rejection pair comes from the program
            // itself, and none of these presses reached the library.
            QVERIFY(f.library.untouched());
        }
    }

    void unconvertibleTextShowsTheErrorBoxAndLeavesTheRow()
    {
        FormFixture f;
        // Without "$" the text is read as decimal, so the "A" makes it unconvertible, although
        // "$1A" would be a number.
        f.type("Edit_Ne_SspndPin_Val", "1A");
        checkConversionErrorBox([&] { f.click("Button_Set_In_Pin_Val_Sspnd"); }, "1A");
        // Both fields still show the text they start with, which is their name without "Edit_".
        // The failed press wrote neither a result nor the rejection pair.
        QCOMPARE(f.text("Edit_SIPV_Sspnd_Res1"), QString("SIPV_Sspnd_Res1"));
        QCOMPARE(f.text("Edit_SIPV_Sspnd_Res2"), QString("SIPV_Sspnd_Res2"));

        // After a result was shown, a failing conversion keeps that result, and the selector is
        // the text named first.
        f.type("Edit_DAC_WTS", "1");
        f.type("Edit_DAC_Vref", "2");
        f.click("Button_Set_DAC_Vref");
        f.type("Edit_DAC_WTS", "FF");
        // Both texts are now unconvertible, so the box shows which one is converted first: it
        // names "FF", not "$".
        f.type("Edit_DAC_Vref", "$");
        checkConversionErrorBox([&] { f.click("Button_Set_DAC_Vref"); }, "FF");
        QCOMPARE(f.text("Edit_SDAC_Res1"), QString("0"));
        QCOMPARE(f.text("Edit_SDAC_Vref"), QString("OK"));
        // Only the good press is in the log. Both failed presses stopped at the conversion, before
        // any library call.
        QCOMPARE(f.library.calls, std::vector<std::string>{"SetDacVoltageReference(1,2)"});
    }

    void everyCaptionFitsItsControl()
    {
        FormFixture f;
        // Compares each caption's width hint with the width its control has on the built form, so
        // a longer caption needs a wider control.
        for (const QString& page : kPages)
            checkCaptionsFit(*f.control(page));
    }

    void settingsReadBackOnTheSimulatedChip()
    {
        SimulatedForm s;
        s.type("Edit_DAC_WTS", "1");
        s.type("Edit_DAC_Vref", "2");
        s.click("Button_Set_DAC_Vref");
        QCOMPARE(s.text("Edit_SDAC_Res1"), QString("0"));
        QCOMPARE(s.text("Edit_SDAC_Vref"), QString("OK"));
        // The getter writes to fields of its own, so the 2 typed above has to come back from the
        // chip: code 2 is shown as "2.048V".
        s.click("Button_Get_DAC_Vref");
        QCOMPARE(s.text("Edit_GDAC_Res1"), QString("2"));
        QCOMPARE(s.text("Edit_GDAC_Vref"), QString("2.048V"));

        // The DAC has five bits.
        s.type("Edit_DACV_WTS", "1");
        s.type("Edit_SDAC_Value", "$1F");
        s.click("Button_Set_Dac_Value");
        // 31 is the largest value five bits hold, so 32 is the first one refused. The selector
        // still holds "1" from above, and the result fields are read only after this second press.
        s.type("Edit_SDAC_Value", "32");
        s.click("Button_Set_Dac_Value");
        QCOMPARE(s.text("Edit_SDACV_Res1"), QString("-2"));
        QCOMPARE(s.text("Edit_SDACV_Res2"), QString("FAIL"));
        // Still 31: the refused 32 left the earlier value in place.
        s.click("Button_Get_Dac_Value");
        QCOMPARE(s.text("Edit_GDAC_Value"), QString("31"));
        QCOMPARE(s.text("Edit_GDAC_Res2"), QString("OK"));

        // A power-up reference does not change the reference in effect.
        s.type("Edit_ADC_WTS", "0");
        s.type("Edit_ADC_Vref", "3");
        s.click("Button_Set_ADC_Ref");
        QCOMPARE(s.text("Edit_SADC_Res1"), QString("0"));
        s.click("Button_Get_ADC_Ref");
        QCOMPARE(s.text("Edit_RADC_Res1"), QString("0"));
        QCOMPARE(s.text("Edit_Get_ADC_Ref"), QString("Vdd (default)"));

        s.type("Edit_Ne_SspndPin_Val", "1");
        s.click("Button_Set_In_Pin_Val_Sspnd");
        QCOMPARE(s.text("Edit_SIPV_Sspnd_Res2"), QString("OK"));
        s.click("Button_Get_In_Pin_Val_Sspnd");
        QCOMPARE(s.text("Edit_GIPVSspnd_Pin"), QString("1"));
        // This pin was never set here, so its 0 shows that setting the Sspnd value to 1 did not
        // spill over to its neighbour.
        s.click("Button_Get_In_Pin_Val_USBcfg");
        QCOMPARE(s.text("Edit_GIPVUSBcfg_Pin"), QString("0"));
    }
};

BRIDGE_TEST_MAIN(AnalogPagesTest)
#include "AnalogPagesTest.moc"
