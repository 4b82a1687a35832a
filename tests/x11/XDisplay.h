#pragma once

// An X server of the test's own (Xvfb, on a display it chooses itself) with a window manager
// (openbox), for tests that go through the window system as a user does: the window manager's
// close, typing and clicking through XTest (xdotool). Where the tools are missing the test skips,
// saying so; under CI=true it fails instead.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

class XDisplay
{
public:
    static constexpr const char* kTools[] = {"Xvfb", "openbox", "wmctrl", "xdotool", "setxkbmap"};

    ~XDisplay()
    {
        stop(windowManager_);
        stop(server_);
    }

    // Empty when the tools are missing; else why it did not start (empty once it did).
    QString missingTool() const
    {
        for (const char* tool : kTools)
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QString("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
        return {};
    }

    // Starts the server and the window manager; an empty text when they run.
    QString start()
    {
        // Xvfb writes the display it took to its standard output (-displayfd 1).
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QString number;
        while (!number.endsWith('\n') && server_.waitForReadyRead(10000))
            number += QString::fromLatin1(server_.readAllStandardOutput());
        number = number.trimmed();
        if (number.isEmpty())
            return "Xvfb did not start";
        display_ = ":" + number;
        windowManager_.setProcessEnvironment(environment());
        windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager_.setStandardOutputFile(QProcess::nullDevice());
        // No mouse or key bindings of its own: a button it grabs to raise a window holds that
        // window's pointer events back while the keyboard's go on.
        config_.setFileTemplate(QDir::tempPath() + "/openbox-XXXXXX.xml");
        if (!config_.open())
            return "no openbox configuration";
        config_.write("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                      "<focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>"
                      "<keyboard/><mouse/></openbox_config>\n");
        config_.flush();
        // On a loaded machine openbox has been seen not to come up at all within many seconds;
        // it gets one more start.
        QString why;
        for (int attempt = 0; attempt < 2; ++attempt) {
            windowManager_.start("openbox", {"--sm-disable", "--config-file", config_.fileName()});
            why = windowManagerRuns(15000);
            if (why.isEmpty())
                // A keyboard with dead keys (us, international): the dead acute on the apostrophe.
                return tool("setxkbmap", {"-layout", "us", "-variant", "intl"}) == 0 ? QString() : "setxkbmap failed";
            stop(windowManager_);
        }
        return "openbox did not start: " + why;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("QT_SCALE_FACTOR");
        environment.remove("QT_IM_MODULE");
        environment.remove("XMODIFIERS");
        return environment;
    }

    // Runs an X tool (wmctrl, xdotool) on this display; its exit code, -1 when it did not end.
    int tool(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(10000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private:
    static void stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished();
    }

    // Empty once the window manager runs, which it does once it has a window that says so (its
    // _NET_SUPPORTING_WM_CHECK); else what was seen by the end of `milliseconds`.
    QString windowManagerRuns(int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        int checks = 0;
        while (clock.elapsed() < milliseconds) {
            if (windowManager_.state() == QProcess::NotRunning || windowManager_.waitForFinished(0))
                return QString("it ended with exit status %1").arg(windowManager_.exitCode());
            QProcess check;
            check.setProcessEnvironment(environment());
            check.start("wmctrl", {"-m"});
            ++checks;
            if (check.waitForFinished(3000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0)
                return {};
            QThread::msleep(50);
        }
        return QString("no window manager seen in %1 checks over %2 ms").arg(checks).arg(clock.elapsed());
    }

    QProcess server_;
    QProcess windowManager_;
    QString display_;
    QTemporaryFile config_;
};

// Starts `display` in a test's initTestCase: skips where the tools are missing (fails under
// CI=true), fails where they do not start.
#define START_X_DISPLAY(display)                                                                                       \
    do {                                                                                                               \
        const QString missing = (display).missingTool();                                                               \
        if (!missing.isEmpty()) {                                                                                      \
            if (qEnvironmentVariable("CI") == "true")                                                                  \
                QFAIL(qPrintable("CI=true allows no skip: " + missing));                                               \
            QSKIP(qPrintable(missing));                                                                                \
        }                                                                                                              \
        const QString failed = (display).start();                                                                      \
        QVERIFY2(failed.isEmpty(), qPrintable(failed));                                                                \
    } while (false)
