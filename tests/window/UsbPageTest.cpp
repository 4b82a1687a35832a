// The USB page: every button with prepared results, the string and version displays, the error
// box, the focus order, and a round trip on the simulated chip.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A buffer filler for the fake library's string and version hooks.
std::function<int32_t(uint8_t*)> writes(std::vector<uint8_t> bytes, int32_t result = 0)
{
    // The lambda holds its own copies of the bytes and the result, so the hook stays usable after
    // writes() has returned.
    return [bytes, result](uint8_t* buffer) {
        // An empty vector may hand out a null data(), which memcpy must not get even for zero
        // bytes. Skipping the copy also gives the tests a call that leaves the window's buffer as
        // it was.
        if (!bytes.empty())
            std::memcpy(buffer, bytes.data(), bytes.size());
        return result;
    };
}

using BufferHook = std::function<int32_t(uint8_t*)> RecordingLibrary::*;

} // namespace

// QTest stores column values as QVariant, so this member pointer type has to be known to the
// meta-type system before it can be a column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(BufferHook)

class UsbPageTest : public QObject
{
    Q_OBJECT

private slots:
    // A row lists, in this order, the button, the texts typed first, the prepared library results,
    // the expected library calls and the expected field texts. An empty list of calls means that
    // the press must not reach the library.
    void everyButtonWritesItsRow_data()
    {
        QTest::addColumn<PressCase>("press");
        // The by-value parameter gives the nested braces a type to initialise; streamed straight
        // into newRow() they would have none.
        const auto row = [](const char* name, PressCase c) { QTest::newRow(name) << c; };
        // Zero-filled buffers that the fake leaves untouched show as empty strings and versions.
        row("Get_VID_PID", {"Button_Get_VID_PID",
                            {},
                            {{"GetUsbVid", 4660}, {"GetUsbPid", 171}},
                            {"GetUsbVid()", "GetUsbPid()"},
                            {{"Edit_VID", "1234"}, {"Edit_PID", "00AB"}, {"Edit_Res_VID_PID", "0"}}});
        // GetUsbPid() is missing from the expected calls: a negative VID ends the press at once,
        // yet both fields show FAIL and the result is the window's own -66, not the library's -1.
        row("Get_VID_PID VID fails", {"Button_Get_VID_PID",
                                      {},
                                      {{"GetUsbVid", -1}},
                                      {"GetUsbVid()"},
                                      {{"Edit_VID", "FAIL"}, {"Edit_PID", "FAIL"}, {"Edit_Res_VID_PID", "-66"}}});
        // Here the VID has already been read, so it stays on show: 4660 is 0x1234 and appears as
        // 1234. Only the PID turns to FAIL, and the -3 is again replaced by -66.
        row("Get_VID_PID PID fails", {"Button_Get_VID_PID",
                                      {},
                                      {{"GetUsbVid", 4660}, {"GetUsbPid", -3}},
                                      {"GetUsbVid()", "GetUsbPid()"},
                                      {{"Edit_VID", "1234"}, {"Edit_PID", "FAIL"}, {"Edit_Res_VID_PID", "-66"}}});
        row("Get_Power_Source", {"Button_Get_Power_Source",
                                 {},
                                 {{"GetUsbPowerSource", 1}},
                                 {"GetUsbPowerSource()"},
                                 {{"Edit_PS", "1"}, {"Edit_PS_Status", "Self-powered"}}});
        // A value that is neither 0 nor 1 has no wording: the raw 2 is shown and the status is
        // left empty.
        row("Get_Power_Source 2 blanks", {"Button_Get_Power_Source",
                                          {},
                                          {{"GetUsbPowerSource", 2}},
                                          {"GetUsbPowerSource()"},
                                          {{"Edit_PS", "2"}, {"Edit_PS_Status", ""}}});
        // The raw -1 stays visible beside FAIL, unlike the VID and PID fields, where FAIL takes
        // the place of the number.
        row("Get_Rem_Wakeup_Enable", {"Button_Get_Rem_Wakeup_Enable",
                                      {},
                                      {{"GetUsbRemoteWakeupEnable", -1}},
                                      {"GetUsbRemoteWakeupEnable()"},
                                      {{"Edit_RWE", "-1"}, {"Edit_RWEret", "FAIL"}}});
        row("Get_Rem_Wakeup_Enable 2 blanks", {"Button_Get_Rem_Wakeup_Enable",
                                               {},
                                               {{"GetUsbRemoteWakeupEnable", 2}},
                                               {"GetUsbRemoteWakeupEnable()"},
                                               {{"Edit_RWE", "2"}, {"Edit_RWEret", ""}}});
        row("Get_Current_Requirement", {"Button_Get_Current_Requirement",
                                        {},
                                        {{"GetUsbCurrentRequirement", 100}},
                                        {"GetUsbCurrentRequirement()"},
                                        {{"Edit_Cur_Req", "100"}, {"Edit_Unit", "mA"}}});
        // The * in the expected call stands where the buffer argument is. No hook fills that
        // buffer, so the text is empty, while the library's -1 is shown unchanged.
        row("Get_Manufacturer", {"Button_Get_Manuf",
                                 {},
                                 {{"GetUsbStringManufacturer", -1}},
                                 {"GetUsbStringManufacturer(*)"},
                                 {{"Edit_Manufacturer", ""}, {"Edit_Manuf_Res", "-1"}}});
        row("Get_Descriptor", {"Button_Get_Descriptor",
                               {},
                               {{"GetUsbStringDescriptor", 0}},
                               {"GetUsbStringDescriptor(*)"},
                               {{"Edit_Descriptor", ""}, {"Edit_Desc_Res", "0"}}});
        // A positive result is also passed on as it is; the string getters add no OK or FAIL.
        row("Get_Ser_Number", {"Button_Get_Ser_Number",
                               {},
                               {{"GetSerialNumber", 3}},
                               {"GetSerialNumber(*)"},
                               {{"Edit_SerNumber", ""}, {"Edit_SerRet", "3"}}});
        row("Get_Fac_Ser_Number", {"Button_Get_Fac_Ser_Number",
                                   {},
                                   {{"GetFactorySerialNumber", -2}},
                                   {"GetFactorySerialNumber(*)"},
                                   {{"Edit_Fac_SerNumber", ""}, {"Edit_F_SerNoRet", "-2"}}});
        // A 2 gives FAIL here, whereas the remote wakeup getter leaves its text empty for the same
        // value. The two rows keep this difference from being evened out by accident.
        row("Get_Ser_Num_En_Enable", {"Button_Get_Ser_Num_En_Enable",
                                      {},
                                      {{"GetSerialNumberEnumerationEnable", 2}},
                                      {"GetSerialNumberEnumerationEnable()"},
                                      {{"Edit_Se_Nu_En_En", "2"}, {"Edit_Se_Nu_En_En_Res", "FAIL"}}});
        // The version getters write their result twice, as a number and as a word: -1 gives FAIL
        // here, and 0 gives OK in the next row.
        row("Get_Firmvare_Version",
            {"Button_Get_Firmvare_Version",
             {},
             {{"GetFirmwareVersion", -1}},
             {"GetFirmwareVersion(*)"},
             {{"Edit_Firmware_Version", ""}, {"Edit_Fi_Ver_Res1", "-1"}, {"Edit_Fi_Ver_Res2", "FAIL"}}});
        row("Get_Hardvare_Version",
            {"Button_Get_Hardvare_Version",
             {},
             {{"GetHardwareVersion", 0}},
             {"GetHardwareVersion(*)"},
             {{"Edit_Hardware_Version", ""}, {"Edit_Ha_Ver_Res1", "0"}, {"Edit_Ha_Ver_Res2", "OK"}}});
        // 257 is 0x101, so this row pins that a result above 255 still counts as connected. The
        // response is 0 and not the raw value.
        row("Get_Connection_Status", {"Button_Get_Con_Status",
                                      {},
                                      {{"GetConnectionStatus", 257}},
                                      {"GetConnectionStatus()"},
                                      {{"Edit_Get_Con_Status", "CON"}, {"Edit_CS_Response", "0"}}});
        // A 0 from the library means no connection here, and the response becomes -66, so 0 in
        // that field is kept for success.
        row("Get_Connection_Status none", {"Button_Get_Con_Status",
                                           {},
                                           {{"GetConnectionStatus", 0}},
                                           {"GetConnectionStatus()"},
                                           {{"Edit_Get_Con_Status", "NO CON"}, {"Edit_CS_Response", "-66"}}});
        row("Get_Device_Count",
            {"Button_Get_Device_Count", {}, {{"GetDevCount", 2}}, {"GetDevCount()"}, {{"Edit_Num_Of_Dev", "2"}}});
        // Only the first four hex digits count: 04D8FF is cut to 04D8, which is 1240. The PID
        // shows that short and lower-case input is accepted: dd is 221.
        row("Set_VID_PID", {"Button_Set_VID_PID",
                            {{"Edit_New_VID", "04D8FF"}, {"Edit_New_PID", "dd"}},
                            {{"SetUsbVidPid", -4}},
                            {"SetUsbVidPid(1240,221)"},
                            {{"Edit_VIDPID_Result1", "-4"}, {"Edit_VIDPID_Result2", "FAIL"}}});
        // A positive result is neither success nor failure for this button: the number 5 is shown
        // and the word stays empty.
        row("Set_VID_PID 5 blanks", {"Button_Set_VID_PID",
                                     {{"Edit_New_VID", "1234"}, {"Edit_New_PID", "1"}},
                                     {{"SetUsbVidPid", 5}},
                                     {"SetUsbVidPid(4660,1)"},
                                     {{"Edit_VIDPID_Result1", "5"}, {"Edit_VIDPID_Result2", ""}}});
        // With nothing typed, the fields hold their starting texts, which are not hex. The press
        // ends with -66 and NoHEX before any library call.
        row("Set_VID_PID untouched",
            {"Button_Set_VID_PID", {}, {}, {}, {{"Edit_VIDPID_Result1", "-66"}, {"Edit_VIDPID_Result2", "NoHEX"}}});
        // The $ prefix marks hex, so $1 is passed on as 1. The capital P of Self-Powered differs
        // from the getter's Self-powered, and the comparison is case-sensitive, so both spellings
        // matter.
        row("Set_Power_Source", {"Button_Set_Power_Source",
                                 {{"Edit_New_PS", "$1"}},
                                 {{"SetUsbPowerSource", 0}},
                                 {"SetUsbPowerSource(1)"},
                                 {{"Edit_PSret", "0"}, {"Edit_NewPs_Result", "Self-Powered"}}});
        // The window turns down a 2 by itself: no call is expected, and the -1 and FAIL do not
        // come from the library.
        row("Set_Power_Source 2", {"Button_Set_Power_Source",
                                   {{"Edit_New_PS", "2"}},
                                   {},
                                   {},
                                   {{"Edit_PSret", "-1"}, {"Edit_NewPs_Result", "FAIL"}}});
        // The library answers 0, and the word follows the value that was typed: 0 gives Disabled,
        // while 1 would give Enabled.
        row("Set_Rem_Wakeup_Enable", {"Button_Set_Rem_Wakeup_Enable",
                                      {{"Edit_New_RWE", "0"}},
                                      {{"SetUsbRemoteWakeupEnable", 0}},
                                      {"SetUsbRemoteWakeupEnable(0)"},
                                      {{"Edit_RWEset", "0"}, {"Edit_RWE_Res", "Disabled"}}});
        // The leading zero is harmless, since 01 converts to 1. A result of 3 empties both
        // columns, unlike Set_VID_PID, which keeps showing the number.
        row("Set_Rem_Wakeup_Enable 3 blanks", {"Button_Set_Rem_Wakeup_Enable",
                                               {{"Edit_New_RWE", "01"}},
                                               {{"SetUsbRemoteWakeupEnable", 3}},
                                               {"SetUsbRemoteWakeupEnable(1)"},
                                               {{"Edit_RWEset", ""}, {"Edit_RWE_Res", ""}}});
        // $64 is 100 in decimal. A positive result counts as FAIL for this button, although the
        // same kind of result leaves the word empty for Set_VID_PID.
        row("Set_Current_Requirement", {"Button_Set_Current_Requirement",
                                        {{"Edit_New_Cur", "$64"}},
                                        {{"SetUsbCurrentRequirement", 1}},
                                        {"SetUsbCurrentRequirement(100)"},
                                        {{"Edit_New_Curr_Res1", "1"}, {"Edit_New_Curr_Res2", "FAIL"}}});
        row("Set_Ser_Num_En_Enable", {"Button_Set_Ser_Num_En_Enable",
                                      {{"Edit_Set_Se_Nu_En_En", "1"}},
                                      {{"SetSerialNumberEnumerationEnable", 0}},
                                      {"SetSerialNumberEnumerationEnable(1)"},
                                      {{"Edit_SNEE_Res1", "0"}, {"Edit_SNEE_Res2", "Enabled"}}});
        // As with remote wakeup, a positive result empties both columns, including the number.
        row("Set_Ser_Num_En_Enable 1 blanks", {"Button_Set_Ser_Num_En_Enable",
                                               {{"Edit_Set_Se_Nu_En_En", "0"}},
                                               {{"SetSerialNumberEnumerationEnable", 1}},
                                               {"SetSerialNumberEnumerationEnable(0)"},
                                               {{"Edit_SNEE_Res1", ""}, {"Edit_SNEE_Res2", ""}}});
    }
    // The start of the button's name alone picks the column check, so a new setter row needs no
    // flag of its own.
    void everyButtonWritesItsRow()
    {
        QFETCH(PressCase, press);
        // The setters' two results stand in the response columns; each getter lays out its own.
        checkPress(press, QByteArray(press.button).startsWith("Button_Set_") ? ResponseColumns::FirstTwoWritten
                                                                             : ResponseColumns::Unchecked);
    }

    // The display drops zero bytes wherever they stand and never shows the last byte of the
    // buffer, which is 51, 53, 21 or 17 bytes long depending on the button.
    void stringDisplayShowsTheNonZeroBytesBeforeTheLast_data()
    {
        QTest::addColumn<QByteArray>("button");
        // A pointer to member lets each row choose which hook of the fake library is set, so one
        // test body serves all four string buttons.
        QTest::addColumn<BufferHook>("hook");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("bytes");
        // QTest takes a plain literal streamed into a row as a QString. That fits this column,
        // while the other text columns need an explicit QByteArray.
        QTest::addColumn<QString>("shown");
        // A streamed value must have exactly the type of its column, so the member pointers are
        // first named as BufferHook.
        const BufferHook manufacturer = &RecordingLibrary::GetUsbStringManufacturerHook;
        const BufferHook descriptor = &RecordingLibrary::GetUsbStringDescriptorHook;
        const BufferHook serial = &RecordingLibrary::GetSerialNumberHook;
        const BufferHook factorySerial = &RecordingLibrary::GetFactorySerialNumberHook;
        // Gives the letters a to z over and over, with no zero among them. Any byte missing from
        // the display was therefore dropped because of its position, not its value.
        const auto letters = [](int count) {
            QByteArray bytes;
            for (int i = 0; i < count; ++i)
                bytes.append(char('a' + i % 26));
            return bytes;
        };

        // The explicit length keeps the embedded zeros; without it the byte array would end after
        // the A. The six bytes show as ABC.
        QTest::newRow("16-bit characters") << QByteArray("Button_Get_Manuf") << manufacturer
                                           << QByteArray("Edit_Manufacturer") << QByteArray("A\0B\0C\0", 6) << "ABC";
        // Two zeros in a row do not end the text: c and d behind them still appear, which gives
        // Abcd.
        QTest::newRow("8-bit text, bytes behind its terminator")
            << QByteArray("Button_Get_Descriptor") << descriptor << QByteArray("Edit_Descriptor")
            << QByteArray("Ab\0\0cd\0", 7) << "Abcd";
        // E9 on its own is not valid UTF-8, so the é shows that each byte is taken as one Latin-1
        // character.
        QTest::newRow("Latin-1 byte") << QByteArray("Button_Get_Descriptor") << descriptor
                                      << QByteArray("Edit_Descriptor") << QByteArray("caf\xE9")
                                      << QString::fromUtf8("café");
        // Filling the whole buffer also proves its size: a smaller one overflows under ASan.
        QTest::newRow("51 bytes, 50 shown")
            << QByteArray("Button_Get_Manuf") << manufacturer << QByteArray("Edit_Manufacturer") << letters(51)
            << QString::fromLatin1(letters(50));
        // The last byte has index 52 and is an a again (52 % 26 is 0). It is dropped, so the text
        // ends with the z at index 51.
        QTest::newRow("53 bytes, 52 shown")
            << QByteArray("Button_Get_Descriptor") << descriptor << QByteArray("Edit_Descriptor") << letters(53)
            << QString::fromLatin1(letters(52));
        // Index 20, the letter u, is dropped and the text ends with t.
        QTest::newRow("21 bytes, 20 shown")
            << QByteArray("Button_Get_Ser_Number") << serial << QByteArray("Edit_SerNumber") << letters(21)
            << QString::fromLatin1(letters(20));
        QTest::newRow("17 bytes, 16 shown")
            << QByteArray("Button_Get_Fac_Ser_Number") << factorySerial << QByteArray("Edit_Fac_SerNumber")
            << letters(17) << QString::fromLatin1(letters(16));
        // The Z is the seventeenth and last byte, so it is not shown, and the sixteen zeros before
        // it add nothing.
        QTest::newRow("16 zero bytes, then one")
            << QByteArray("Button_Get_Fac_Ser_Number") << factorySerial << QByteArray("Edit_Fac_SerNumber")
            << QByteArray(16, '\0').append('Z') << "";
    }
    void stringDisplayShowsTheNonZeroBytesBeforeTheLast()
    {
        QFETCH(QByteArray, button);
        QFETCH(BufferHook, hook);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, bytes);
        FormFixture f;
        // Building the vector from the iterators carries embedded zeros along, which a conversion
        // through a C string would cut off. The hook has to be set before the click that calls it.
        f.library.*hook = writes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        f.click(button.constData());
        // QTEST fetches the expected text from the column named shown by itself, so no QFETCH is
        // needed for it.
        QTEST(f.text(field.constData()), "shown");
    }

    // Pins the intermediate texts as well as the final one: the field is first emptied and then
    // grows by one character per non-zero byte.
    void stringDisplayTakesTheBytesOneByOne()
    {
        FormFixture f;
        // The zeros between the letters must cause no step of their own, and the failing -1 must
        // not keep the text from being shown.
        f.library.GetUsbStringManufacturerHook = writes({'A', 0, 'B', 0, 'C', 0}, -1);
        QStringList shown;
        // textChanged fires only when the text differs. The leading empty entry appears because
        // clearing the field replaces its starting text, Manufacturer.
        QObject::connect(f.field("Edit_Manufacturer"), &QLineEdit::textChanged,
                         [&](const QString& text) { shown << text; });
        // The recorder has to exist before the click, or the changes made by the press would be
        // missed.
        const FieldChangeOrder changes(f.form);
        f.click("Button_Get_Manuf");
        QCOMPARE(shown, (QStringList{"", "A", "AB", "ABC"}));
        // The string is written before the result, and each field is listed once although the
        // first one changed four times.
        QCOMPARE(changes.order(), (QStringList{"Edit_Manufacturer", "Edit_Manuf_Res"}));
    }

    // The hooks look at each buffer as the window hands it over, before anything has been written
    // to it. A library that fills only part of a buffer relies on the rest being zero.
    void stringBuffersStartZeroFilled()
    {
        FormFixture f;
        int checked = 0;
        // Builds a hook for one buffer size. The size is copied because the parameter is gone once
        // the hook runs; the counter is shared by reference and outlives the clicks.
        const auto expectZeros = [&checked](std::size_t size) {
            return [&checked, size](uint8_t* buffer) {
                for (std::size_t i = 0; i < size; ++i)
                    if (buffer[i] != 0)
                        return -100;
                // Reached only if no byte was set; a stray value returns -100 earlier and leaves
                // the count short.
                ++checked;
                return 0;
            };
        };
        // The sizes are those of the string rows above, plus four bytes for each version. A buffer
        // shorter than its size would be read past its end here.
        f.library.GetUsbStringManufacturerHook = expectZeros(51);
        f.library.GetUsbStringDescriptorHook = expectZeros(53);
        f.library.GetSerialNumberHook = expectZeros(21);
        f.library.GetFactorySerialNumberHook = expectZeros(17);
        f.library.GetFirmwareVersionHook = expectZeros(4);
        f.library.GetHardwareVersionHook = expectZeros(4);
        for (const char* button :
             {"Button_Get_Manuf", "Button_Get_Descriptor", "Button_Get_Ser_Number", "Button_Get_Fac_Ser_Number",
              "Button_Get_Firmvare_Version", "Button_Get_Hardvare_Version"})
            f.click(button);
        // One count for each hook, so the test also fails if a button does not call its library
        // function.
        QCOMPARE(checked, 6);
    }

    // Unlike the strings, a version ends at its first zero, and all four bytes can be shown.
    void versionDisplayStopsAtTheFirstZero_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two characters") << QByteArray("12\0\0", 4) << 0 << "12";
        // Four characters fill the buffer and leave no room for a terminator, so the display has
        // to stop at the fourth byte by itself.
        QTest::newRow("four characters") << QByteArray("1.2A") << 0 << "1.2A";
        // The literal is split because \0123 would be read as the octal escape \012 followed by a
        // 3. The joined parts are a zero and then 1, 2 and 3, of which nothing is shown.
        QTest::newRow("zero first") << QByteArray("\0"
                                                  "123",
                                                  4)
                                    << 0 << "";
        // Split for the same reason: \06 would be a single character. The 6 behind the zero must
        // not appear, and the result 1 pins that a positive value reads FAIL.
        QTest::newRow("zero between") << QByteArray("A\0"
                                                    "6",
                                                    3)
                                      << 1 << "A";
        // With no bytes the hook writes nothing, so the empty text comes from the zeros the window
        // put in the buffer.
        QTest::newRow("untouched, failing") << QByteArray() << -1 << "";
    }
    void versionDisplayStopsAtTheFirstZero()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        FormFixture f;
        f.library.GetFirmwareVersionHook = writes(std::vector<uint8_t>(bytes.begin(), bytes.end()), result);
        // Both buttons get the same filler, so each row checks the two version displays against
        // one expectation.
        f.library.GetHardwareVersionHook = f.library.GetFirmwareVersionHook;
        f.click("Button_Get_Firmvare_Version");
        f.click("Button_Get_Hardvare_Version");
        QTEST(f.text("Edit_Firmware_Version"), "shown");
        QTEST(f.text("Edit_Hardware_Version"), "shown");
        QCOMPARE(f.text("Edit_Fi_Ver_Res1"), QString::number(result));
        QCOMPARE(f.text("Edit_Ha_Ver_Res2"), QString(result == 0 ? "OK" : "FAIL"));
    }

    // Without a $ the text is read as decimal, and the A in 1A makes the conversion fail.
    void unconvertibleTextShowsTheErrorBoxAndWritesNothing()
    {
        FormFixture f;
        f.type("Edit_New_PS", "1A");
        // Taken after typing, so that the typed text itself does not count as a change.
        const auto before = allFieldTexts(f.form);
        checkConversionErrorBox([&] { f.click("Button_Set_Power_Source"); }, "1A");
        QCOMPARE(fieldLines(allFieldTexts(f.form)), fieldLines(before));
        // The conversion comes before the library call, so a text that cannot be converted must
        // leave no call behind.
        QVERIFY(f.library.untouched());
    }

    void placesAndPlaceholdersBeforeAnyPress()
    {
        FormFixture f;
        auto* pages = f.control<QTabWidget>("PageControl1");
        // The page is looked up by its widget rather than by a fixed index, so this line does not
        // depend on the tab order.
        QCOMPARE(pages->tabText(pages->indexOf(f.control("TabSheet2"))), QString("USB"));
        QCOMPARE(f.control<QGroupBox>("GroupBox1")->title(), QString("READ / GET"));
        QCOMPARE(f.control<QGroupBox>("GroupBox1")->geometry(), QRect(8, 8, 489, 497));
        QCOMPARE(f.control<QGroupBox>("GroupBox2")->title(), QString("WRITE / SET"));
        QCOMPARE(f.control<QGroupBox>("GroupBox2")->geometry(), QRect(504, 8, 489, 441));
        QCOMPARE(f.control<QLabel>("Label63")->text(),
                 QString::fromUtf8("HINWEIS: Sie müssen die Prozedur 'Get_Connection_Status' "));
        QCOMPARE(f.control<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        // A starting text is not always the field's name without its prefix: Edit_F_SerNoRet
        // starts as FSRet and Edit_New_Cur as New_Curr. The tests that press a button without
        // typing depend on these texts.
        QCOMPARE(f.text("Edit_Manufacturer"), QString("Manufacturer"));
        QCOMPARE(f.text("Edit_Res_VID_PID"), QString("Res_VID_PID"));
        QCOMPARE(f.text("Edit_F_SerNoRet"), QString("FSRet"));
        QCOMPARE(f.text("Edit_Fi_Ver_Res1"), QString("Fir_Ver_Res1"));
        QCOMPARE(f.text("Edit_New_Cur"), QString("New_Curr"));

        // The six input fields are green and editable; all other fields are disabled.
        const QStringList inputs{"Edit_New_VID", "Edit_New_PID", "Edit_New_PS",
                                 "Edit_New_RWE", "Edit_New_Cur", "Edit_Set_Se_Nu_En_En"};
        // findChildren() also searches the group boxes inside the page, so an added or removed
        // field shows up here. With six inputs, 38 of the 44 are display fields.
        QCOMPARE(f.control("TabSheet2")->findChildren<QLineEdit*>().size(), 44);
        checkInputFields(*f.control("TabSheet2"), inputs);
    }

    // The thirteen read buttons come first. Then each setter's button comes before its own inputs,
    // so Set_VID_PID is followed by two fields and the others by one. Disabled fields take no
    // focus and are not listed.
    void focusRunsDownTheReadsThenRowByRowThroughTheSetters()
    {
        FormFixture f;
        const QStringList expected{"Button_Get_VID_PID",
                                   "Button_Get_Power_Source",
                                   "Button_Get_Rem_Wakeup_Enable",
                                   "Button_Get_Current_Requirement",
                                   "Button_Get_Manuf",
                                   "Button_Get_Descriptor",
                                   "Button_Get_Ser_Number",
                                   "Button_Get_Fac_Ser_Number",
                                   "Button_Get_Ser_Num_En_Enable",
                                   "Button_Get_Firmvare_Version",
                                   "Button_Get_Hardvare_Version",
                                   "Button_Get_Con_Status",
                                   "Button_Get_Device_Count",
                                   "Button_Set_VID_PID",
                                   "Edit_New_VID",
                                   "Edit_New_PID",
                                   "Button_Set_Power_Source",
                                   "Edit_New_PS",
                                   "Button_Set_Rem_Wakeup_Enable",
                                   "Edit_New_RWE",
                                   "Button_Set_Current_Requirement",
                                   "Edit_New_Cur",
                                   "Button_Set_Ser_Num_En_Enable",
                                   "Edit_Set_Se_Nu_En_En"};
        checkFocusOrder(*f.control("TabSheet2"), expected);
    }

    void everyButtonWorksOnTheSimulatedChip()
    {
        SimulatedForm s;
        s.click("Button_DLLStart"); // the library holds a connection once started
        s.type("Edit_New_VID", "1234");
        s.type("Edit_New_PID", "5678");
        // VID and PID are typed as hex without a $, unlike the other inputs, where a plain number
        // is decimal.
        s.click("Button_Set_VID_PID");
        QCOMPARE(s.text("Edit_VIDPID_Result1"), QString("0"));
        QCOMPARE(s.text("Edit_VIDPID_Result2"), QString("OK"));
        // Reading the values back shows that the setter reached the simulated chip and did not
        // just report 0.
        s.click("Button_Get_VID_PID");
        QCOMPARE(s.text("Edit_VID"), QString("1234"));
        QCOMPARE(s.text("Edit_PID"), QString("5678"));
        QCOMPARE(s.text("Edit_Res_VID_PID"), QString("0"));

        const FieldTexts typed{
            {"Edit_New_PS", "1"}, {"Edit_New_RWE", "1"}, {"Edit_New_Cur", "250"}, {"Edit_Set_Se_Nu_En_En", "1"}};
        for (const auto& [name, text] : typed)
            s.type(name, text);
        // The setters stand before the getters because the getters are expected to show the new
        // values, such as 250 for the current requirement.
        for (const char* button :
             {"Button_Set_Power_Source", "Button_Set_Rem_Wakeup_Enable", "Button_Set_Current_Requirement",
              "Button_Set_Ser_Num_En_Enable", "Button_Get_Power_Source", "Button_Get_Rem_Wakeup_Enable",
              "Button_Get_Current_Requirement", "Button_Get_Manuf", "Button_Get_Descriptor", "Button_Get_Ser_Number",
              "Button_Get_Fac_Ser_Number", "Button_Get_Ser_Num_En_Enable", "Button_Get_Firmvare_Version",
              "Button_Get_Hardvare_Version", "Button_Get_Con_Status", "Button_Get_Device_Count"})
            s.click(button);

        // These are checked only after the last press, so they also show that no later button
        // overwrote the fields of an earlier one.
        const FieldTexts shown{{"Edit_NewPs_Result", "Self-Powered"},
                               {"Edit_RWE_Res", "Enabled"},
                               {"Edit_New_Curr_Res2", "mA"},
                               {"Edit_SNEE_Res2", "Enabled"},
                               {"Edit_PS_Status", "Self-powered"},
                               {"Edit_RWEret", "Enabled"},
                               {"Edit_Cur_Req", "250"},
                               {"Edit_Manufacturer", "Microchip Technology Inc."},
                               {"Edit_Descriptor", "MCP2221 USB-I2C/UART Combo"},
                               {"Edit_SerNumber", "0001234567"},
                               {"Edit_Fac_SerNumber", "FS-2221-00012345"},
                               {"Edit_Se_Nu_En_En_Res", "Enabled"},
                               {"Edit_Firmware_Version", "1.2"},
                               {"Edit_Fi_Ver_Res2", "OK"},
                               {"Edit_Hardware_Version", "A.6"},
                               {"Edit_Ha_Ver_Res2", "OK"},
                               {"Edit_Get_Con_Status", "CON"},
                               {"Edit_Num_Of_Dev", "1"}};
        for (const auto& [name, text] : shown)
            QCOMPARE(s.text(name), text);
    }
};

BRIDGE_TEST_MAIN(UsbPageTest)
#include "UsbPageTest.moc"
