// One library call at a time. A press that comes while a slow call is in flight, whatever brings
// it (a slot on a signal sent during the call, a timer in a nested event loop, a posted event),
// is refused with the error box, and the call in flight ends as if nothing had happened; so is a
// call from any thread but the window's. A slot that throws during the call takes the busy
// cursor down and leaves the window working.

#include "support/BusyCursorSignal.h"
#include "support/SlowCall.h"
#include "support/TestClasses.h"
#include "window/LibraryThread.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString kStillRunning = "A library call is still running; this one was not made.";

// What presses a second button while the slow call is in flight, on the window's thread.
using Interloper = std::function<void(SlowCallForm& f, const std::function<void()>& press)>;

} // namespace

Q_DECLARE_METATYPE(Interloper)

class OneCallTest : public QObject
{
    Q_OBJECT

private slots:
    void aPressDuringACallIsRefusedAndTheCallGoesOn_data()
    {
        QTest::addColumn<Interloper>("interloper");
        QTest::addRow("a slot on a signal sent during the call")
            << Interloper([](SlowCallForm&, auto& press) { press(); });
        // A timer that comes due while the slot runs an event loop of its own, as a modal box
        // does.
        QTest::addRow("a timer in a nested event loop") << Interloper([](SlowCallForm& f, auto& press) {
            QEventLoop loop;
            QTimer::singleShot(10ms, &f.form, [&] {
                press();
                loop.quit();
            });
            QTimer::singleShot(10s, &loop, &QEventLoop::quit); // should the timer never come
            loop.exec();
        });
        QTest::addRow("a posted event") << Interloper(
            [](SlowCallForm& f, auto& press) { QMetaObject::invokeMethod(&f.form, press, Qt::QueuedConnection); });
    }
    void aPressDuringACallIsRefusedAndTheCallGoesOn()
    {
        QFETCH(Interloper, interloper);
        const auto expected = fieldsAfterAPlainClick(SlowCallForm::kSlowButton);
        SlowCallForm f(300ms);
        const BusyCursorSignal busyCursor;
        int presses = 0;
        const std::function<void()> press = [&] {
            ++presses;
            f.click("Button_Get_Power_Source");
        };
        connect(&busyCursor, &BusyCursorSignal::shown, &f.form, [&] { interloper(f, press); });

        const ErrorBoxSeen seen = closingErrorBox([&] { f.click(SlowCallForm::kSlowButton); });

        QCOMPARE(presses, 1);
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, kStillRunning);
        QCOMPARE(f.library.calls, (std::vector<std::string>{"GetUsbVid()", "GetUsbPid()"}));
        QCOMPARE(fieldLines(allFieldTexts(f.form)), fieldLines(expected));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // The refused press can be made once the call has returned.
        disconnect(&busyCursor, nullptr, &f.form, nullptr);
        f.click("Button_Get_Power_Source");
        QCOMPARE(f.library.calls.back(), std::string("GetUsbPowerSource()"));
    }

    void aCallFromAnotherThreadIsRefused()
    {
        SlowCallForm f;
        bool made = false;
        std::string refusal;
        std::thread other([&] {
            try {
                callLibrary([&] { made = true; });
            } catch (const LibraryCallRefused& error) {
                refusal = error.what();
            }
        });
        other.join();
        QVERIFY(!made);
        QCOMPARE(QString::fromStdString(refusal),
                 QString("Library calls are made from the window's thread only; this one was not made"));

        // Nor may a call make another from the library thread.
        std::string nested;
        callLibrary([&] {
            try {
                callLibrary([&] { made = true; });
            } catch (const LibraryCallRefused& error) {
                nested = error.what();
            }
        });
        QVERIFY(!made);
        QCOMPARE(nested, refusal);
    }

    void aSlotThatThrowsDuringTheCallTakesTheCursorDown()
    {
        SlowCallForm f(200ms);
        const BusyCursorSignal busyCursor;
        connect(&busyCursor, &BusyCursorSignal::shown, &f.form, [] { throw std::runtime_error("the slot failed"); });

        const ErrorBoxSeen seen = closingErrorBox([&] { f.click(SlowCallForm::kSlowButton); });

        QCOMPARE(seen.text, QString("the slot failed."));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!f.inCall); // the call had returned before the click gave up
        QCOMPARE(f.slowCalls.load(), 1);

        disconnect(&busyCursor, nullptr, &f.form, nullptr);
        const ErrorBoxSeen again = closingErrorBox([&] { f.click(SlowCallForm::kSlowButton); });
        QVERIFY(!again.shown);
        QCOMPARE(fieldLines(allFieldTexts(f.form)), fieldLines(fieldsAfterAPlainClick(SlowCallForm::kSlowButton)));
    }
};

BRIDGE_TEST_MAIN(OneCallTest)
#include "OneCallTest.moc"
