// The window during a slow library call, held until the test lets it return. While it lasts, a
// driver thread does what the system would: it uncovers the window (an expose) again and again
// and plugs a device in. Every expose is answered, the window is drawn (also after a resize) and
// the device change counted during the call. (The user's input during a call goes through the
// window system: tests/x11/HeldInputTest.)

#include "support/SlowCall.h"
#include "support/BusyCursorSignal.h"
#include "support/TestClasses.h"

#ifdef Q_OS_LINUX
#include "window/DeviceChangeMonitor.h"

#include <fcntl.h>
#include <unistd.h>
#endif

#include <QExposeEvent>
#include <QWindow>

#include <atomic>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Counts the events of `types` that reach `object` while the slow call is in flight, and all.
class EventCounter : public QObject
{
public:
    EventCounter(QObject& object, std::initializer_list<QEvent::Type> types, const std::atomic<bool>& inCall)
        : types_(types), inCall_(inCall)
    {
        object.installEventFilter(this);
    }
    std::atomic<int> duringCall{0};
    int all = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        for (const QEvent::Type type : types_)
            if (event->type() == type) {
                ++all;
                if (inCall_)
                    ++duringCall;
            }
        return false;
    }

private:
    std::vector<QEvent::Type> types_;
    const std::atomic<bool>& inCall_;
};

// Waits up to a generous bound for `done`; false if it did not come.
bool waitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

class SlowCallTest : public QObject
{
    Q_OBJECT

private slots:
    void duringASlowCallTheWindowIsDrawnAndDeviceChangesCounted()
    {
        SlowCallForm f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QWindow* const window = f.form.windowHandle();
        const EventCounter exposes(*window, {QEvent::Expose}, f.inCall);
        const EventCounter paints(f.form, {QEvent::Paint}, f.inCall);
        const EventCounter resizes(f.form, {QEvent::Resize}, f.inCall);

        std::atomic<int> deviceChangesDuringCall{0};
#ifdef Q_OS_LINUX
        int ends[2];
        QVERIFY(::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0);
        struct PipeSource final : DeviceEventSource
        {
            int readEnd;
            explicit PipeSource(int end) : readEnd(end) {}
            ~PipeSource() override { ::close(readEnd); }
            int descriptor() const override { return readEnd; }
            std::optional<uintptr_t> nextEvent() override
            {
                char event = 0;
                if (::read(readEnd, &event, 1) != 1)
                    return std::nullopt;
                return mcp2221::kDevicesChanged;
            }
        };
        DeviceChangeMonitor monitor(std::make_unique<PipeSource>(ends[0]));
        connect(&monitor, &DeviceChangeMonitor::deviceChanged, &f.form, &TForm1::FormDeviceChange);
        connect(&monitor, &DeviceChangeMonitor::deviceChanged, this, [&] { deviceChangesDuringCall += f.inCall; });
#endif

        // The driver: each expose waits for its answer; then the call may return.
        QStringList missed;
        std::thread driver;
        const BusyCursorSignal busyCursor;
        connect(&busyCursor, &BusyCursorSignal::shown, this, [&] {
            f.form.resize(f.form.width() - 40, f.form.height() - 30);
            std::vector<QExposeEvent*> uncover;
            for (int i = 0; i < 4; ++i)
                uncover.push_back(new QExposeEvent(QRegion(0, 0, 200, 100)));
            driver = std::thread([&, uncover] {
                int posted = 0;
                const auto expose = [&] {
                    QCoreApplication::postEvent(window, uncover[posted]);
                    ++posted;
                    if (!waitFor([&] { return exposes.duringCall >= posted; }))
                        missed << QString("expose %1").arg(posted);
                };
                expose();
                expose();
                expose();
#ifdef Q_OS_LINUX
                if (::write(ends[1], "a", 1) != 1 || !waitFor([&] { return deviceChangesDuringCall >= 1; }))
                    missed << "device change";
#endif
                expose();
                f.gate.open();
            });
        });

        f.click(SlowCallForm::kSlowButton);
        driver.join();

        QCOMPARE(missed, QStringList());
        QVERIFY(exposes.duringCall >= 4); // and those of the resize
        QVERIFY2(paints.duringCall > 0, "the window was not drawn during the call");
        QVERIFY2(resizes.duringCall > 0, "the resize did not reach the window during the call");
#ifdef Q_OS_LINUX
        QCOMPARE(deviceChangesDuringCall.load(), 1);
        QCOMPARE(f.text("Edit1"), QString("1"));
        ::close(ends[1]);
#endif
    }
};

BRIDGE_TEST_MAIN(SlowCallTest)
#include "SlowCallTest.moc"
