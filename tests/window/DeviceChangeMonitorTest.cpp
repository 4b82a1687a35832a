// The device-change monitor (Linux): the codes it gives, and a burst of 100 000 events through
// it into the window, which goes on answering a timer between small batches and counts every
// event. The events come through a pipe, one byte each, in place of udev's socket.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#ifdef Q_OS_LINUX

#include "window/DeviceChangeMonitor.h"

#include <QEventLoop>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char kAdded = 'a';
constexpr char kChanged = 'c';

// One byte per event: kAdded for a device added, anything else for another device event.
class PipeEventSource final : public DeviceEventSource
{
public:
    explicit PipeEventSource(int readEnd) : readEnd_(readEnd) {}
    ~PipeEventSource() override { ::close(readEnd_); }
    PipeEventSource(const PipeEventSource&) = delete;
    PipeEventSource& operator=(const PipeEventSource&) = delete;

    int descriptor() const override { return readEnd_; }
    std::optional<uintptr_t> nextEvent() override
    {
        char event = 0;
        if (::read(readEnd_, &event, 1) != 1)
            return std::nullopt;
        return event == kAdded ? mcp2221::kDevicesChanged : DeviceChangeMonitor::kOtherDeviceEvent;
    }

private:
    int readEnd_;
};

} // namespace

class DeviceChangeMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void addedAndRemovedDevicesChangeTheDeviceList()
    {
        QCOMPARE(DeviceChangeMonitor::eventCode("add"), uintptr_t(7));
        QCOMPARE(DeviceChangeMonitor::eventCode("remove"), uintptr_t(7));
        for (const char* other : {"change", "bind", "unbind", "move", "online", "", static_cast<const char*>(nullptr)})
            QCOMPARE(DeviceChangeMonitor::eventCode(other), DeviceChangeMonitor::kOtherDeviceEvent);
    }

    void aBurstOfEventsLeavesTheWindowAnsweringAndIsCountedWhole()
    {
        int ends[2];
        QVERIFY(::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0);
        FormFixture f;
        DeviceChangeMonitor monitor(std::make_unique<PipeEventSource>(ends[0]));
        QObject::connect(&monitor, &DeviceChangeMonitor::deviceChanged, &f.form, &TForm1::FormDeviceChange);

        // Every third event is another kind of device event; the rest add a device.
        constexpr int kEvents = 100000;
        int received = 0, added = 0;
        QObject::connect(&monitor, &DeviceChangeMonitor::deviceChanged, [&](uintptr_t code) {
            ++received;
            added += code == mcp2221::kDevicesChanged;
        });

        // A timer that fires on every pass of the event loop notes the most events that came in
        // between two of its turns, and the longest wait.
        int sinceTick = 0, mostBetweenTicks = 0;
        qint64 longestWait = 0; // in microseconds
        QElapsedTimer sinceLastTick;
        QObject::connect(&monitor, &DeviceChangeMonitor::deviceChanged, [&] { ++sinceTick; });
        QTimer tick;
        tick.setInterval(0);
        QEventLoop loop;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            mostBetweenTicks = std::max(mostBetweenTicks, sinceTick);
            sinceTick = 0;
            longestWait = std::max(longestWait, sinceLastTick.nsecsElapsed() / 1000);
            sinceLastTick.restart();
            if (received == kEvents)
                loop.quit();
        });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);

        std::thread writer([writeEnd = ends[1]] {
            std::string burst;
            for (int i = 0; i < kEvents; ++i)
                burst += i % 3 == 2 ? kChanged : kAdded;
            const char* next = burst.data();
            std::size_t left = burst.size();
            while (left > 0) {
                const ssize_t written = ::write(writeEnd, next, left);
                if (written > 0) {
                    next += written;
                    left -= std::size_t(written);
                } else {
                    std::this_thread::yield(); // the pipe is full until the window reads
                }
            }
            ::close(writeEnd);
        });
        sinceLastTick.start();
        tick.start();
        giveUp.start(60000);
        loop.exec();
        writer.join();

        QCOMPARE(received, kEvents);
        const int expectedAdded = kEvents - kEvents / 3;
        QCOMPARE(added, expectedAdded);
        // 1 to 9 and round again: the 100 000th event, which adds a device, counts 1 and shows it.
        QCOMPARE(f.form.usbMessageCounter(), 1);
        QCOMPARE(f.text("Edit1"), QString("1"));
        QVERIFY2(mostBetweenTicks <= DeviceChangeMonitor::kBatchSize, qPrintable(QString::number(mostBetweenTicks)));
        qInfo("at most %d events between two turns of the timer; its longest wait %lld µs", mostBetweenTicks,
              longestWait);
    }
};

#else

// No udev elsewhere: Windows sends its device-change message to the window itself.
class DeviceChangeMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyOnLinux() { QSKIP("the device-change monitor is Linux's"); }
};

#endif

BRIDGE_TEST_MAIN(DeviceChangeMonitorTest)
#include "DeviceChangeMonitorTest.moc"
