// The "Interrupt pin and GP Clock" and "GPIO Config." pages: captions and placeholders, the
// focus order, every button with prepared results, the pin grids, rejected and unconvertible
// texts, and a round trip on the simulated chip.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The tests treat both pages as one set: pageTexts() gathers the fields of both, and the caption
// test checks the inputs of both.
const char* const kPages[] = {"TabSheet4", "TabSheet5"};

// "name=text" of every field on both pages.
QStringList pageTexts(const FormFixture& f)
{
    QStringList texts;
    for (const char* page : kPages)
        texts << fieldLines(allFieldTexts(*f.control(page)));
    // Sorted, so that two results can be compared whole whatever order the pages and fields were
    // found in.
    texts.sort();
    return texts;
}

// The fields count from 1 and the pins from 0: numbered("Edit_PinDes") gives "Edit_PinDes1" to
// "Edit_PinDes4", which belong to GP0 to GP3.
QStringList numbered(const char* stem)
{
    QStringList names;
    for (int i = 1; i <= 4; ++i)
        names << QString("%1%2").arg(stem).arg(i);
    return names;
}

// The thirteen input fields of "Set_GP_Pin_Config", in argument order.
QStringList setConfigurationFields()
{
    // The order carries meaning: the tests pair this list by index with thirteen typed texts, and
    // the focus test takes it as the expected Tab order. Index 0 is "which", 1 to 4 are the
    // designations, 5 to 8 the directions and 9 to 12 the latches.
    return QStringList{"Edit_GPIO_WTS"} + numbered("Edit_Set_PinDes") + numbered("Edit_Set_PinDir") +
           numbered("Edit_Set_PinVal");
}

// The twelve result fields, grouped by kind and not by pin, so that the expected lists must be
// written the same way. Index 5, for example, is "Edit_PinDir2", the direction of GP1.
QStringList pinGridFields()
{
    return numbered("Edit_PinDes") + numbered("Edit_PinDir") + numbered("Edit_PinVal");
}

} // namespace

// The tests that hold a form make a fresh one, so typed texts, prepared results and recorded calls
// don't pass from one to the next. Most work on a library that records its calls; the last one
// works on the simulated chip, where what is read comes from what was written.
class PinPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsShowTheirCaptionsAndPlaceholders()
    {
        FormFixture f;
        // The captions are compared character by character, so the count of dashes on each side
        // matters: "PIN informations" stands between 52 and 48 of them, 116 characters in all.
        const QString dashes52(52, '-');
        const QString dashes48(48, '-');
        // The spellings are pinned as the form shows them, the shortened "Pin Designat." and the
        // German "Eingaben (grüne Felder)" included. QString reads a plain literal as UTF-8, so
        // the file must be saved in that encoding for the "ü" to match.
        const std::vector<std::pair<const char*, QString>> captions{
            {"Label11", "Calculated divisor:"},
            {"Label12", "Real duty cycle:"},
            {"Label13", "Clock divider = 1 to 7"},
            {"Label14", "Clock duty cycle = 0 to 3"},
            {"Label24", dashes52 + "PIN informations" + dashes48},
            {"Label28", dashes52 + "PIN settings" + dashes48},
            {"Label23", QString(124, '-')},
            {"Label32", QString(124, '-')},
            {"Label33", "The direction (input/output) only matters if the pin is designated as a GPIO."},
            {"Label65", "GP0"},
            {"Label69", "GP3"},
            {"Label70", "GP0"},
            {"Label73", "GP3"},
            {"Label20", "Pin Designat."},
            {"Label30", "Pin Directions"},
            {"Label31", "PinOutLatches"},
            {"Label7", "Response 2"},
            {"Label8", "Response 1"},
            {"Label25", "Eingaben (grüne Felder)"},
        };
        for (const auto& [name, caption] : captions)
            QCOMPARE(f.control<QLabel>(name)->text(), caption);

        // A caption can be shorter than the button's name: "Button_Get_Clock_Pin_Duty_Cycle" shows
        // "Get_Cl_Pin_Duty_Cycle". Tests find a button by its object name, so a new caption
        // matters only here.
        const std::vector<std::pair<const char*, QString>> buttons{
            {"Button_Get_Int_Pin_Mode", "Get_Int_Pin_Mode"},
            {"Button_Get_Clock_Pin_Div_Val", "Get_Clock_Pin_Div_Val"},
            {"Button_Get_Clock_Pin_Duty_Cycle", "Get_Cl_Pin_Duty_Cycle"},
            {"Button_Set_Int_Pin_Mode", "Set_Int_Pin_Mode"},
            {"Button_Set_Clock_Pin_Config", "Set_Clock_Pin_Config"},
            {"Button_Get_GP_Pin_Configuration", "Get_GP_Pin_Config"},
            {"Button_Get_GP_Pin_Dir", "Get_GP_Pin_Dir"},
            {"Button_Set_GP_Pin_Configuration", "Set_GP_Pin_Config"},
            {"Button_Set_GP_Pin_Dir", "Set_GP_Pin_Dir"},
        };
        for (const auto& [name, caption] : buttons)
            QCOMPARE(f.control<QPushButton>(name)->text(), caption);

        // Each rectangle is x, y, width and height within the box's parent. GroupBox4 covers x 8
        // to 528 and GroupBox5 starts at 536, so widening one without moving the other closes the
        // gap between them.
        const std::vector<std::tuple<const char*, const char*, QRect>> boxes{
            {"GroupBox4", "READ / GET", {8, 8, 521, 201}},
            {"GroupBox5", "WRITE / SET", {536, 8, 529, 201}},
            {"GroupBox6", "READ / GET", {8, 8, 513, 281}},
            {"GroupBox7", "WRITE / SET", {528, 8, 529, 281}},
        };
        for (const auto& [name, title, geometry] : boxes) {
            QCOMPARE(f.control<QGroupBox>(name)->title(), QString(title));
            QCOMPARE(f.control<QGroupBox>(name)->geometry(), geometry);
        }

        // Every field's placeholder before any press; inputs enabled, results disabled.
        const QStringList inputs{"Edit_IPM_WTG=Which_To_Get",
                                 "Edit_GPDV_WTG=Which_To_Get",
                                 "Edit_GCPDC_WTG=Which_To_Get",
                                 "Edit_SIPM_WTS=Which_To_Set",
                                 "Edit_Int_Mode_To_Set=Int_Mode_To_Set",
                                 "Edit_SCPC_WTS=Which_To_Set",
                                 "Edit_ClockDiv_To_Set=ClockDiv_To_Set",
                                 "Edit_DuCycle_To_Set=DuCycle_To_Set",
                                 "Edit_GPIO_WTG=Which_To_Get",
                                 "Edit_GP_PinDir=Which_To_Get",
                                 "Edit_GPinNo=GPin_Num",
                                 "Edit_GPIO_WTS=Which_To_Set",
                                 "Edit_Set_PinDes1=PinDes1",
                                 "Edit_Set_PinDes2=PinDes2",
                                 "Edit_Set_PinDes3=PinDes3",
                                 "Edit_Set_PinDes4=PinDes4",
                                 "Edit_Set_PinDir1=PinDir1",
                                 "Edit_Set_PinDir2=PinDir2",
                                 "Edit_Set_PinDir3=PinDir3",
                                 "Edit_Set_PinDir4=PinDir4",
                                 "Edit_Set_PinVal1=PinVal1",
                                 "Edit_Set_PinVal2=PinVal2",
                                 "Edit_Set_PinVal3=PinVal3",
                                 "Edit_Set_PinVal4=PinVal4",
                                 "Edit_SP_PinDir=Wich_To_Set",
                                 "Edit_SPinNo=SPin_Num",
                                 "Edit_SPinDir=SPin_Dir"};
        // A placeholder can't be worked out from the field's name: "Edit_GP_PinDir_Res2" shows
        // "GP_PiDir_Res2", and "Edit_GP_Con_Res2" and "Edit_GP_SCon_Res2" show the same text. The
        // name in front of "=" is what tells such fields apart.
        const QStringList results{"Edit_Int_Pin_Mode_Res2=Int_Pin_Mode_Res2",
                                  "Edit_Int_Pin_Mode_Res1=Int_Pin_Mode_Res1",
                                  "Edit_PDV_Res2=PinDivVal_Res2",
                                  "Edit_PDV_Res1=PinDivVal_Res1",
                                  "Edit_Calc_Div=Calculated_Div",
                                  "Edit_GCPDC_Res2=GCPDCycl_Res2",
                                  "Edit_GCPDC_Res1=GCPDCycl_Res1",
                                  "Edit_Real_Duty_Cycle=Real_Duty_Cycle",
                                  "Edit_IPM_Res2=IPM_Res2",
                                  "Edit_IPM_Res1=IPM_Res1",
                                  "Edit_CPC_Res2=CPC_Res2",
                                  "Edit_CPC_Res1=CPC_Res1",
                                  "Edit_GP_Con_Res2=GP_Con_Res2",
                                  "Edit_GP_Con_Res1=GP_Con_Res1",
                                  "Edit_PinDes1=PinDes1",
                                  "Edit_PinDes2=PinDes2",
                                  "Edit_PinDes3=PinDes3",
                                  "Edit_PinDes4=PinDes4",
                                  "Edit_PinDir1=PinDir1",
                                  "Edit_PinDir2=PinDir2",
                                  "Edit_PinDir3=PinDir3",
                                  "Edit_PinDir4=PinDir4",
                                  "Edit_PinVal1=PinVal1",
                                  "Edit_PinVal2=PinVal2",
                                  "Edit_PinVal3=PinVal3",
                                  "Edit_PinVal4=PinVal4",
                                  "Edit_GP_PinDir_Res2=GP_PiDir_Res2",
                                  "Edit_GP_PinDir_Res1=GP_PiDir_Res1",
                                  "Edit_GP_SCon_Res2=GP_Con_Res2",
                                  "Edit_GP_SCon_Res1=GP_Con_Res1",
                                  "Edit_SP_PinDir_Res2=SP_PiDir_Res2",
                                  "Edit_SP_PinDir_Res1=SP_PiDir_Res1"};
        // pageTexts() gives a sorted list, so this one is sorted too. The lists must then agree
        // entry for entry, 27 inputs and 32 results, which makes a missing field fail as surely as
        // a surplus one.
        QStringList all = inputs + results;
        all.sort();
        QCOMPARE(pageTexts(f), all); // and no field beyond these
        QStringList inputNames;
        // Keeps what stands before the first "=": "Edit_IPM_WTG=Which_To_Get" gives
        // "Edit_IPM_WTG".
        for (const QString& entry : inputs)
            inputNames << entry.section('=', 0, 0);
        // Both pages get the same list, which names the inputs of the other page too.
        for (const char* page : kPages)
            checkInputFields(*f.control(page), inputNames);
    }

    void focusRunsThroughReadsThenWritesRowByRow()
    {
        FormFixture f;
        // The result fields are missing from these orders because they are disabled, and Tab
        // passes over a disabled widget. In nearly every row the button comes ahead of its fields;
        // the last row of "TabSheet5" has its three fields first and then the button.
        const std::vector<std::pair<const char*, QStringList>> orders{
            {"TabSheet4",
             {"Button_Get_Int_Pin_Mode", "Edit_IPM_WTG", "Button_Get_Clock_Pin_Div_Val", "Edit_GPDV_WTG",
              "Button_Get_Clock_Pin_Duty_Cycle", "Edit_GCPDC_WTG", "Button_Set_Int_Pin_Mode", "Edit_SIPM_WTS",
              "Edit_Int_Mode_To_Set", "Button_Set_Clock_Pin_Config", "Edit_SCPC_WTS", "Edit_ClockDiv_To_Set",
              "Edit_DuCycle_To_Set"}},
            {"TabSheet5", QStringList{"Button_Get_GP_Pin_Configuration", "Edit_GPIO_WTG", "Button_Get_GP_Pin_Dir",
                                      "Edit_GP_PinDir", "Edit_GPinNo", "Button_Set_GP_Pin_Configuration"} +
                              setConfigurationFields() +
                              QStringList{"Edit_SP_PinDir", "Edit_SPinNo", "Edit_SPinDir", "Button_Set_GP_Pin_Dir"}},
        };
        for (const auto& [page, expected] : orders)
            checkFocusOrder(*f.control(page), expected);
    }

    void everyButtonWritesItsRow_data()
    {
        QTest::addColumn<PressCase>("press");
        // A case reads from left to right: the button, the texts typed, the values the library is
        // to return, the calls it must have received, and the texts the fields must show
        // afterwards. An empty list of calls means that the press must not reach the library.
        const auto row = [](const char* name, PressCase c) { QTest::newRow(name) << c; };
        // "$" marks a hexadecimal text, so "$10" arrives as 16. The returned value goes to the
        // Res1 field as a number, and Res2 gives the verdict on it.
        row("Get_Int_Pin_Mode", {"Button_Get_Int_Pin_Mode",
                                 {{"Edit_IPM_WTG", "$10"}},
                                 {{"GetInterruptPinMode", 2}},
                                 {"GetInterruptPinMode(16)"},
                                 {{"Edit_Int_Pin_Mode_Res1", "2"}, {"Edit_Int_Pin_Mode_Res2", "OK"}}});
        // The chip's divider value is not the divisor itself: 3 is shown as 8, which is 2 to the
        // power of 3.
        row("Get_Clock_Pin_Div_Val", {"Button_Get_Clock_Pin_Div_Val",
                                      {{"Edit_GPDV_WTG", "1"}},
                                      {{"GetClockPinDividerValue", 3}},
                                      {"GetClockPinDividerValue(1)"},
                                      {{"Edit_PDV_Res1", "3"}, {"Edit_PDV_Res2", "OK"}, {"Edit_Calc_Div", "8"}}});
        // A negative return is a failure. There is then no divisor to work out, and the calculated
        // field must be emptied, neither keeping its placeholder nor showing a number made from
        // -1.
        row("Get_Clock_Pin_Div_Val fails",
            {"Button_Get_Clock_Pin_Div_Val",
             {{"Edit_GPDV_WTG", "0"}},
             {{"GetClockPinDividerValue", -1}},
             {"GetClockPinDividerValue(0)"},
             {{"Edit_PDV_Res1", "-1"}, {"Edit_PDV_Res2", "FAIL"}, {"Edit_Calc_Div", ""}}});
        // The returned value is a code and not a percentage: 1 is shown as "25%".
        row("Get_Cl_Pin_Duty_Cycle",
            {"Button_Get_Clock_Pin_Duty_Cycle",
             {{"Edit_GCPDC_WTG", "0"}},
             {{"GetClockPinDutyCycle", 1}},
             {"GetClockPinDutyCycle(0)"},
             {{"Edit_GCPDC_Res1", "1"}, {"Edit_GCPDC_Res2", "OK"}, {"Edit_Real_Duty_Cycle", "25%"}}});
        // Res1 passes the library's own error value on, -2 here, while Res2 reduces any such value
        // to "FAIL".
        row("Set_Int_Pin_Mode", {"Button_Set_Int_Pin_Mode",
                                 {{"Edit_SIPM_WTS", "1"}, {"Edit_Int_Mode_To_Set", "2"}},
                                 {{"SetInterruptPinMode", -2}},
                                 {"SetInterruptPinMode(1,2)"},
                                 {{"Edit_IPM_Res1", "-2"}, {"Edit_IPM_Res2", "FAIL"}}});
        // The divider label informs only: 9 reaches the library as typed.
        row("Set_Clock_Pin_Config",
            {"Button_Set_Clock_Pin_Config",
             {{"Edit_SCPC_WTS", "1"}, {"Edit_ClockDiv_To_Set", "9"}, {"Edit_DuCycle_To_Set", "2"}},
             {},
             {"SetClockPinConfiguration(1,9,2)"},
             {{"Edit_CPC_Res1", "0"}, {"Edit_CPC_Res2", "OK"}}});
        // Here the return value is the answer itself, so Res2 names the direction, "Input" for 1,
        // where other rows would say "OK".
        row("Get_GP_Pin_Dir", {"Button_Get_GP_Pin_Dir",
                               {{"Edit_GP_PinDir", "0"}, {"Edit_GPinNo", "3"}},
                               {{"GetGpPinDirection", 1}},
                               {"GetGpPinDirection(0,3)"},
                               {{"Edit_GP_PinDir_Res1", "1"}, {"Edit_GP_PinDir_Res2", "Input"}}});
        // The arguments go out as which, pin and direction; the three different values 0, 2 and 1
        // would show a swap.
        row("Set_GP_Pin_Dir", {"Button_Set_GP_Pin_Dir",
                               {{"Edit_SP_PinDir", "0"}, {"Edit_SPinNo", "2"}, {"Edit_SPinDir", "1"}},
                               {{"SetGpPinDirection", 0}},
                               {"SetGpPinDirection(0,2,1)"},
                               {{"Edit_SP_PinDir_Res1", "0"}, {"Edit_SP_PinDir_Res2", "OK"}}});
        // Fields nobody typed in still hold their placeholders. These count as no number: the form
        // writes -66 and "NoHEX" itself and makes no call.
        row("Set_GP_Pin_Config untouched", {"Button_Set_GP_Pin_Configuration",
                                            {},
                                            {},
                                            {},
                                            {{"Edit_GP_SCon_Res1", "-66"}, {"Edit_GP_SCon_Res2", "NoHEX"}}});
        // A refused read must also empty the twelve grid fields, so that neither placeholders nor
        // the pins of an earlier read stand beside "NoHEX". With the two response fields that
        // makes fourteen expected texts.
        FieldTexts blanks{{"Edit_GP_Con_Res1", "-66"}, {"Edit_GP_Con_Res2", "NoHEX"}};
        for (const QString& name : pinGridFields())
            blanks.emplace_back(name, QString());
        row("Get_GP_Pin_Config untouched", {"Button_Get_GP_Pin_Configuration", {}, {}, {}, blanks});
        // The same holds for a single derived field: the duty cycle is emptied when there is no
        // value to derive it from.
        row("Get_Cl_Pin_Duty_Cycle untouched",
            {"Button_Get_Clock_Pin_Duty_Cycle",
             {},
             {},
             {},
             {{"Edit_GCPDC_Res1", "-66"}, {"Edit_GCPDC_Res2", "NoHEX"}, {"Edit_Real_Duty_Cycle", ""}}});
    }
    void everyButtonWritesItsRow()
    {
        QFETCH(PressCase, press);
        checkPress(press, ResponseColumns::FirstTwoWritten);
    }

    void configurationFillsThePinGridsByPin()
    {
        FormFixture f;
        f.type("Edit_GPIO_WTG", "1");
        // The configuration comes back through three arrays and not through the return value, so a
        // hook fills them. Each array takes four entries, one for each pin from GP0 on; the
        // returned 0 is what makes the response "0" and "OK".
        f.library.GetGpPinConfigurationHook = [](int32_t, uint8_t* des, uint8_t* dir, uint8_t* val) {
            // The pins are chosen to take different paths: GP0 is a GPIO output, GP1 the clock
            // output, GP2 an ADC input and GP3 a GPIO input.
            const uint8_t designations[] = {0, 1, 2, 0};
            const uint8_t directions[] = {0, 0, 1, 1};
            const uint8_t latches[] = {1, 0, 0, 0};
            std::copy(std::begin(designations), std::end(designations), des);
            std::copy(std::begin(directions), std::end(directions), dir);
            std::copy(std::begin(latches), std::end(latches), val);
            return 0;
        };
        f.click("Button_Get_GP_Pin_Configuration");
        // The recorded call shows a star in place of each array.
        QCOMPARE(f.library.calls, std::vector<std::string>{"GetGpPinConfiguration(1,*,*,*)"});
        // The two responses come first, then four designations, four directions and four latches.
        // A direction is shown for a GPIO only, so GP2 reads "N/A" although its array entry is 1.
        // A latch is shown for a GPIO output only: GP0 has "1-Logic High", while GP3, a GPIO but
        // an input, has "N/A".
        const QStringList expected{"0",   "OK",  "0-GPIO",  "1-CLK_OUT",    "2-ADC2", "0-GPIO", "0-Output",
                                   "N/A", "N/A", "1-Input", "1-Logic High", "N/A",    "N/A",    "N/A"};
        QStringList shown{f.text("Edit_GP_Con_Res1"), f.text("Edit_GP_Con_Res2")};
        for (const QString& name : pinGridFields())
            shown << f.text(name);
        QCOMPARE(shown, expected);
    }

    void setConfigurationSendsTheFieldsByPin()
    {
        FormFixture f;
        // The first and last texts don't fit in a byte, and only their low byte arrives: "$101" is
        // 257 and is sent as 1, "256" is sent as 0. The designations 0 to 3 all differ, so a
        // mix-up between pins would show.
        const QStringList typed{"$101", "0", "1", "2", "3", "0", "1", "1", "0", "1", "0", "0", "256"};
        const QStringList fields = setConfigurationFields();
        // Pairs text and field by index, so both lists must keep the same length and order.
        for (int i = 0; i < fields.size(); ++i)
            f.type(fields[i], typed[i]);
        f.click("Button_Set_GP_Pin_Configuration");
        // which, then the designations, directions and latches of GP0 to GP3
        QCOMPARE(f.library.calls,
                 std::vector<std::string>{"SetGpPinConfiguration(1,*,*,*)[0 1 2 3][0 1 1 0][1 0 0 0]"});
        QCOMPARE(f.text("Edit_GP_SCon_Res1"), QString("0"));
        QCOMPARE(f.text("Edit_GP_SCon_Res2"), QString("OK"));

        // One placeholder among thirteen texts: nothing is sent.
        f.library.calls.clear();
        f.type("Edit_Set_PinVal4", "PinVal4");
        f.click("Button_Set_GP_Pin_Configuration");
        // The calls were cleared before this press, so the check speaks of the refused press alone
        // and not of the successful one above.
        QVERIFY(f.library.untouched());
        // The "0" and "OK" of the successful press must be overwritten; left standing, they would
        // report a send that never took place.
        QCOMPARE(f.text("Edit_GP_SCon_Res1"), QString("-66"));
        QCOMPARE(f.text("Edit_GP_SCon_Res2"), QString("NoHEX"));
    }

    // A text that is neither a number nor a placeholder is treated differently from an untouched
    // field: an error box appears, and the row keeps what it showed instead of changing to -66 and
    // "NoHEX".
    void unconvertibleTextShowsTheBoxAndKeepsTheRow()
    {
        FormFixture f;
        f.type("Edit_GPIO_WTG", "1");
        f.click("Button_Get_GP_Pin_Configuration"); // the grids now hold results
        // Without the "$" in front, "1A" and "FF" are not taken as hexadecimal. "1A" begins with a
        // valid digit and must still be refused as a whole, not read as 1.
        f.type("Edit_GPIO_WTG", "1A");
        f.type("Edit_GPDV_WTG", "FF");
        f.library.calls.clear();
        // Taken after the typing, so that the new input texts belong to the picture and a
        // difference can come only from the presses.
        const QStringList before = pageTexts(f);

        for (const auto& [button, text] :
             {std::pair{"Button_Get_GP_Pin_Configuration", "1A"}, std::pair{"Button_Get_Clock_Pin_Div_Val", "FF"}}) {
            // Before C++20 a lambda can't capture a structured binding, so the button's name is
            // first copied into an ordinary variable.
            const char* const pressed = button;
            checkConversionErrorBox([&] { f.click(pressed); }, text);
        }
        QVERIFY(f.library.untouched());
        // Compares the fields of both pages, so a stray write to a row other than the pressed one
        // is noticed too.
        QCOMPARE(pageTexts(f), before);
    }

    void gpioOutputRoundTripOnTheSimulatedChip()
    {
        // No results are prepared here: the values read back below are those the simulated chip
        // took from the earlier writes.
        SimulatedForm s;
        // GP0 a GPIO output driven high, GP1 the clock output, GP2 an ADC input, GP3 a GPIO input.
        const QStringList typed{"1", "0", "1", "2", "0", "0", "0", "1", "1", "1", "0", "0", "0"};
        const QStringList fields = setConfigurationFields();
        for (int i = 0; i < fields.size(); ++i)
            s.type(fields[i], typed[i]);
        s.click("Button_Set_GP_Pin_Configuration");
        QCOMPARE(s.text("Edit_GP_SCon_Res1"), QString("0"));
        QCOMPARE(s.text("Edit_GP_SCon_Res2"), QString("OK"));

        // Names 1 as the write did, so that the read looks at the same settings.
        s.type("Edit_GPIO_WTG", "1");
        s.click("Button_Get_GP_Pin_Configuration");
        QStringList shown;
        for (const QString& name : pinGridFields())
            shown << s.text(name);
        // Directions and latches were typed for GP1 and GP2 as well, but neither is a GPIO, so
        // they read back as "N/A".
        QCOMPARE(shown, (QStringList{"0-GPIO", "1-CLK_OUT", "2-ADC2", "0-GPIO", "0-Output", "N/A", "N/A", "1-Input",
                                     "1-Logic High", "N/A", "N/A", "N/A"}));

        // Turning GP3 into an output shows in its single-pin direction.
        s.type("Edit_SP_PinDir", "1");
        // This field takes the pin's own number, counted from 0: 3 is GP3, whose fields in the
        // grid end in 4.
        s.type("Edit_SPinNo", "3");
        s.type("Edit_SPinDir", "0");
        s.click("Button_Set_GP_Pin_Dir");
        s.type("Edit_GP_PinDir", "1");
        s.type("Edit_GPinNo", "3");
        s.click("Button_Get_GP_Pin_Dir");
        // The configuration above showed this pin as "1-Input"; 0 is now both the value returned
        // and the code for an output.
        QCOMPARE(s.text("Edit_GP_PinDir_Res1") + " " + s.text("Edit_GP_PinDir_Res2"), QString("0 Output"));

        // The chip takes dividers 1 to 7 only; 3 divides by 8.
        s.type("Edit_SCPC_WTS", "1");
        // The form passes 9 on without a check of its own, so the "FAIL" comes from the chip. The
        // recording library in the table of presses lets the same 9 through.
        s.type("Edit_ClockDiv_To_Set", "9");
        s.type("Edit_DuCycle_To_Set", "1");
        s.click("Button_Set_Clock_Pin_Config");
        QCOMPARE(s.text("Edit_CPC_Res2"), QString("FAIL"));
        // Only the divider is typed anew. The other two fields keep their texts, so the second
        // press sends 1, 3 and 1.
        s.type("Edit_ClockDiv_To_Set", "3");
        s.click("Button_Set_Clock_Pin_Config");
        QCOMPARE(s.text("Edit_CPC_Res2"), QString("OK"));
        s.type("Edit_GPDV_WTG", "1");
        s.click("Button_Get_Clock_Pin_Div_Val");
        // Shows that the accepted 3 was stored, and not the refused 9: the calculated field turns
        // the value read back into the divisor 8.
        QCOMPARE(s.text("Edit_Calc_Div"), QString("8"));
        s.type("Edit_GCPDC_WTG", "1");
        s.click("Button_Get_Clock_Pin_Duty_Cycle");
        // The duty cycle of 1 went out in the same press as the divider, so reading it back as
        // "25%" shows that the two settings don't overwrite each other.
        QCOMPARE(s.text("Edit_Real_Duty_Cycle"), QString("25%"));
    }
};

// The class stands in a .cpp file, so the moc output has to be included after it. Without that
// include the functions that Q_OBJECT declares have no definition, and the test doesn't link.
BRIDGE_TEST_MAIN(PinPagesTest)
#include "PinPagesTest.moc"
