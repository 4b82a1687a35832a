// Closing the window during a slow library call, in a program of its own (this test program
// started again with "--program <call>"): the window asks to close as the busy cursor goes up.
// A call that returns after a second is waited for, its results written, and then the window
// closes and the program ends cleanly. A call that never returns ends the program
// LibraryThread::kCloseLimit after the close, with a message on standard error.

#include "support/BusyCursorSignal.h"
#include "support/SlowCall.h"
#include "window/LibraryThread.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QProcess>
#include <QWindow>

#include <cstdio>
#include <cstring>

using namespace std::chrono_literals;

namespace {

constexpr auto kReturningCall = 1000ms;

// The program: Form1 over a slow GetUsbVid, pressed at start and closed during the call. Says
// on standard output what the press wrote once the window has closed.
int closingProgram(int argc, char* argv[], bool callReturns)
{
    QApplication application(argc, argv);
    SlowCallForm f(callReturns ? std::optional(std::chrono::milliseconds(kReturningCall)) : std::nullopt);
    f.form.show();
    const BusyCursorSignal busyCursor;
    QObject::connect(&busyCursor, &BusyCursorSignal::shown, &f.form, [&] {
        // As the window system asks a window to close.
        QCoreApplication::postEvent(f.form.windowHandle(), new QCloseEvent);
    });
    QTimer::singleShot(0, &f.form, [&] { f.click(SlowCallForm::kSlowButton); });
    const int status = application.exec();
    std::printf("visible=%d VID=%s\n", int(f.form.isVisible()), qPrintable(f.text("Edit_VID")));
    std::fflush(stdout);
    return status;
}

struct Ended
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
    qint64 milliseconds = 0;
};

Ended runClosingProgram(const char* call)
{
    QProcess program;
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationFilePath(), {"--program", call, "-platform", "offscreen"});
    Ended ended;
    ended.finished = program.waitForFinished(30000);
    ended.milliseconds = clock.elapsed();
    if (!ended.finished) {
        program.kill();
        program.waitForFinished();
    }
    ended.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    ended.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    ended.err = QString::fromLocal8Bit(program.readAllStandardError()).remove(QLatin1Char('\r'));
    return ended;
}

} // namespace

class CloseDuringCallTest : public QObject
{
    Q_OBJECT

private slots:
    void aCloseWaitsForTheCallThenTheProgramEnds()
    {
        const QString written = fieldsAfterAPlainClick(SlowCallForm::kSlowButton).at("Edit_VID");
        const Ended ended = runClosingProgram("returns");
        QVERIFY2(ended.finished, "the program did not end");
        QCOMPARE(ended.exitCode, 0);
        QVERIFY2(ended.milliseconds >= kReturningCall.count(), "the program ended before the call returned");
        QCOMPARE(ended.out.trimmed(), "visible=0 VID=" + written);
        QVERIFY2(!ended.err.contains("has not returned"), qPrintable(ended.err));
    }

    void aCallThatNeverReturnsEndsTheProgramAfterTheLimit()
    {
        const Ended ended = runClosingProgram("never-returns");
        QVERIFY2(ended.finished, "the program did not end");
        QCOMPARE(ended.exitCode, EXIT_FAILURE);
        QVERIFY(ended.milliseconds >= std::chrono::milliseconds(LibraryThread::kCloseLimit).count());
        QVERIFY2(ended.err.contains(QCoreApplication::applicationName() +
                                    ": a library call has not returned 5 s after the window was closed; the program "
                                    "ends without waiting for it\n"),
                 qPrintable(ended.err));
        QVERIFY(ended.out.isEmpty());
    }
};

int main(int argc, char* argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "--program") == 0)
        return closingProgram(argc, argv, std::strcmp(argv[2], "returns") == 0);
    QApplication application(argc, argv);
    CloseDuringCallTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CloseDuringCallTest.moc"
