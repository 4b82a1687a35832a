// The "DAC and ADC" and "Initial Pin Val." pages: every button, its row and its result columns.

#include "simulator/SimulatedChip.h"
#include "support/WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>

#include <map>

namespace {

// The caption of the column a result field stands in: the "Response 1" or "Response 2" label
// of its group box that lies above it.
QString columnOf(const QLineEdit* field)
{
    for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>()) {
        const QRect column = label->geometry();
        if (label->text().startsWith("Response") && column.left() < field->geometry().right() &&
            column.right() > field->geometry().left())
            return label->text();
    }
    return {};
}

std::map<QString, QString> allFieldTexts(const QWidget& form)
{
    std::map<QString, QString> texts;
    for (const QLineEdit* field : form.findChildren<QLineEdit*>())
        texts[field->objectName()] = field->text();
    return texts;
}

const QStringList kPages{"TabSheet6", "TabSheet7"};

// Each setter's input fields and its two result fields.
struct SetterRow
{
    const char* button;
    QStringList inputs;
    const char* response1;
    const char* response2;
};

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

// A form on the simulated chip.
struct SimulatedForm
{
    SimulatedChip chip;
    DeviceWrapper wrapper{chip};
    TForm1 form{wrapper};

    QString text(const char* name) const { return form.findChild<QLineEdit*>(name)->text(); }
    void type(const char* name, const QString& text) const { form.findChild<QLineEdit*>(name)->setText(text); }
    void click(const char* name) const { form.findChild<QPushButton*>(name)->click(); }
};

} // namespace

class AnalogPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyButtonCallsItsFunctionAndFillsItsRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("typed"); // field, text, field, text ...
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("field1"); // receives Response1
        QTest::addColumn<QString>("field2"); // receives Response2
        QTest::addColumn<QString>("response1");
        QTest::addColumn<QString>("response2");

        auto row = [](const char* button, QStringList typed, const char* function, int result, const char* call,
                      const char* field1, const char* field2, const char* response1, const char* response2) {
            QTest::newRow(button) << QString(button) << typed << QString(function) << result << QString(call)
                                  << QString(field1) << QString(field2) << QString(response1) << QString(response2);
        };
        // The reference getters decode the code into the "Response 2" column.
        row("Button_Get_DAC_Vref", {}, "GetDacVoltageReference", 1, "GetDacVoltageReference()", "Edit_GDAC_Res1",
            "Edit_GDAC_Vref", "1", "1.024V");
        row("Button_Get_ADC_Ref", {}, "GetAdcVoltageReference", 5, "GetAdcVoltageReference()", "Edit_RADC_Res1",
            "Edit_Get_ADC_Ref", "5", "");
        // The values themselves stand under "Response 1".
        row("Button_Get_Dac_Value", {}, "GetDacValue", 31, "GetDacValue()", "Edit_GDAC_Value", "Edit_GDAC_Res2", "31",
            "OK");
        row("Button_Set_DAC_Vref", {"Edit_DAC_WTS", "1", "Edit_DAC_Vref", "$3"}, "SetDacVoltageReference", 0,
            "SetDacVoltageReference(1,3)", "Edit_SDAC_Res1", "Edit_SDAC_Vref", "0", "OK");
        row("Button_Set_Dac_Value", {"Edit_DACV_WTS", "0", "Edit_SDAC_Value", "$1F"}, "SetDacValue", -2,
            "SetDacValue(0,31)", "Edit_SDACV_Res1", "Edit_SDACV_Res2", "-2", "FAIL");
        row("Button_Set_ADC_Ref", {"Edit_ADC_WTS", "1", "Edit_ADC_Vref", "2"}, "SetAdcVoltageReference", 4,
            "SetAdcVoltageReference(1,2)", "Edit_SADC_Res1", "Edit_SADC_Vref", "4", "OK");
        row("Button_Get_In_Pin_Val_LEDUartTx", {}, "GetInitialPinValueLedUartTx", 1, "GetInitialPinValueLedUartTx()",
            "Edit_GIPVLUT_Pin", "Edit_GIPVLUT_Res2", "1", "OK");
        row("Button_Get_In_Pin_Val_LEDUartRx", {}, "GetInitialPinValueLedUartRx", -1, "GetInitialPinValueLedUartRx()",
            "Edit_GIPVLUR_Pin", "Edit_GIPVLUR_Res2", "-1", "FAIL");
        row("Button_Get_In_Pin_Val_LEDI2C", {}, "GetInitialPinValueLedI2c", 2, "GetInitialPinValueLedI2c()",
            "Edit_GIPVLI2C_Pin", "Edit_GIPVLI2C_Res2", "2", "OK");
        row("Button_Get_In_Pin_Val_Sspnd", {}, "GetInitialPinValueSspnd", 0, "GetInitialPinValueSspnd()",
            "Edit_GIPVSspnd_Pin", "Edit_GIPVSspnd_Res2", "0", "OK");
        row("Button_Get_In_Pin_Val_USBcfg", {}, "GetInitialPinValueUsbcfg", 1, "GetInitialPinValueUsbcfg()",
            "Edit_GIPVUSBcfg_Pin", "Edit_GIPVUSBcfg_Res2", "1", "OK");
        row("Button_Set_In_Pin_Val_LEDUartTx", {"Edit_Ne_TxPin_Val", "1"}, "SetInitialPinValueLedUartTx", 0,
            "SetInitialPinValueLedUartTx(1)", "Edit_SIPV_Tr_Res1", "Edit_SIPV_Tr_Res2", "0", "OK");
        row("Button_Set_In_Pin_Val_LEDUartRx", {"Edit_Ne_RxPin_Val", "$0"}, "SetInitialPinValueLedUartRx", -2,
            "SetInitialPinValueLedUartRx(0)", "Edit_SIPV_Rx_Res1", "Edit_SIPV_Rx_Res2", "-2", "FAIL");
        row("Button_Set_In_Pin_Val_LEDI2C", {"Edit_Ne_I2CPin_Val", "3"}, "SetInitialPinValueLedI2c", 3,
            "SetInitialPinValueLedI2c(3)", "Edit_SIPV_I2C_Res1", "Edit_SIPV_I2C_Res2", "3", "OK");
        row("Button_Set_In_Pin_Val_Sspnd", {"Edit_Ne_SspndPin_Val", "1"}, "SetInitialPinValueSspnd", 0,
            "SetInitialPinValueSspnd(1)", "Edit_SIPV_Sspnd_Res1", "Edit_SIPV_Sspnd_Res2", "0", "OK");
        row("Button_Set_In_Pin_Val_USBcfg", {"Edit_Ne_USBcfgPin_Val", "$FFFFFFFF"}, "SetInitialPinValueUsbcfg", -4,
            "SetInitialPinValueUsbcfg(-1)", "Edit_SIPV_USBcfg_Res1", "Edit_SIPV_USBcfg_Res2", "-4", "FAIL");
    }
    void everyButtonCallsItsFunctionAndFillsItsRow()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, typed);
        QFETCH(QString, function);
        QFETCH(int, result);
        QFETCH(QString, call);
        QFETCH(QString, field1);
        QFETCH(QString, field2);

        FormFixture f;
        for (int i = 0; i + 1 < typed.size(); i += 2)
            f.type(qPrintable(typed[i]), typed[i + 1]);
        f.library.results[function.toStdString()] = result;
        const std::map<QString, QString> before = allFieldTexts(f.form);

        f.click(qPrintable(button));

        QCOMPARE(f.library.calls, std::vector<std::string>{call.toStdString()});
        QTEST(f.text(qPrintable(field1)), "response1");
        QTEST(f.text(qPrintable(field2)), "response2");
        QCOMPARE(columnOf(f.field(qPrintable(field1))), QString("Response 1"));
        QCOMPARE(columnOf(f.field(qPrintable(field2))), QString("Response 2"));
        // No other field of the window changed, the row's inputs included.
        for (const auto& [name, text] : allFieldTexts(f.form)) {
            if (name != field1 && name != field2) {
                QVERIFY2(text == before.at(name), qPrintable(name));
            }
        }
    }

    void untouchedOrEmptyInputsGiveTheRejectionPair()
    {
        for (const bool emptied : {false, true}) {
            FormFixture f;
            for (const SetterRow& row : kSetterRows) {
                // Either every input keeps its placeholder, or all but the last hold a valid
                // number and the last is empty.
                for (int i = 0; emptied && i < row.inputs.size(); ++i)
                    f.type(qPrintable(row.inputs[i]), i + 1 < row.inputs.size() ? "1" : "");
                f.click(row.button);
                QVERIFY2(f.text(row.response1) == "-66", row.button);
                QVERIFY2(f.text(row.response2) == "NoHEX", row.button);
            }
            QVERIFY(f.library.untouched());
        }
    }

    void unconvertibleTextShowsTheErrorBoxAndLeavesTheRow()
    {
        FormFixture f;
        f.type("Edit_Ne_SspndPin_Val", "1A");
        ErrorBoxSeen seen = closingErrorBox([&] { f.click("Button_Set_In_Pin_Val_Sspnd"); });
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QString("'1A' is not a valid integer value."));
        QCOMPARE(f.text("Edit_SIPV_Sspnd_Res1"), QString("SIPV_Sspnd_Res1"));
        QCOMPARE(f.text("Edit_SIPV_Sspnd_Res2"), QString("SIPV_Sspnd_Res2"));

        // After a result was shown, a failing conversion keeps that result, and the selector is
        // the text named first.
        f.type("Edit_DAC_WTS", "1");
        f.type("Edit_DAC_Vref", "2");
        f.click("Button_Set_DAC_Vref");
        f.type("Edit_DAC_WTS", "FF");
        f.type("Edit_DAC_Vref", "$");
        seen = closingErrorBox([&] { f.click("Button_Set_DAC_Vref"); });
        QCOMPARE(seen.text, QString("'FF' is not a valid integer value."));
        QCOMPARE(f.text("Edit_SDAC_Res1"), QString("0"));
        QCOMPARE(f.text("Edit_SDAC_Vref"), QString("OK"));
        QCOMPARE(f.library.calls, std::vector<std::string>{"SetDacVoltageReference(1,2)"});
    }

    void everyCaptionFitsItsControl()
    {
        FormFixture f;
        for (const QString& page : kPages) {
            QWidget* sheet = f.control(qPrintable(page));
            for (const QPushButton* button : sheet->findChildren<QPushButton*>())
                QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
            for (const QLabel* label : sheet->findChildren<QLabel*>())
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
            for (const QGroupBox* box : sheet->findChildren<QGroupBox*>())
                QVERIFY2(box->minimumSizeHint().width() <= box->width(), qPrintable(box->title()));
        }
    }

    void settingsReadBackOnTheSimulatedChip()
    {
        SimulatedForm s;
        s.type("Edit_DAC_WTS", "1");
        s.type("Edit_DAC_Vref", "2");
        s.click("Button_Set_DAC_Vref");
        QCOMPARE(s.text("Edit_SDAC_Res1"), QString("0"));
        QCOMPARE(s.text("Edit_SDAC_Vref"), QString("OK"));
        s.click("Button_Get_DAC_Vref");
        QCOMPARE(s.text("Edit_GDAC_Res1"), QString("2"));
        QCOMPARE(s.text("Edit_GDAC_Vref"), QString("2.048V"));

        // The DAC has five bits.
        s.type("Edit_DACV_WTS", "1");
        s.type("Edit_SDAC_Value", "$1F");
        s.click("Button_Set_Dac_Value");
        s.type("Edit_SDAC_Value", "32");
        s.click("Button_Set_Dac_Value");
        QCOMPARE(s.text("Edit_SDACV_Res1"), QString("-2"));
        QCOMPARE(s.text("Edit_SDACV_Res2"), QString("FAIL"));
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
        s.click("Button_Get_In_Pin_Val_USBcfg");
        QCOMPARE(s.text("Edit_GIPVUSBcfg_Pin"), QString("0"));
    }
};

QTEST_MAIN(AnalogPagesTest)
#include "AnalogPagesTest.moc"
