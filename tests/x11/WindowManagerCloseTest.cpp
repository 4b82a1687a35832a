// Closing Form1 through the window manager (wmctrl, as the title bar's close does: the window
// manager sends WM_DELETE_WINDOW) during a slow library call, on an X server with openbox. The
// program is this test program started again with "--program <call ms>": Form1 over a slow
// GetUsbVid, pressed at start. A call that has not returned 5 s after the close ends the program
// then, with a message on standard error; a short one is waited for, and the program ends as it
// returns; with no call in flight the close ends the program at once.

#include "XDisplay.h"
#include "support/BusyCursorSignal.h"
#include "support/SlowCall.h"
#include "window/LibraryThread.h"

#include <cstdio>
#include <cstring>

using namespace std::chrono_literals;

namespace {

// Form1 over a GetUsbVid of `callTime`, pressed once shown. Says on standard output
// "call <native window>" as the busy cursor goes up (or "shown <native window>" when the call is
// 0 ms and has returned), and once the window has closed what the press wrote.
int closingProgram(int argc, char* argv[], int callTime)
{
    QApplication application(argc, argv);
    SlowCallForm f(std::chrono::milliseconds{callTime});
    f.form.show();
    const BusyCursorSignal busyCursor;
    const auto say = [&](const char* what) {
        std::printf("%s %llu\n", what, static_cast<unsigned long long>(f.form.winId()));
        std::fflush(stdout);
    };
    QObject::connect(&busyCursor, &BusyCursorSignal::shown, &f.form, [&] { say("call"); });
    QTimer::singleShot(0, &f.form, [&] {
        if (!QTest::qWaitForWindowExposed(&f.form))
            std::fputs("the window was not exposed\n", stderr);
        f.click(SlowCallForm::kSlowButton);
        if (callTime == 0)
            say("shown");
    });
    const int status = application.exec();
    std::printf("closed VID=%s\n", qPrintable(f.text("Edit_VID")));
    std::fflush(stdout);
    return status;
}

} // namespace

class WindowManagerCloseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { START_X_DISPLAY(display); }

    void aCloseDuringACall_data()
    {
        QTest::addColumn<int>("callTime");   // ms
        QTest::addColumn<int>("closeAfter"); // ms after the call's busy cursor (or the shown window)
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("endsAfterClose"); // ms, at the least
        QTest::addColumn<int>("endsBefore");     // ms after the close
        QTest::addColumn<bool>("limitMessage");

        const int limit = int(std::chrono::milliseconds(LibraryThread::kCloseLimit).count());
        QTest::newRow("a 20 s call: the program ends 5 s after the close")
            << 20000 << 1000 << EXIT_FAILURE << limit << limit + 1000 << true;
        QTest::newRow("a 2 s call: the window closes as it returns")
            << 2000 << 500 << 0 << 1000 << 1400 + 1000 << false;
        QTest::newRow("no call in flight: the window closes at once") << 0 << 200 << 0 << 0 << 1000 << false;
    }
    void aCloseDuringACall()
    {
        QFETCH(int, callTime);
        QFETCH(int, closeAfter);
        QFETCH(int, exitCode);
        QFETCH(int, endsAfterClose);
        QFETCH(int, endsBefore);
        QFETCH(bool, limitMessage);

        QProcess program;
        program.setProcessEnvironment(display.environment());
        program.start(QCoreApplication::applicationFilePath(),
                      {"--program", QString::number(callTime), "-platform", "xcb"});
        QString said;
        while (!said.contains('\n') && program.waitForReadyRead(10000))
            said += QString::fromLatin1(program.readAllStandardOutput());
        const QStringList words = said.trimmed().split(' ');
        QVERIFY2(words.size() == 2 && words[0] == (callTime == 0 ? "shown" : "call"), qPrintable(said));
        QTest::qSleep(closeAfter);

        QElapsedTimer sinceClose;
        sinceClose.start();
        QCOMPARE(display.tool("wmctrl", {"-i", "-c", words[1]}), 0);
        const bool ended = program.waitForFinished(endsBefore + 5000);
        const qint64 took = sinceClose.elapsed();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        const QString out = QString::fromLatin1(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(ended, "the program did not end");
        QVERIFY2(took < endsBefore, qPrintable(QString("ended %1 ms after the close").arg(took)));
        QVERIFY2(took >= endsAfterClose, qPrintable(QString("ended %1 ms after the close").arg(took)));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString message = ": a library call has not returned 5 s after the window was closed; the program ends "
                                "without waiting for it\n";
        QVERIFY2(err.contains(message) == limitMessage, qPrintable(err));
        if (!limitMessage)
            QCOMPARE(out.trimmed(), "closed VID=" + fieldsAfterAPlainClick(SlowCallForm::kSlowButton).at("Edit_VID"));
    }

private:
    XDisplay display;
};

int main(int argc, char* argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "--program") == 0)
        return closingProgram(argc, argv, std::atoi(argv[2]));
    QApplication application(argc, argv);
    WindowManagerCloseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowManagerCloseTest.moc"
