// TForm1 on Qt's real "windows" platform (needs a display: under Wine, an X server such as Xvfb):
// window messages sent to its native window, the system's error box, messages answered during a
// slow library call. Run by
// scripts/wine-tests.sh; on Windows it runs as it is.

#include "TopLevelWindows.h"
#include "support/BusyCursorSignal.h"
#include "support/SlowCall.h"
#include "support/WindowTestSupport.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Closes the next system message box of this process with its OK button, from another thread
// (the box runs its own modal loop on the window's thread), and keeps what it said.
class MessageBoxCloser
{
public:
    MessageBoxCloser() : thread_([this] { run(); }) {}
    ~MessageBoxCloser()
    {
        stop_ = true;
        thread_.join();
    }
    bool seen() const { return seen_; }
    QString title() const { return title_; }
    QString text() const { return text_; }
    bool hasError() const { return error_; }

private:
    // The error icon: a static control of the box showing the system's error icon.
    static BOOL CALLBACK findErrorIcon(HWND child, LPARAM self)
    {
        const HICON errorIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32513)); // IDI_ERROR
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == errorIcon)
            reinterpret_cast<MessageBoxCloser*>(self)->error_ = true;
        return TRUE;
    }
    void run()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            for (const toplevel::Shown& shown : toplevel::windowsOf(GetCurrentProcessId())) {
                if (shown.className != toplevel::kMessageBoxClass)
                    continue;
                const HWND box = shown.window;
                title_ = QString::fromStdWString(shown.title);
                text_ = QString::fromStdWString(toplevel::windowText(GetDlgItem(box, toplevel::kMessageBoxText)));
                EnumChildWindows(box, findErrorIcon, reinterpret_cast<LPARAM>(this));
                seen_ = true;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> seen_{false};
    std::atomic<bool> error_{false};
    QString title_;
    QString text_;
    std::thread thread_;
};

// A left click at the button's centre, as the system delivers it: mouse messages posted to the
// native window under it.
void nativeClick(QWidget* button)
{
    QWidget* top = button->window();
    const HWND window = reinterpret_cast<HWND>(top->winId());
    const QPoint at = button->mapTo(top, button->rect().center()) * button->devicePixelRatioF();
    const LPARAM position = MAKELPARAM(at.x(), at.y());
    PostMessageW(window, WM_MOUSEMOVE, 0, position);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, position);
    PostMessageW(window, WM_LBUTTONUP, 0, position);
}

} // namespace

class NativeWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows")); }

    // WM_DEVICECHANGE, sent and posted to the form's own native window: every message counts,
    // only event code 7 (DBT_DEVNODES_CHANGED) shows the count.
    void deviceChangeMessagesAreCounted()
    {
        SimulatedForm f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        const HWND window = reinterpret_cast<HWND>(f.form.winId());
        QVERIFY(window);

        SendMessageW(window, WM_DEVICECHANGE, 7, 0);
        QCOMPARE(f.text("Edit1"), QStringLiteral("1"));
        PostMessageW(window, WM_DEVICECHANGE, 7, 0);
        QTRY_COMPARE(f.text("Edit1"), QStringLiteral("2"));
        SendMessageW(window, WM_DEVICECHANGE, 0x8000, 0); // DBT_DEVICEARRIVAL: counted, not shown
        PostMessageW(window, WM_DEVICECHANGE, 0x0018, 0); // DBT_CONFIGCHANGED
        QTRY_COMPARE(f.form.usbMessageCounter(), 4);
        QCOMPARE(f.text("Edit1"), QStringLiteral("2"));
        SendMessageW(window, WM_DEVICECHANGE, 7, 0);
        QCOMPARE(f.text("Edit1"), QStringLiteral("5"));
        // Other messages are not counted.
        SendMessageW(window, WM_SETTINGCHANGE, 7, 0);
        QCOMPARE(f.form.usbMessageCounter(), 5);
    }

    // An unconvertible text: the system's error box with the message, the row's fields keep
    // their texts, and the window goes on working.
    void conversionErrorShowsTheSystemBoxAndTheWindowGoesOn()
    {
        SimulatedForm f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.control<QTabWidget>("PageControl1")->setCurrentWidget(f.control("TabSheet2"));
        QWidget* button = f.control("Button_Set_Power_Source");
        QTRY_VERIFY(button->isVisible());
        f.type("Edit_New_PS", "abc");
        const QString before1 = f.text("Edit_PSret");
        const QString before2 = f.text("Edit_NewPs_Result");
        {
            MessageBoxCloser closer;
            nativeClick(button);
            QTRY_VERIFY_WITH_TIMEOUT(closer.seen(), 20000);
            QCOMPARE(closer.text(), QStringLiteral("'abc' is not a valid integer value."));
            QCOMPARE(closer.title(), QGuiApplication::applicationDisplayName());
            QVERIFY(closer.hasError());
        }
        QCOMPARE(f.text("Edit_PSret"), before1);
        QCOMPARE(f.text("Edit_NewPs_Result"), before2);

        f.type("Edit_New_PS", "1");
        nativeClick(button);
        QTRY_COMPARE(f.text("Edit_PSret"), QStringLiteral("0"));
    }

    // During a slow call, held until the test lets it return, the window answers what another
    // thread sends it with SendMessageTimeout within 100 ms each time, as Windows asks of a
    // window that is not hung, and counts a device change; a click posted meanwhile waits for
    // the call's return.
    void aSlowCallLeavesTheWindowAnswering()
    {
        SlowCallForm f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.control<QTabWidget>("PageControl1")->setCurrentWidget(f.control("TabSheet2"));
        QWidget* button = f.control("Button_Get_Power_Source");
        QTRY_VERIFY(button->isVisible());
        QTest::qWait(200); // the page's first drawing, which under Wine alone takes over 100 ms
        const HWND window = reinterpret_cast<HWND>(f.form.winId());
        std::atomic<int> clickedDuringCall{0};
        int clicked = 0;
        connect(static_cast<QPushButton*>(button), &QPushButton::clicked, this, [&] {
            ++clicked;
            clickedDuringCall += f.inCall;
        });

        constexpr int kMessages = 20;
        std::atomic<int> answered{0};
        QStringList late;
        std::thread sender;
        const BusyCursorSignal busyCursor;
        connect(&busyCursor, &BusyCursorSignal::shown, this, [&] {
            nativeClick(button);
            sender = std::thread([&] {
                for (int i = 0; i < kMessages; ++i) {
                    DWORD_PTR result = 0;
                    const UINT message = i == kMessages / 2 ? WM_DEVICECHANGE : WM_NULL;
                    const WPARAM code = message == WM_DEVICECHANGE ? 7 : 0;
                    const auto sent = std::chrono::steady_clock::now();
                    const bool answer = SendMessageTimeoutW(window, message, code, 0, SMTO_NORMAL, 100, &result) != 0;
                    if (answer && f.inCall)
                        ++answered;
                    else
                        late << QString("message %1: %2 after %3 ms")
                                    .arg(i)
                                    .arg(answer ? "answered after the call" : "not answered")
                                    .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - sent)
                                             .count());
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                f.gate.open();
            });
        });

        f.click(SlowCallForm::kSlowButton);
        sender.join();

        QCOMPARE(late, QStringList());
        QCOMPARE(answered.load(), kMessages);
        // Counted as the message was answered, which was during the call.
        QCOMPARE(f.text("Edit1"), QStringLiteral("1"));
        QCOMPARE(clickedDuringCall.load(), 0);
        QTRY_COMPARE(clicked, 1);
        QCOMPARE(f.library.calls.back(), std::string("GetUsbPowerSource()"));
    }
};

QTEST_MAIN(NativeWindowTest)
#include "NativeWindowTest.moc"
