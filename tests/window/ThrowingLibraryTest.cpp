// A library call that throws something other than a ConversionError: whatever it is, the error
// box shows it as it shows a ConversionError, no field of the window changes, and the window
// goes on working.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/StringGrid.h"

#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>

namespace {

// The button and the library function its press calls, which is made to throw.
struct ThrowingCall
{
    const char* button;
    const char* function;
};

const ThrowingCall kCalls[] = {
    {"Button_DLLStart", "DllInit("},
    {"Button_Get_Manuf", "GetUsbStringManufacturer("},
    {"Button_Get_GP_Pin_Configuration", "GetGpPinConfiguration("},
    {"Button_Get_ADC_Data", "GetAdcData("},
    {"Button_Write_I2C_Data", "WriteI2cData("},
};

// Makes the library call `c.function` run `thrower` before it answers.
void arm(RecordingLibrary& library, const ThrowingCall& c, std::function<void()> thrower)
{
    library.onCall = [function = std::string(c.function), thrower](const std::string& line) {
        if (line.rfind(function, 0) == 0)
            thrower();
    };
}

struct ThrowKind
{
    const char* name;
    std::function<void()> thrower;
    QString message; // what the error box says
};

// A library's exception that carries no message: its what() is null.
struct NullWhat : std::exception
{
    const char* what() const noexcept override { return nullptr; }
};

const ThrowKind kKinds[] = {
    {"runtime_error", [] { throw std::runtime_error("device went away"); }, "device went away."},
    {"bad_alloc", [] { throw std::bad_alloc(); }, QString::fromStdString(std::bad_alloc().what()) + "."},
    {"not a std::exception", [] { throw 42; }, unknownErrorMessage() + "."},
    {"null what()", [] { throw NullWhat(); }, unknownErrorMessage() + "."},
    // Latin-1 (or Windows-1252) bytes, no UTF-8: read in the local code page or as Latin-1.
    {"not UTF-8", [] { throw std::runtime_error("Ger\xE4t nicht gefunden"); },
     QString::fromUtf8("Ger\xC3\xA4t nicht gefunden.")},
};

} // namespace

class ThrowingLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void errorBoxShowsWhatTheLibraryThrew_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("kind");
        for (int call = 0; call < int(std::size(kCalls)); ++call)
            for (int kind = 0; kind < int(std::size(kKinds)); ++kind)
                QTest::addRow("%s %s", kCalls[call].button, kKinds[kind].name) << call << kind;
    }
    void errorBoxShowsWhatTheLibraryThrew()
    {
        QFETCH(int, call);
        QFETCH(int, kind);
        const ThrowingCall& c = kCalls[call];
        FormFixture f;
        f.type("Edit_GPIO_WTG", "0");
        for (const char* name : {"Edit_Wi2c_Addr", "Edit_Transm_Length", "Edit_Tr_Bus_Speed"})
            f.type(name, "1");
        f.control<StringGrid>("StringGrid_Sen_i2c_Data")->setCellText(1, 1, "1");
        arm(f.library, c, kKinds[kind].thrower);
        const auto before = allFieldTexts(f.form);

        const ErrorBoxSeen seen = closingErrorBox([&] { f.click(c.button); });

        QVERIFY(seen.shown);
        QVERIFY(seen.critical);
        QVERIFY(seen.onlyOk);
        QCOMPARE(seen.title, QGuiApplication::applicationDisplayName());
        QCOMPARE(seen.text, kKinds[kind].message);
        QCOMPARE(fieldLines(allFieldTexts(f.form)), fieldLines(before));

        // The window goes on: the same button, with a library that answers, writes its row.
        arm(f.library, c, [] {});
        const ErrorBoxSeen again = closingErrorBox([&] { f.click(c.button); });
        QVERIFY(!again.shown);
        QVERIFY(fieldLines(allFieldTexts(f.form)) != fieldLines(before));
    }

    void aThrowingReadLeavesTheGridAsAConversionErrorDoes()
    {
        FormFixture f;
        f.library.ReadI2cDataHook = [](int32_t, uint8_t*, int32_t, int32_t) -> int32_t {
            throw std::runtime_error("bus stuck");
        };
        f.type("Edit_Ri2c_Addr", "$50");
        f.type("Edit_Receive_Length", "3");
        f.type("Edit_Rec_Bus_Speed", "100000");
        const ErrorBoxSeen seen = closingErrorBox([&] { f.click("Button_Read_I2C_Data"); });
        QCOMPARE(seen.text, QString("bus stuck."));
        auto* grid = f.control<StringGrid>("StringGrid_Rec_i2c_Data");
        QCOMPARE(grid->gridRowCount(), 4);
        for (int r = 1; r <= 3; ++r)
            QVERIFY(grid->cellText(0, r).isEmpty() && grid->cellText(1, r).isEmpty());
        QCOMPARE(f.text("Edit_i2C_Re_Res1"), QString("i2C_Re_Res1"));
    }
};

BRIDGE_TEST_MAIN(ThrowingLibraryTest)
#include "ThrowingLibraryTest.moc"
