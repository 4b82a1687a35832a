// The busy cursor during a slow library call. The window's thread is blocked while the call runs,
// so the checks are made at the moment the cursor goes up, on the window's thread, while the
// chip is still inside the call; and again once the click has returned.

#include "support/BusyCursorSignal.h"
#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/LibraryThread.h"

#include <QCursor>
#include <QGuiApplication>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The simulated chip, with a DAC read that takes 300 ms and a VID read that takes 150 ms and
// then throws; it notes whether a call is running and the threads that called it.
struct SlowChip : SimulatedChip
{
    std::atomic<bool> inCall{false};
    std::set<std::thread::id> callers;

    int32_t GetDacValue() override
    {
        const InCall call(*this);
        std::this_thread::sleep_for(300ms);
        return SimulatedChip::GetDacValue();
    }
    int32_t GetUsbVid() override
    {
        const InCall call(*this);
        std::this_thread::sleep_for(150ms);
        throw std::runtime_error("the cable came loose");
    }
    int32_t GetDacVoltageReference() override
    {
        const InCall call(*this);
        return SimulatedChip::GetDacVoltageReference();
    }

    struct InCall
    {
        SlowChip& chip;
        explicit InCall(SlowChip& c) : chip(c)
        {
            chip.callers.insert(std::this_thread::get_id());
            chip.inCall = true;
        }
        ~InCall() { chip.inCall = false; }
    };
};

// What the window showed when the busy cursor went up.
struct BusySeen
{
    int times = 0;
    Clock::duration after{};
    bool callRunning = false;
    bool waitCursor = false;
};

} // namespace

class BusyCursorTest : public QObject
{
    Q_OBJECT

    // Clicks `button` and notes each moment the busy cursor goes up.
    BusySeen clickWatchingTheCursor(BasicFormFixture<SlowChip>& f, const char* button)
    {
        BusySeen seen;
        const BusyCursorSignal busyCursor;
        const Clock::time_point start = Clock::now();
        connect(&busyCursor, &BusyCursorSignal::shown, this, [&] {
            ++seen.times;
            seen.after = Clock::now() - start;
            seen.callRunning = f.library.inCall;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
        });
        f.click(button);
        return seen;
    }

private slots:
    void aSlowCallShowsTheBusyCursorUntilItReturns()
    {
        BasicFormFixture<SlowChip> f;
        const BusySeen seen = clickWatchingTheCursor(f, "Button_Get_Dac_Value");
        QCOMPARE(seen.times, 1);
        QVERIFY(seen.after >= LibraryThread::kBusyAfter);
        QVERIFY2(seen.callRunning, "the cursor went up only after the call had returned");
        QVERIFY(seen.waitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(f.text("Edit_GDAC_Value"), QString("0"));
        QCOMPARE(f.text("Edit_GDAC_Res2"), QString("OK"));
    }

    void aFastCallLeavesTheCursorAlone()
    {
        BasicFormFixture<SlowChip> f;
        for (int i = 0; i < 20; ++i)
            QCOMPARE(clickWatchingTheCursor(f, "Button_Get_DAC_Vref").times, 0);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(f.text("Edit_GDAC_Vref"), QString("Vdd (default)"));
    }

    void aSlowCallThatThrowsTakesTheCursorDownAndShowsTheErrorBox()
    {
        BasicFormFixture<SlowChip> f;
        BusySeen seen;
        const ErrorBoxSeen box = closingErrorBox([&] { seen = clickWatchingTheCursor(f, "Button_Get_VID_PID"); });
        QCOMPARE(seen.times, 1);
        QVERIFY(seen.waitCursor);
        QVERIFY(box.shown);
        QCOMPARE(box.text, QString("the cable came loose."));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void everyCallComesFromTheOneLibraryThread()
    {
        BasicFormFixture<SlowChip> f;
        f.click("Button_Get_DAC_Vref");
        f.click("Button_Get_Dac_Value");
        f.click("Button_Get_DAC_Vref");
        QCOMPARE(f.library.callers.size(), std::size_t{1});
        QVERIFY(*f.library.callers.begin() != std::this_thread::get_id());
    }
};

BRIDGE_TEST_MAIN(BusyCursorTest)
#include "BusyCursorTest.moc"
