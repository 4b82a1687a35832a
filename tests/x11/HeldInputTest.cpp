// The user's input during a slow library call, sent through the window system (xdotool, through
// XTest, on an X server with openbox) to a window of this test program started again with
// "--program": F5 starts a call that lasts until the test writes a line to the program's
// standard input. Input sent during the call, and more sent while it returns, is handled after
// it, each once and in the order it was sent: keys, an input method's commit (a dead key and a
// letter, composed by Qt's compose input method), a context-menu request by keyboard and by
// mouse, a wheel turn, a shortcut.

#include "XDisplay.h"
#include "support/BusyCursorSignal.h"
#include "window/LibraryThread.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Says on standard output what reaches it, one line each; F5 makes the slow call, Escape ends.
class Probe final : public QWidget
{
public:
    Probe()
    {
        setAttribute(Qt::WA_InputMethodEnabled);
        setFocusPolicy(Qt::StrongFocus);
        resize(320, 240);
        connect(new QShortcut(QKeySequence("Ctrl+K"), this), &QShortcut::activated, this,
                [] { say("shortcut Ctrl+K"); });
    }

    static void say(const QString& line)
    {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            say("end");
            QCoreApplication::quit();
        } else if (event->key() == Qt::Key_F5) {
            try {
                LibraryThread::current().run([] {
                    std::string line;
                    std::getline(std::cin, line);
                });
                say("returned");
            } catch (const LibraryCallRefused&) {
                say("refused");
            }
        } else if (!event->text().isEmpty()) {
            say("key " + event->text());
        } else {
            QWidget::keyPressEvent(event);
        }
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (!event->commitString().isEmpty())
            say("commit " + event->commitString());
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        say(event->reason() == QContextMenuEvent::Keyboard ? "context menu by keyboard" : "context menu by mouse");
    }
    void wheelEvent(QWheelEvent* event) override { say(event->angleDelta().y() > 0 ? "wheel up" : "wheel down"); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            say("press right");
    }
};

int inputProgram(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Probe probe;
    const std::shared_ptr<LibraryThread> thread = LibraryThread::forWindow(probe);
    const BusyCursorSignal busyCursor;
    QObject::connect(&busyCursor, &BusyCursorSignal::shown, &probe, [] { Probe::say("busy"); });
    probe.show();
    if (!QTest::qWaitForWindowExposed(&probe))
        return 2;
    Probe::say(QString("shown %1").arg(probe.winId()));
    return application.exec();
}

struct Sent
{
    QStringList xdotool; // what the user does
    QStringList handled; // what the window is to say
};

// One of each kind, then the keys of a word.
QList<Sent> someInput(const QString& word)
{
    QList<Sent> input{
        {{"key", "a"}, {"key a"}},
        {{"key", "Menu"}, {"context menu by keyboard"}},
        {{"click", "3"}, {"press right", "context menu by mouse"}},
        {{"key", "b"}, {"key b"}},
        {{"click", "4"}, {"wheel up"}},
        {{"key", "ctrl+k"}, {"shortcut Ctrl+K"}},
        {{"click", "5"}, {"wheel down"}},
    };
    for (const QChar letter : word)
        input.append({{"key", QString(letter)}, {"key " + QString(letter)}});
    return input;
}

// A dead key and a letter, which Qt's compose input method makes one commit of.
const Sent kComposed{{"key", "dead_acute", "key", "e"}, {"commit \u00e9"}};

QStringList xdotool(const QList<Sent>& input)
{
    QStringList arguments;
    for (const Sent& sent : input)
        arguments << sent.xdotool;
    return arguments;
}

} // namespace

class HeldInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { START_X_DISPLAY(display); }

    void inputDuringAndAcrossACallArrivesOnceInOrder()
    {
        QProcess program;
        QProcessEnvironment environment = display.environment();
        environment.insert("LANG", "C.UTF-8"); // the compose table of a UTF-8 locale
        environment.remove("LC_ALL");
        environment.remove("LC_CTYPE");
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {"--program", "-platform", "xcb"});
        const auto nextLine = [&program] {
            while (!program.canReadLine() && program.waitForReadyRead(10000)) {
            }
            return QString::fromUtf8(program.readLine()).trimmed();
        };
        const QString shown = nextLine();
        QVERIFY2(shown.startsWith("shown "), qPrintable(shown));
        const QString window = shown.mid(6);
        QCOMPARE(display.tool("xdotool", {"windowactivate", "--sync", window}), 0);
        QCOMPARE(display.tool("xdotool", {"mousemove", "--window", window, "160", "120"}), 0);

        // Without a call in flight: what each input makes, as the window says.
        const QList<Sent> before = QList<Sent>{kComposed} + someInput("xy");
        QCOMPARE(display.tool("xdotool", xdotool(before) << "key"
                                                         << "F5"),
                 0);
        QStringList expected;
        for (const Sent& sent : before)
            expected << sent.handled;
        QStringList said;
        while (said.size() < expected.size() && program.state() == QProcess::Running)
            said << nextLine();
        QCOMPARE(said, expected);
        QCOMPARE(nextLine(), QString("busy"));

        // During the call, and while it returns. Qt's compose input method hands its commit over as
        // it reads the dead key's letter, while the keys read with it in one burst wait in Qt's
        // queue: a commit is sent first in its burst.
        const QList<Sent> during = QList<Sent>{kComposed} + someInput("during"),
                          across = someInput("acrossthereturnofthecall");
        QCOMPARE(display.tool("xdotool", xdotool(during)), 0);
        QProcess typing;
        typing.setProcessEnvironment(display.environment());
        typing.start("xdotool", xdotool(across) << "key"
                                                << "Escape");
        QVERIFY(typing.waitForStarted());
        QTest::qSleep(100);
        program.write("return\n");
        QVERIFY(typing.waitForFinished(30000));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);

        expected = QStringList{};
        said = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        said.removeOne("returned");
        for (const QList<Sent>& part : {during, across})
            for (const Sent& sent : part)
                expected << sent.handled;
        expected << "end";
        QCOMPARE(said, expected);
    }

private:
    XDisplay display;
};

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--program") == 0)
        return inputProgram(argc, argv);
    QApplication application(argc, argv);
    HeldInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HeldInputTest.moc"
