// Form1 and the "Simulated MCP2221" panel during a library call held until the test lets it
// return: both windows answer every expose while the call lasts, and the panel's own refresh
// timer goes on showing the bench meanwhile.

#include "chippanel/SimulatedChipPanel.h"
#include "simulator/ChipBench.h"
#include "support/BusyCursorSignal.h"
#include "support/SlowCall.h"
#include "support/TestClasses.h"

#include <QExposeEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Counts the expose events that reach a window while the call is in flight.
class ExposeCounter : public QObject
{
public:
    ExposeCounter(QWindow& window, const std::atomic<bool>& inCall) : inCall_(inCall)
    {
        window.installEventFilter(this);
    }
    std::atomic<int> duringCall{0};

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && inCall_)
            ++duringCall;
        return false;
    }

private:
    const std::atomic<bool>& inCall_;
};

// Form1 over the bench's chip, through a recording library whose GetUsbVid waits for the gate.
struct BenchWithSlowCall
{
    ChipBench bench;
    RecordingLibrary library{bench.library()};
    DeviceWrapper wrapper{library};
    TForm1 form{wrapper};
    SimulatedChipPanel panel{bench};
    CallGate gate;
    std::atomic<bool> inCall{false};

    BenchWithSlowCall()
    {
        form.buildPages(); // its controls are found by name
        library.onCall = [this](const std::string& line) {
            if (line.rfind("GetUsbVid(", 0) != 0)
                return;
            inCall = true;
            gate.pass(std::nullopt);
            inCall = false;
        };
    }
    ~BenchWithSlowCall() { gate.open(); }
};

} // namespace

class SlowCallPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void bothWindowsAnswerEveryExposeDuringTheCall()
    {
        BenchWithSlowCall b;
        b.form.show();
        b.panel.placeBeside(b.form.frameGeometry());
        b.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.form));
        QVERIFY(QTest::qWaitForWindowExposed(&b.panel));
        b.form.findChild<QPushButton*>("Button_DLLStart")->click();

        QWindow* const windows[] = {b.form.windowHandle(), b.panel.windowHandle()};
        ExposeCounter formExposes(*windows[0], b.inCall);
        ExposeCounter panelExposes(*windows[1], b.inCall);
        ExposeCounter* const counters[] = {&formExposes, &panelExposes};
        std::atomic<int> panelRefreshesDuringCall{0};
        for (QTimer* timer : b.panel.findChildren<QTimer*>())
            connect(timer, &QTimer::timeout, this, [&] { panelRefreshesDuringCall += b.inCall; });

        constexpr int kExposes = 10;
        int missed = 0;
        std::thread driver;
        const BusyCursorSignal busyCursor;
        connect(&busyCursor, &BusyCursorSignal::shown, this, [&] {
            std::vector<QExposeEvent*> uncover;
            for (int i = 0; i < 2 * kExposes; ++i)
                uncover.push_back(new QExposeEvent(QRegion(0, 0, 100, 100)));
            driver = std::thread([&, uncover] {
                for (int i = 0; i < 2 * kExposes; ++i) {
                    const int which = i % 2;
                    const int before = counters[which]->duringCall;
                    QCoreApplication::postEvent(windows[which], uncover[i]);
                    const auto until = std::chrono::steady_clock::now() + 3s;
                    while (counters[which]->duringCall == before && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(1ms);
                    missed += counters[which]->duringCall == before;
                    std::this_thread::sleep_for(20ms); // the panel's timer comes due meanwhile
                }
                b.gate.open();
            });
        });

        b.form.findChild<QPushButton*>("Button_Get_VID_PID")->click();
        driver.join();

        QCOMPARE(missed, 0);
        QVERIFY(formExposes.duringCall >= kExposes);
        QVERIFY(panelExposes.duringCall >= kExposes);
        QVERIFY2(panelRefreshesDuringCall > 0, "the panel was not refreshed during the call");
        QCOMPARE(b.form.findChild<QLineEdit*>("Edit_Res_VID_PID")->text(), QString("0")); // the call went through
    }
};

BRIDGE_TEST_MAIN(SlowCallPanelTest)
#include "SlowCallPanelTest.moc"
