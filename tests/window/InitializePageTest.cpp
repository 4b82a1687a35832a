// The main window as a whole and its Initialize page.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

// Checks what the window holds before anyone uses it, what the DLL start button writes, and how
// device events drive a counter that runs from 1 to 9. The counter tests call FormDeviceChange
// directly, so they need no device. The start button's cases are rows of PressCase data, each
// played through by checkPress. The error box test does without the form and uses a bare parent
// widget.
class InitializePageTest : public QObject
{
    Q_OBJECT

private slots:
    void windowHasItsEightPagesWithInitializeFirst()
    {
        FormFixture f;
        QCOMPARE(f.form.windowTitle(), QString("Form1"));
        QCOMPARE(f.form.objectName(), QString("Form1"));
        auto* pages = f.control<QTabWidget>("PageControl1");
        QCOMPARE(pages->geometry(), QRect(8, 8, 1073, 537));
        // The numbers in the names skip 3, so they don't follow the page index: index 2 is
        // TabSheet4.
        const QStringList names{"TabSheet1", "TabSheet2", "TabSheet4", "TabSheet5",
                                "TabSheet6", "TabSheet7", "TabSheet8", "TabSheet9"};
        const QStringList captions{"Initialize",   "USB",           "Interrupt pin and GP Clock",
                                   "GPIO Config.", "DAC and ADC",   "Initial Pin Val.",
                                   "Device Oper.", "I2C Operations"};
        // Must come before the loop: a wrong count ends the test here, and names[i] and
        // captions[i] stay within their eight entries.
        QCOMPARE(pages->count(), 8);
        for (int i = 0; i < pages->count(); ++i) {
            QCOMPARE(pages->widget(i)->objectName(), names[i]);
            QCOMPARE(pages->tabText(i), captions[i]);
        }
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(f.form.font().family(), QString("MS Sans Serif"));
        QVERIFY(f.form.font().bold());
    }

    void placeholdersBeforeAnyPress()
    {
        FormFixture f;
        QCOMPARE(f.text("EditDLLStartNum"), QString("DLLStartNum"));
        QCOMPARE(f.text("EditDLLStartStatus"), QString("DLLStartStatus"));
        QCOMPARE(f.text("Edit1"), QString("0"));
        // Both fields only show output, so the user can't type in them.
        QVERIFY(!f.field("EditDLLStartNum")->isEnabled());
        QVERIFY(!f.field("Edit1")->isEnabled());
        QCOMPARE(f.control<QGroupBox>("GroupBox3")->title(), QString("DLL Initialisation"));
        QCOMPARE(f.control<QGroupBox>("GroupBox18")->title(), QString("Erweiterte USB-Prozeduren"));
        QCOMPARE(f.control<QLabel>("Label66")->text(), QString("Number of USB Messages:"));
        QVERIFY(f.library.untouched()); // building the window sends nothing to the chip
    }

    // Qt Test calls the function with the _data ending first, then runs the test of the same name
    // once for each row.
    void dllStartShowsStatusWordThenNumber_data()
    {
        QTest::addColumn<PressCase>("press");
        // The status word goes to EditDLLStartNum, the number to EditDLLStartStatus.
        const auto row = [](const char* name, int32_t result, const char* status, const char* number) {
            QTest::newRow(name) << PressCase{"Button_DLLStart",
                                             {},
                                             {{"DllInit", result}},
                                             {"DllInit()"},
                                             {{"EditDLLStartNum", status}, {"EditDLLStartStatus", number}}};
        };
        row("ready", 0, "OK", "0");
        // Only 0 counts as success here; a positive result is a FAIL as much as a negative one.
        row("positive", 5, "FAIL", "5");
        row("negative", -1, "FAIL", "-1");
    }
    void dllStartShowsStatusWordThenNumber()
    {
        QFETCH(PressCase, press);
        checkPress(press, ResponseColumns::Unchecked);
    }

    void counterRunsOneToNineAndShowsOnDeviceListChanges()
    {
        FormFixture f;
        for (int i = 1; i <= 9; ++i) {
            f.form.FormDeviceChange(7);
            QCOMPARE(f.text("Edit1"), QString::number(i));
        }
        // The tenth event: after 9 the counter goes back to 1, not to 0.
        f.form.FormDeviceChange(7);
        QCOMPARE(f.text("Edit1"), QString("1"));
        QCOMPARE(f.form.usbMessageCounter(), 1);
    }

    void otherEventCodesCountWithoutShowing()
    {
        FormFixture f;
        // The counter goes to 1 unseen, which is why the next event, with code 7, shows 2.
        f.form.FormDeviceChange(0x8000);
        QCOMPARE(f.text("Edit1"), QString("0"));
        f.form.FormDeviceChange(7);
        QCOMPARE(f.text("Edit1"), QString("2"));
        for (int i = 0; i < 8; ++i)
            f.form.FormDeviceChange(0x18);
        QCOMPARE(f.form.usbMessageCounter(), 1); // 2 + 8 = 10 wraps to 1, never 0 or 10
        // The field keeps the last number shown by a code 7 event while the counter itself has
        // moved on to 1.
        QCOMPARE(f.text("Edit1"), QString("2"));
    }

    void errorBoxShowsTheMessageWithAFullStop()
    {
        QWidget parent;
        // The parser's error must be caught within runBehindErrorBox and become a box that quotes
        // the text "1A".
        checkConversionErrorBox([&] { runBehindErrorBox(&parent, [] { ParseIntText("1A"); }); }, "1A");
    }
};

BRIDGE_TEST_MAIN(InitializePageTest)
#include "InitializePageTest.moc"
