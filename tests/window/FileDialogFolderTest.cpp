// Where the file dialogs of the grids and the call log open: the documents folder the first
// time, then the folder last chosen in any of them, and never the working directory; what the
// program remembers for that is kept under its own name.

#include "window/FileDialogFolder.h"
#include "record/CallRecorder.h"
#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/CallLogWindow.h"
#include "window/StringGrid.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The form on its I2C page and the call log over its calls.
struct DialogForm : FormFixture
{
    CallRecorder recorder{library};
    DeviceWrapper recordedWrapper{recorder};
    CallLogWindow log{recorder};

    DialogForm()
    {
        form.show();
        control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet9"));
    }
    StringGrid* send() const { return control<StringGrid>("StringGrid_Sen_i2c_Data"); }
    QPushButton* saveLog() const
    {
        for (QPushButton* button : log.findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8("Save as…"))
                return button;
        qFatal("no Save as… button in the call log");
        return nullptr;
    }
};

// What a file dialog opened by `action` showed, answered with `file` (or cancelled for an empty
// one).
struct DialogSeen
{
    bool shown = false;
    QString folder;
};

DialogSeen answeringFileDialog(const std::function<void()>& action, const QString& file)
{
    DialogSeen seen;
    runLooking(action, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen.shown)
            return;
        seen.shown = true;
        seen.folder = dialog->directory().absolutePath();
        if (file.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        typeIntoFileDialog(dialog, file);
    });
    return seen;
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString canonical(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

} // namespace

class FileDialogFolderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder_;
    QTemporaryDir workingFolder_;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setOrganizationName("mcp2221-tester-test");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
        QSettings().clear();
        // Started from a folder of its own, the program must not open its dialogs there.
        QVERIFY(QDir::setCurrent(workingFolder_.path()));
    }

    void dialogsOpenInTheDocumentsFolderThenInTheFolderLastUsed()
    {
        DialogForm f;
        QTemporaryDir rowsFolder;
        QTemporaryDir logFolder;
        StringGrid* send = f.send();
        const QPoint row1 = send->visualItemRect(send->item(0, 0)).center();
        const auto menuChoice = [&](const QString& entry) {
            return [send, row1, entry] { chooseFromContextMenu(send->viewport(), row1, entry); };
        };

        const DialogSeen first =
            answeringFileDialog(menuChoice(QString::fromUtf8("Save rows…")), rowsFolder.filePath("rows.txt"));
        QVERIFY(first.shown);
        QCOMPARE(canonical(first.folder), canonical(documentsFolder()));
        QVERIFY(canonical(first.folder) != canonical(workingFolder_.path()));
        QVERIFY(QFileInfo::exists(rowsFolder.filePath("rows.txt")));

        // The call log's dialog opens where the rows were saved, and the next grid dialog where
        // the log was.
        const DialogSeen log = answeringFileDialog([&] { f.saveLog()->click(); }, logFolder.filePath("calls.csv"));
        QVERIFY(log.shown);
        QCOMPARE(canonical(log.folder), canonical(rowsFolder.path()));
        QVERIFY(QFileInfo::exists(logFolder.filePath("calls.csv")));

        const DialogSeen load = answeringFileDialog(menuChoice(QString::fromUtf8("Load rows…")), QString());
        QCOMPARE(canonical(load.folder), canonical(logFolder.path()));

        // A cancelled dialog changes nothing; a folder since removed gives the documents folder.
        QCOMPARE(canonical(fileDialogFolder()), canonical(logFolder.path()));
        QVERIFY(logFolder.remove());
        const DialogSeen afterRemoval = answeringFileDialog(menuChoice(QString::fromUtf8("Save rows…")), QString());
        QCOMPARE(canonical(afterRemoval.folder), canonical(documentsFolder()));
    }

    void theFolderIsKeptUnderTheProgramsOwnName()
    {
        QTemporaryDir folder;
        rememberFileDialogFolder(folder.filePath("rows.csv"));
        rememberFileDialogFolder(QString()); // a cancelled dialog
        QCOMPARE(fileDialogFolder(), QFileInfo(folder.path()).absoluteFilePath());

        const QSettings settings;
        QVERIFY2(settings.fileName().contains("mcp2221-tester-test"), qPrintable(settings.fileName()));
        QVERIFY2(settings.fileName().startsWith(settingsFolder_.path()), qPrintable(settings.fileName()));
        QVERIFY(QFileInfo::exists(settings.fileName()));
    }
};

BRIDGE_TEST_MAIN(FileDialogFolderTest)
#include "FileDialogFolderTest.moc"
