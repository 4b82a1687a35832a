// TForm1 on Qt's real "windows" platform (needs a display: under Wine, an X server such as Xvfb):
// window messages sent to its native window, the system's error box, messages answered during a
// slow library call, a close during a call that does not return (in a copy of this program run
// with "--program"), and many slow calls with input between them. Run by
// scripts/wine-tests.sh; on Windows it runs as it is.

#include "TopLevelWindows.h"
#include "support/BusyCursorSignal.h"
#include "support/SlowCall.h"
#include "support/WindowTestSupport.h"
#include "window/LibraryThread.h"

#include <windows.h>

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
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

// Form1 over a GetUsbVid that never returns, pressed once shown; says "call <native window>" on
// standard output as the busy cursor goes up.
int hungCallProgram(int argc, char* argv[])
{
    QApplication application(argc, argv);
    SlowCallForm f;
    f.form.show();
    const BusyCursorSignal busyCursor;
    QObject::connect(&busyCursor, &BusyCursorSignal::shown, &f.form, [&] {
        std::printf("call %llu\n", static_cast<unsigned long long>(f.form.winId()));
        std::fflush(stdout);
    });
    QTimer::singleShot(0, &f.form, [&] { f.click(SlowCallForm::kSlowButton); });
    return application.exec();
}

using Close = std::function<void(HWND)>;

} // namespace

Q_DECLARE_METATYPE(Close)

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
        // The slow call's busy cursor; on a loaded machine the click's own quick call may raise
        // one too, after the slow call.
        bool pressingSlow = true;
        connect(&busyCursor, &BusyCursorSignal::shown, this, [&] {
            if (!pressingSlow)
                return;
            pressingSlow = false;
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
        pressingSlow = false;
        sender.join();

        QCOMPARE(late, QStringList());
        QCOMPARE(answered.load(), kMessages);
        // Counted as the message was answered, which was during the call.
        QCOMPARE(f.text("Edit1"), QStringLiteral("1"));
        QCOMPARE(clickedDuringCall.load(), 0);
        QTRY_COMPARE(clicked, 1);
        QCOMPARE(f.library.calls.back(), std::string("GetUsbPowerSource()"));
    }

    // A close of Form1 during a call that does not return, as the system and other programs ask
    // for it: the program ends kCloseLimit after it, saying so on standard error.
    void aCloseDuringAHungCallEndsTheProgram_data()
    {
        QTest::addColumn<Close>("close");
        QTest::newRow("WM_CLOSE posted") << Close([](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); });
        QTest::newRow("WM_CLOSE sent") << Close([](HWND window) {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, 1000, &result);
        });
        QTest::newRow("the title bar's close")
            << Close([](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); });
    }
    void aCloseDuringAHungCallEndsTheProgram()
    {
        QFETCH(Close, close);
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {"--program", "-platform", "windows"});
        QString said;
        while (!said.contains('\n') && program.waitForReadyRead(20000))
            said += QString::fromLatin1(program.readAllStandardOutput());
        const QStringList words = said.trimmed().split(' ');
        QVERIFY2(words.size() == 2 && words[0] == "call", qPrintable(said));
        QTest::qWait(500);

        QElapsedTimer sinceClose;
        sinceClose.start();
        close(reinterpret_cast<HWND>(words[1].toULongLong()));
        const bool ended = program.waitForFinished(15000);
        const qint64 took = sinceClose.elapsed();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the program did not end");
        const qint64 limit = std::chrono::milliseconds(LibraryThread::kCloseLimit).count();
        QVERIFY2(took >= limit - 100 && took < limit + 1000,
                 qPrintable(QString("ended %1 ms after the close").arg(took)));
        QCOMPARE(program.exitCode(), EXIT_FAILURE);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(err.contains(": a library call has not returned 5 s after the window was closed"), qPrintable(err));
    }

    // 200 slow calls, each with a click posted during it and one between it and the next: every
    // call returns, and every click is handled once, after the call it came in.
    void manySlowCallsWithInputBetweenThem()
    {
        SlowCallForm f(std::chrono::milliseconds(120));
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.control<QTabWidget>("PageControl1")->setCurrentWidget(f.control("TabSheet2"));
        QWidget* button = f.control("Button_Get_Power_Source");
        QTRY_VERIFY(button->isVisible());
        QTest::qWait(200);
        int clicked = 0;
        std::atomic<int> clickedDuringCall{0};
        connect(static_cast<QPushButton*>(button), &QPushButton::clicked, this, [&] {
            ++clicked;
            clickedDuringCall += f.inCall;
        });
        const BusyCursorSignal busyCursor;
        int busy = 0;
        // The slow calls' busy cursors only: on a loaded machine a click's own quick call may
        // raise one too, between the slow calls.
        bool pressingSlow = false;
        connect(&busyCursor, &BusyCursorSignal::shown, this, [&] {
            if (!pressingSlow)
                return;
            ++busy;
            nativeClick(button);
        });
        constexpr int kCalls = 200;
        for (int i = 0; i < kCalls; ++i) {
            pressingSlow = true;
            f.click(SlowCallForm::kSlowButton);
            pressingSlow = false;
            nativeClick(button);
            QTRY_COMPARE(clicked, 2 * (i + 1));
        }
        QCOMPARE(busy, kCalls);
        QCOMPARE(f.slowCalls.load(), kCalls);
        QCOMPARE(clickedDuringCall.load(), 0);
    }
};

// Qt Test's arguments, where "--except NAME,NAME" stands for every test function but those: CTest
// runs the slow ones as tests of their own beside the rest (tests/wine/CMakeLists.txt), and a
// function added later still runs with the rest.
QStringList testArguments(int argc, char* argv[], const QObject& test)
{
    QStringList arguments;
    QStringList except;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--except") == 0 && i + 1 < argc)
            except = QString::fromLocal8Bit(argv[++i]).split(',');
        else
            arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (except.isEmpty())
        return arguments;
    // What Qt Test takes for a test function: a private slot without parameters that is neither
    // a data function nor one of the four it calls around the functions.
    const QStringList around{"initTestCase", "cleanupTestCase", "init", "cleanup"};
    QStringList functions;
    const QMetaObject* meta = test.metaObject();
    for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private &&
            method.parameterCount() == 0 && !name.endsWith("_data") && !around.contains(name))
            functions << name;
    }
    for (const QString& name : except)
        if (!functions.contains(name))
            qFatal("--except names %s, which is no test function", qPrintable(name));
    for (const QString& name : functions)
        if (!except.contains(name))
            arguments << name;
    return arguments;
}

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--program") == 0)
        return hungCallProgram(argc, argv);
    QApplication application(argc, argv);
    NativeWindowTest test;
    return QTest::qExec(&test, testArguments(argc, argv, test));
}
#include "NativeWindowTest.moc"
