// Each session's calls on disk as they are made (window/SessionLog.h): the file holds them after
// the main window's close and, without any close, within a second of the call; Clear is noted in
// it and in a log saved after it; the newest 20 sessions are kept; an earlier session opens from
// the call log with every cell as it was and saves as a script and as CSV; and a disk that takes
// nothing is reported in the call log, which goes on, and written again once it can be.

#include "window/SessionLog.h"
#include "record/CallRecorder.h"
#include "record/Script.h"
#include "record/ScriptRunner.h"
#include "simulator/SimulatedChip.h"
#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/CallLogModel.h"
#include "window/CallLogWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>
#include <sstream>

namespace {

// Read as text: on Windows the files end their lines with CRLF, which this reads as LF.
QString readAll(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The calls of a script, each line as read and written back: what a replay would make.
QStringList callsOf(const QString& text)
{
    const script::Script read = script::read(text.toStdString());
    QStringList calls;
    for (const script::ReadError& error : read.errors.first)
        calls << QString("line %1: %2").arg(error.line).arg(QString::fromStdString(error.message));
    for (const script::Line& line : read.lines)
        calls << QString::fromStdString(script::formatLine(line));
    return calls;
}

QStringList commentsOf(const QString& text)
{
    QStringList comments;
    for (const QString& line : text.split('\n'))
        if (line.startsWith('#'))
            comments << line;
    return comments;
}

// The program as wired: the chip, the recorder, the session's file, the wrapper, Form1 and the
// call log over the same recorder.
struct Session
{
    SimulatedChip chip;
    CallRecorder recorder{chip};
    SessionLog session{recorder};
    DeviceWrapper wrapper{recorder};
    TForm1 form{wrapper};
    CallLogWindow log{recorder, &session};

    Session()
    {
        form.buildPages();
        session.flushOnClose(form);
        log.offerOn(form);
    }
    void click(const QString& name) const { form.findChild<QPushButton*>(name)->click(); }
    void type(const QString& name, const QString& text) const { form.findChild<QLineEdit*>(name)->setText(text); }
    // Five calls: DLLStart, Get_VID_PID, a failed pin read and a 3-byte I2C read.
    void press() const
    {
        click("Button_DLLStart");
        click("Button_Get_VID_PID");
        type("Edit_R_Pin_Number", "4");
        click("Button_Read_GPIO_PinValue");
        type("Edit_Ri2c_Addr", "$50");
        type("Edit_Receive_Length", "3");
        type("Edit_Rec_Bus_Speed", "100000");
        click("Button_Read_I2C_Data");
        QCoreApplication::processEvents();
    }
    QString file() const { return readAll(session.fileName()); }
    QString savedScript()
    {
        QTemporaryDir dir;
        QString error;
        const QString name = dir.filePath("log.txt");
        return log.saveTo(name, error) ? readAll(name) : "not saved: " + error;
    }
};

// Chooses the entry of the call log's "Sessions" menu that begins with `choice`, as a person does
// with the mouse; gives the entries.
QStringList chooseSession(CallLogWindow& log, const QString& choice)
{
    QStringList entries;
    auto* button = log.findChild<QPushButton*>("CallLogSessions");
    chooseInPopupMenu([&] { QTest::mouseClick(button, Qt::LeftButton); },
                      [&](const QAction& action) {
                          entries << action.text();
                          return !choice.isEmpty() && action.text().startsWith(choice);
                      });
    return entries;
}

} // namespace

class SessionLogTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt's test folders, never the user's; and a name of this run's own, as the same test may run
    // in other builds at the same time.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QString("SessionLogTest-%1-%2")
                                                 .arg(QCoreApplication::applicationPid())
                                                 .arg(QDateTime::currentMSecsSinceEpoch()));
    }
    void cleanupTestCase()
    {
        cleanup();
        QDir().rmdir(QFileInfo(SessionLog::folder()).absolutePath());
    }
    void init() { QDir(SessionLog::folder()).removeRecursively(); }
    void cleanup()
    {
        // Folders made read-only or in the way by a test go too.
        QFile::setPermissions(SessionLog::folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(SessionLog::folder());
        QDir(SessionLog::folder()).removeRecursively();
    }

    void theSessionIsInItsFileWhenTheMainWindowCloses()
    {
        auto s = std::make_unique<Session>();
        QVERIFY(!QFileInfo::exists(s->session.fileName())); // no call, no file
        s->form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s->form));
        s->press();
        s->form.windowHandle()->close(); // as the window manager closes it
        QVERIFY(!s->form.isVisible());
        const QString fileName = s->session.fileName();
        QVERIFY2(QFileInfo(fileName).fileName().startsWith("session-"), qPrintable(fileName));
        QVERIFY2(QFileInfo(fileName).absolutePath().startsWith(
                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
                 qPrintable(fileName));
        // Every call, as the log writes it.
        QString text = s->file();
        QStringList expected = callsOf(s->savedScript());
        QCOMPARE(expected.size(), 5);
        QCOMPARE(callsOf(text), expected);
        QVERIFY2(text.startsWith("# MCP2221 test program, the library calls of the session begun "), qPrintable(text));

        s.reset(); // the program's end
        text = readAll(fileName);
        QCOMPARE(callsOf(text), expected);
        QVERIFY2(commentsOf(text).last().contains(QRegularExpression("^# End of the session at [0-9:.]+, 5 calls$")),
                 qPrintable(text));
        // And it replays as it is, on a fresh chip, every result as then.
        SimulatedChip fresh;
        CallRecorder recorder(fresh, 1);
        std::ostringstream out, errors;
        QCOMPARE(runScript(text.toStdString(), "session.txt", &recorder, {}, out, errors), 0);
        QCOMPARE(QString::fromStdString(errors.str()), QString());
    }

    // A program that is killed never closes: what its file holds then is what the timer wrote.
    void withoutACloseTheFileHoldsEveryCallOlderThanASecond()
    {
        Session s;
        s.press();
        const QString expected = callsOf(s.savedScript()).join('\n');
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(s.file()).join('\n'), expected, 5000);
        s.click("Button_Get_Device_Count");
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(s.file()).size(), 6, 5000);
        QVERIFY(!s.file().contains("# End of the session"));
    }

    void clearIsNotedInTheFileAndInALogSavedAfterIt()
    {
        Session s;
        s.press();
        s.log.findChild<QPushButton*>("CallLogClear")->click();
        QCOMPARE(s.log.model().rowCount(), 0);
        s.click("Button_Get_Device_Count");
        s.session.flush();

        const QString text = s.file();
        QCOMPARE(callsOf(text).size(), 6); // none lost to the Clear
        const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        const auto clear = std::find_if(lines.begin(), lines.end(),
                                        [](const QString& line) { return line.startsWith("# Clear at "); });
        QVERIFY2(clear != lines.end(), qPrintable(text));
        QVERIFY2(clear[-1].startsWith("ReadI2cData(") && clear[1].startsWith("GetDevCount()"), qPrintable(text));

        const QString saved = s.savedScript();
        QCOMPARE(callsOf(saved).size(), 1);
        QVERIFY2(saved.contains(QRegularExpression("\n# 5 earlier calls were cleared from the log, the last time at "
                                                   "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\n")),
                 qPrintable(saved));
    }

    // The newest 20 are kept: the one that makes 21 deletes the oldest, and nothing else.
    void theTwentyFirstSessionDeletesTheOldest()
    {
        QVERIFY(QDir().mkpath(SessionLog::folder()));
        const QDir folder(SessionLog::folder());
        QStringList old;
        for (int day = 1; day <= 20; ++day) {
            old << QString("session-2020-01-%1_10-00-00.txt").arg(day, 2, 10, QChar('0'));
            QFile file(folder.filePath(old.last()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("GetDevCount() -> 1\n");
        }
        for (const char* name : {"notes.txt", "session-notes.txt"}) {
            QFile mine(folder.filePath(name)); // the user's own, not a session's
            QVERIFY(mine.open(QIODevice::WriteOnly));
        }

        Session s;
        QCOMPARE(s.session.earlier().size(), 20); // nothing goes before this session has a call
        s.click("Button_Get_Device_Count");
        s.session.flush();
        QVERIFY(QFileInfo::exists(s.session.fileName()));
        QVERIFY(!folder.exists(old.first()));
        for (int i = 1; i < old.size(); ++i)
            QVERIFY2(folder.exists(old[i]), qPrintable(old[i]));
        QVERIFY(folder.exists("notes.txt") && folder.exists("session-notes.txt"));

        const QList<SessionLog::Earlier> earlier = s.session.earlier();
        QCOMPARE(earlier.size(), 19);
        QCOMPARE(QFileInfo(earlier.first().fileName).fileName(), old.last());
        QCOMPARE(QFileInfo(earlier.last().fileName).fileName(), old[1]);
        QCOMPARE(earlier.first().begun, QDateTime(QDate(2020, 1, 20), QTime(10, 0)));
    }

    // An earlier session opens from "Sessions" with every cell as the log showed it, and saves
    // as the script and CSV that log saved.
    void anEarlierSessionOpensAndSavesAsScriptAndCsv()
    {
        QTemporaryDir dir;
        QStringList shownThen;
        QString scriptThen, csvThen, fileThen;
        {
            Session then;
            then.press();
            then.log.findChild<QPushButton*>("CallLogClear")->click();
            then.click("Button_Get_Device_Count");
            then.press();
            // What the log showed before the Clear is gone from it; the session has it all.
            QString error;
            QVERIFY(then.log.saveTo(dir.filePath("then.csv"), error));
            csvThen = readAll(dir.filePath("then.csv"));
            scriptThen = then.savedScript();
            for (int row = 0; row < then.log.model().rowCount(); ++row)
                shownThen << then.log.model().rowTexts(row).join('|');
            fileThen = then.session.fileName();
        }
        Session now;
        QCOMPARE(now.session.earlier().size(), 1);
        const QStringList entries = chooseSession(now.log, now.session.earlier().first().begun.toString("yyyy-MM-dd"));
        QCOMPARE(entries.size(), 2); // the session and the folder
        QCOMPARE(entries.last(), QString("Open the sessions' folder"));
        auto* opened = now.log.findChild<CallLogWindow*>("CallLogSession");
        QVERIFY(opened);
        QVERIFY(opened->isVisible());
        QVERIFY2(opened->windowTitle().startsWith("Call log: the session begun "), qPrintable(opened->windowTitle()));
        QVERIFY(!opened->findChild<QPushButton*>("CallLogClear")->isVisible());

        // Every call of the session, the ones cleared from its log among them, each cell as then.
        CallLogModel& model = opened->model();
        QCOMPARE(model.rowCount(), 11);
        QStringList shown;
        for (int row = 11 - shownThen.size(); row < model.rowCount(); ++row)
            shown << model.rowTexts(row).join('|');
        QCOMPARE(shown, shownThen);
        QCOMPARE(model.index(0, CallLogModel::Function).data().toString(), QString("DllInit"));
        QVERIFY(model.index(3, CallLogModel::Result).data(Qt::BackgroundRole).isValid()); // the failed read

        QString error;
        QVERIFY2(opened->saveTo(dir.filePath("again.txt"), error), qPrintable(error));
        const QString script = readAll(dir.filePath("again.txt"));
        QCOMPARE(callsOf(script), callsOf(readAll(fileThen)));
        QCOMPARE(callsOf(script).mid(5), callsOf(scriptThen));
        QVERIFY2(script.contains("# the call log was cleared in it at "), qPrintable(script));
        QVERIFY2(opened->saveTo(dir.filePath("again.csv"), error), qPrintable(error));
        const QStringList csv = readAll(dir.filePath("again.csv")).split('\n', Qt::SkipEmptyParts);
        const QStringList expectedCsv = csvThen.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(csv.first(), expectedCsv.first());
        QCOMPARE(csv.mid(csv.size() - expectedCsv.size() + 1), expectedCsv.mid(1));

        // A file that has gone meanwhile is a message, and no window.
        QVERIFY(!CallLogWindow::openSession(dir.filePath("gone.txt"), &now.log, error));
        QVERIFY(!error.isEmpty());
    }

    // A disk that takes nothing is said in the call log and on standard error; the log goes on,
    // Clear among it; once the disk takes the file again, every call is written, none twice.
    void aFileThatCannotBeWrittenIsReportedAndWrittenOnceItCan_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no data folder: a file in its place") << "folder is a file";
        QTest::newRow("a folder in the file's place") << "file is a folder";
#ifdef Q_OS_LINUX
        QTest::newRow("a full disk") << "full disk";
#endif
    }
    void aFileThatCannotBeWrittenIsReportedAndWrittenOnceItCan()
    {
        QFETCH(QString, fault);
        Session s;
        const QString fileName = s.session.fileName();
        QDir().mkpath(QFileInfo(SessionLog::folder()).absolutePath());
        if (fault == "folder is a file") {
            QFile in(SessionLog::folder());
            QVERIFY(in.open(QIODevice::WriteOnly));
        } else if (fault == "file is a folder") {
            QVERIFY(QDir().mkpath(fileName));
        } else {
            QVERIFY(QDir().mkpath(SessionLog::folder()));
            QVERIFY(QFile::link("/dev/full", fileName));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The session's calls are not kept on disk: "));
        s.press();
        s.session.flush();
        QVERIFY(!s.session.error().isEmpty());
        auto* state = s.log.findChild<QLabel*>("CallLogSessionState");
        QVERIFY(!state->isHidden());
        QVERIFY2(state->text().startsWith("This session's calls are not kept on disk: ") &&
                     state->text().contains(QFileInfo(fileName).fileName()),
                 qPrintable(state->text()));

        // The log goes on.
        s.log.findChild<QPushButton*>("CallLogClear")->click();
        s.click("Button_Get_Device_Count");
        QCoreApplication::processEvents();
        QCOMPARE(s.log.model().rowCount(), 1);
        s.session.flush();
        QVERIFY(!s.session.error().isEmpty());

        if (fault == "folder is a file")
            QVERIFY(QFile::remove(SessionLog::folder()));
        else if (fault == "file is a folder")
            QVERIFY(QDir(fileName).removeRecursively());
        else
            QVERIFY(QFile::remove(fileName));
        s.session.flush();
        QCOMPARE(s.session.error(), QString());
        QVERIFY(state->isHidden());
        const QString text = s.file();
        QCOMPARE(callsOf(text).size(), 6);
        QCOMPARE(commentsOf(text).filter("# Clear at ").size(), 1);
    }
};

BRIDGE_TEST_MAIN(SessionLogTest)
#include "SessionLogTest.moc"
