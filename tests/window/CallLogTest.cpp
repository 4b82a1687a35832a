// The call log window over the program's recorder: every press of a button shows its calls, a
// failed call is marked, the table filters, copies and saves, follows new calls, opens with
// Ctrl+L and from every field's and grid's menu; and a session pressed across the pages, saved
// as a script, replays on a fresh simulated chip with every line matching.

#include "record/CallRecorder.h"
#include "record/ScriptRunner.h"
#include "simulator/SimulatedChip.h"
#include "support/TestClasses.h"
#include "support/TextFit.h"
#include "support/WindowTestSupport.h"
#include "window/CallLogModel.h"
#include "window/CallLogWindow.h"
#include "window/StringGrid.h"
#include "window/WindowPlacement.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

namespace {

// The program as wired: the chip, the recorder over it, the wrapper, Form1 and the call log.
struct RecordedForm
{
    // Members are built in this order and destroyed in reverse. Each later one is constructed from
    // an earlier one, so moving a line up would hand out an object that does not exist yet.
    SimulatedChip chip;
    // Sits between the wrapper and the chip and notes each call that passes. Tests may also call
    // it directly when no button is needed.
    CallRecorder recorder{chip};
    // Takes the recorder and not the chip; wired to the chip itself, the form would work but the
    // log would stay empty.
    DeviceWrapper wrapper{recorder};
    TForm1 form{wrapper};
    CallLogWindow log{recorder};

    RecordedForm()
    {
        form.buildPages(); // its controls are found by name
        // Comes after buildPages, so the fields and grids whose menus must offer the log exist by
        // then.
        log.offerOn(form);
    }

    template <class T = QWidget> T* control(const QString& name) const
    {
        // Searches below the form only; the log window's own controls are found through
        // log.findChild.
        T* found = form.findChild<T*>(name);
        if (!found)
            qFatal("no control named %s", qPrintable(name));
        return found;
    }
    void type(const QString& name, const QString& text) const { control<QLineEdit>(name)->setText(text); }
    void click(const QString& name) const { control<QPushButton>(name)->click(); }
    // DLLStart, then Set_VID_PID with Microchip's VID and the MCP2221's PID.
    void startWithVidPid() const
    {
        // Leaves two calls in the log, DllInit and SetUsbVidPid, which the tests count as their
        // first two rows. Typing into a field makes no call.
        click("Button_DLLStart");
        // These two fields take hexadecimal digits without a $: 04D8 is 1240 and 00DD is 221, the
        // decimal numbers the log shows as arguments.
        type("Edit_New_VID", "04D8");
        type("Edit_New_PID", "00DD");
        click("Button_Set_VID_PID");
    }
    // The calls reach the log through the window's event loop.
    int rows() const
    {
        // Without this turn of the event loop the model would still show the state before the
        // latest presses. A test therefore calls rows() after pressing and before it reads any
        // cell.
        QCoreApplication::processEvents();
        return log.model().rowCount();
    }
    // Reads the model as it stands and does not process events itself. Rows count from 0 while the
    // Sequence column counts from 1.
    QString cell(int row, int column) const { return log.model().index(row, column).data().toString(); }
};

// The entries of the menu a right click on `target` opens; the menu is closed again.
QStringList contextMenuEntries(QWidget* target)
{
    // A disabled entry comes back with " (off)" added, so a test that finds the plain name knows
    // that the entry can be chosen.
    return chooseFromContextMenu(target, QPoint(5, 5), QString());
}

} // namespace

class CallLogTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPressShowsItsCallsWithArgumentsResultsAndOutputs()
    {
        RecordedForm f;
        f.startWithVidPid();
        f.click("Button_Get_Firmvare_Version");
        QCOMPARE(f.rows(), 3);
        QCOMPARE(f.cell(0, CallLogModel::Function), QString("DllInit"));
        QCOMPARE(f.cell(1, CallLogModel::Sequence), QString("2"));
        QCOMPARE(f.cell(1, CallLogModel::Arguments), QString("$04D8, $00DD")); // as the USB page shows them
        QCOMPARE(f.cell(1, CallLogModel::Result), QString("0"));
        QCOMPARE(f.cell(2, CallLogModel::Outputs).count(' '), 3); // four bytes
        QVERIFY(QTime::fromString(f.cell(2, CallLogModel::Time), "HH:mm:ss.zzz").isValid());
        bool number = false;
        f.cell(2, CallLogModel::Duration).toUInt(&number);
        QVERIFY(number);
        QCOMPARE(f.log.model().headerData(CallLogModel::Duration, Qt::Horizontal).toString(), QString("µs"));
        // The VID and PID as the USB page shows them, in hexadecimal.
        f.click("Button_Get_VID_PID");
        QCOMPARE(f.rows(), 5);
        QCOMPARE(f.cell(3, CallLogModel::Function), QString("GetUsbVid"));
        QCOMPARE(f.cell(3, CallLogModel::Result), QString("$04D8"));
        QCOMPARE(f.cell(4, CallLogModel::Result), QString("$00DD"));
    }

    void aFailedCallIsMarkedInWordsAndColour()
    {
        RecordedForm f;
        f.click("Button_DLLStart");
        f.type("Edit_R_Pin_Number", "4"); // GP0 to GP3 only
        f.click("Button_Read_GPIO_PinValue");
        QCOMPARE(f.rows(), 2);
        // Row 0 is the DllInit call, which succeeded and serves as the unmarked counterpart below.
        const QModelIndex result = f.log.model().index(1, CallLogModel::Result);
        QVERIFY2(result.data().toString().endsWith(" failed"), qPrintable(result.data().toString()));
        QVERIFY(result.data(Qt::ForegroundRole).isValid());
        // The background is asked of the Function cell, so the mark must reach beyond the Result
        // cell.
        QVERIFY(f.log.model().index(1, CallLogModel::Function).data(Qt::BackgroundRole).isValid());
        QVERIFY(!f.log.model().index(0, CallLogModel::Function).data(Qt::BackgroundRole).isValid());
        QCOMPARE(f.cell(1, CallLogModel::Outputs), QString());
    }

    void filtersByFunctionNameAndCopiesTheSelectedRows()
    {
        RecordedForm f;
        f.click("Button_DLLStart");
        f.click("Button_Get_VID_PID"); // GetUsbVid, GetUsbPid
        f.click("Button_Get_Con_Status");
        // DllInit, the two reads of the VID and PID, and GetConnectionStatus: three presses, four
        // calls.
        QCOMPARE(f.rows(), 4);
        QTableView& table = f.log.table();
        // The filter ignores case and matches inside the name: "usbp" is found in GetUsbPid but
        // not in GetUsbVid.
        f.log.findChild<QLineEdit*>("CallLogFilter")->setText("usbp");
        // table.model() is what the view shows after filtering, whereas rows() counts the log's
        // own model.
        QCOMPARE(table.model()->rowCount(), 1);
        QCOMPARE(table.model()->index(0, CallLogModel::Function).data().toString(), QString("GetUsbPid"));
        table.selectAll();
        const QStringList copied = f.log.selectedRowsText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(copied.size(), 1);
        QCOMPARE(copied[0].split('\t').size(), int(CallLogModel::ColumnCount));
        // The copied line keeps the call's number in the log, 3, and not its position in the
        // filtered table, where it is the first row.
        QCOMPARE(copied[0].split('\t')[0], QString("3"));

        f.log.findChild<QLineEdit*>("CallLogFilter")->clear();
        QCOMPARE(table.model()->rowCount(), 4);
        table.selectRow(0);
        // Adds row 3 to the selection that selectRow made, leaving a gap of two rows; the copy
        // must hold the two selected rows and not the range between them.
        table.selectionModel()->select(table.model()->index(3, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        f.log.findChild<QPushButton*>("CallLogCopy")->click();
        const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("1\t"));
        QVERIFY(lines[1].contains("\tGetConnectionStatus\t"));
    }

    void clearEmptiesTheLogAndNumberingGoesOn()
    {
        RecordedForm f;
        f.click("Button_DLLStart");
        f.click("Button_Get_Device_Count");
        QCOMPARE(f.rows(), 2);
        f.log.findChild<QPushButton*>("CallLogClear")->click();
        QCOMPARE(f.rows(), 0);
        f.click("Button_Get_Device_Count");
        QCOMPARE(f.rows(), 1);
        // The two cleared calls used up 1 and 2, so a number never refers to two calls.
        QCOMPARE(f.cell(0, CallLogModel::Sequence), QString("3"));
        QCOMPARE(f.log.findChild<QLabel*>("CallLogCount")->text(), QString("1 call"));
    }

    void aFullLogShowsTheLatestCallsAndCountsTheDropped()
    {
        SimulatedChip chip;
        // Room for five calls, small enough to overflow by hand.
        CallRecorder recorder(chip, 5);
        CallLogWindow log(recorder);
        CallLogModel& model = log.model();
        // Calls 1 to 3. They go straight to the recorder, and fetch() brings them into the model
        // without an event loop.
        for (int i = 0; i < 3; ++i)
            recorder.GetDevCount();
        model.fetch();
        QCOMPARE(model.rowCount(), 3);
        // Calls 4 to 7, with arguments 100, 102, 104 and 106. The five latest are then 3 to 7, so
        // the first row shows 3 and the last 106.
        for (int i = 0; i < 4; ++i) // two fill the log, two go past it
            recorder.SetUsbCurrentRequirement(100 + 2 * i);
        model.fetch();
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.index(0, CallLogModel::Sequence).data().toString(), QString("3"));
        QCOMPARE(model.index(4, CallLogModel::Arguments).data().toString(), QString("106"));
        // Calls 8 to 19, of which only 15 to 19 remain. Calls 8 to 14 are gone before the model
        // could fetch them, yet they must count as dropped: 19 - 5 = 14.
        for (int i = 0; i < 12; ++i) // more than the log holds, between two fetches
            recorder.GetDevCount();
        model.fetch();
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.index(0, CallLogModel::Sequence).data().toString(), QString("15"));
        QCOMPARE(model.dropped(), 14u);
        QCOMPARE(log.findChild<QLabel*>("CallLogCount")->text(), QString("5 calls; 14 older ones dropped"));
    }

    // With a filter typed, a call the filter passes by announces nothing to the table, one it lets
    // through is one row more, and one let go at the top of a full log is one row less.
    void aFilteredFullLogTakesInOnlyWhatChanged()
    {
        SimulatedChip chip;
        CallRecorder recorder(chip, 6);
        CallLogWindow log(recorder);
        for (int i = 0; i < 6; ++i) // GetUsbVid at 1, 4
            i % 3 == 0 ? recorder.GetUsbVid() : recorder.GetDevCount();
        log.model().fetch();
        log.findChild<QLineEdit*>("CallLogFilter")->setText("USBVID");
        QAbstractItemModel* shown = log.table().model();
        const auto sequences = [shown] {
            QStringList numbers;
            for (int row = 0; row < shown->rowCount(); ++row)
                numbers << shown->index(row, CallLogModel::Sequence).data().toString();
            return numbers.join(' ');
        };
        QCOMPARE(sequences(), QString("1 4"));
        QSignalSpy changed(shown, &QAbstractItemModel::dataChanged), inserted(shown, &QAbstractItemModel::rowsInserted),
            removed(shown, &QAbstractItemModel::rowsRemoved), reset(shown, &QAbstractItemModel::modelReset),
            layout(shown, &QAbstractItemModel::layoutChanged);
        const auto announced = [&] {
            const QString what = QString("changed %1 inserted %2 removed %3 reset %4 layout %5")
                                     .arg(changed.count())
                                     .arg(inserted.count())
                                     .arg(removed.count())
                                     .arg(reset.count())
                                     .arg(layout.count());
            for (QSignalSpy* spy : {&changed, &inserted, &removed, &reset, &layout})
                spy->clear();
            return what;
        };

        recorder.GetDevCount(); // 7: call 1 goes, which the filter let through
        log.model().fetch();
        QCOMPARE(sequences(), QString("4"));
        QCOMPARE(announced(), QString("changed 0 inserted 0 removed 1 reset 0 layout 0"));
        recorder.GetDevCount(); // 8: call 2 goes, which it did not
        log.model().fetch();
        QCOMPARE(announced(), QString("changed 0 inserted 0 removed 0 reset 0 layout 0"));
        recorder.GetUsbVid(); // 9 comes as 3 goes
        log.model().fetch();
        QCOMPARE(sequences(), QString("4 9"));
        QCOMPARE(announced(), QString("changed 0 inserted 1 removed 0 reset 0 layout 0"));
        recorder.GetUsbVid(); // 10 comes as 4 goes: the row shows the next call
        log.model().fetch();
        QCOMPARE(sequences(), QString("9 10"));
        QCOMPARE(announced().left(9), QString("changed 1"));
        QCOMPARE(log.findChild<QLabel*>("CallLogCount")->text(), QString("2 of 6 calls shown; 4 older ones dropped"));

        log.findChild<QLineEdit*>("CallLogFilter")->clear();
        QCOMPARE(sequences(), QString("5 6 7 8 9 10"));
        QCOMPARE(log.findChild<QLabel*>("CallLogCount")->text(), QString("6 calls; 4 older ones dropped"));
    }

    // The count says how many the filter shows of how many, the thousands apart.
    void theCountSaysHowManyOfHowManyAreShown()
    {
        SimulatedChip chip;
        CallRecorder recorder(chip);
        CallLogWindow log(recorder);
        for (int i = 0; i < 4370; ++i)
            i % 874 == 0 ? recorder.GetUsbVid() : recorder.GetDevCount();
        log.model().fetch();
        auto* count = log.findChild<QLabel*>("CallLogCount");
        QCOMPARE(count->text(), QString("4 370 calls"));
        log.findChild<QLineEdit*>("CallLogFilter")->setText("vid");
        QCOMPARE(count->text(), QString("5 of 4 370 calls shown"));
        log.findChild<QLineEdit*>("CallLogFilter")->setText("no such function");
        QCOMPARE(count->text(), QString("0 of 4 370 calls shown"));
    }

    // The widths a person gave the columns stay as they were through a filter typed and cleared.
    void columnWidthsSurviveAChangeOfTheFilter()
    {
        RecordedForm f;
        f.click("Button_DLLStart");
        f.click("Button_Get_VID_PID");
        f.rows();
        f.log.resize(900, 300);
        f.log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.log));
        QHeaderView* columns = f.log.table().horizontalHeader();
        columns->resizeSection(CallLogModel::Function, 260);
        columns->resizeSection(CallLogModel::Arguments, 90);
        QList<int> before;
        for (int column = 0; column < CallLogModel::ColumnCount; ++column)
            before << columns->sectionSize(column);
        auto* filter = f.log.findChild<QLineEdit*>("CallLogFilter");
        for (const char* text : {"usb", "usbp", "", "nothing", ""}) {
            filter->setText(text);
            QCoreApplication::processEvents();
            QList<int> after;
            for (int column = 0; column < CallLogModel::ColumnCount; ++column)
                after << columns->sectionSize(column);
            QCOMPARE(after, before);
        }
    }

    // The first time it opens, the log goes where it covers neither the main window nor another
    // window, as wide and high as the room there allows; with no such room, at the screen's edge.
    void opensBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QList<QRect>>("others");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("room on the right")
            << QRect(0, 0, 2560, 1400) << QRect(729, 403, 1101, 593) << QList<QRect>{} << QRect(1838, 403, 722, 440);
        QTest::newRow("left, the panel on the right")
            << QRect(0, 0, 2560, 1400) << QRect(729, 403, 1101, 593) << QList<QRect>{QRect(1838, 403, 700, 900)}
            << QRect(0, 403, 721, 440);
        QTest::newRow("narrow on the right")
            << QRect(0, 0, 1920, 1040) << QRect(409, 223, 1101, 593) << QList<QRect>{} << QRect(1518, 223, 402, 440);
        QTest::newRow("below the panel on the right")
            << QRect(0, 0, 1920, 1040) << QRect(0, 0, 1101, 593) << QList<QRect>{QRect(1109, 0, 700, 500)}
            << QRect(1109, 508, 811, 440);
        QTest::newRow("below it") << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1101, 593) << QList<QRect>{}
                                  << QRect(0, 601, 960, 423);
        QTest::newRow("no room: at the edge")
            << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 700) << QList<QRect>{} << QRect(64, 0, 960, 440);
    }
    void opensBesideTheMainWindow()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, main);
        QFETCH(QList<QRect>, others);
        QFETCH(QRect, expected);
        QCOMPARE(besideFrameGeometry(area, main, QSize(960, 440), QSize(360, 200), others), expected);
    }

    // As the program opens it, from the main window's shortcut.
    void theShortcutOpensItBesideTheMainWindow()
    {
        SimulatedChip chip;
        CallRecorder recorder(chip);
        CallLogWindow log(recorder);
        QWidget main;
        main.setGeometry(QRect(QPoint(0, 0), QSize(240, 200)));
        log.offerOn(main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(log.isVisible());
        QVERIFY2(!log.frameGeometry().intersects(main.frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(log.frameGeometry().x())
                                .arg(log.frameGeometry().y())
                                .arg(log.frameGeometry().width())
                                .arg(log.frameGeometry().height())));
    }

    // Where the screen beside the main window is narrow it shrinks, but never so far that a text
    // of its own is cut (the filter's placeholder says what the field is for), nor can a person
    // make it that small.
    void placedInANarrowRoomItCutsNoText()
    {
        SimulatedChip chip;
        CallRecorder recorder(chip);
        CallLogWindow log(recorder);
        QWidget main;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        main.setGeometry(area.adjusted(area.width() / 4, 0, -area.width() / 4, 0));
        log.offerOn(main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(log.isVisible());
        textfit::verifyNothingCut(textfit::cutTexts(log));
        // Nor made as small as it goes by hand.
        log.resize(log.minimumSizeHint());
        QTRY_COMPARE(log.size(), log.minimumSizeHint());
        textfit::verifyNothingCut(textfit::cutTexts(log));
    }

    void followsNewCallsUnlessScrolledAway()
    {
        RecordedForm f;
        // Low enough that 200 rows need a scroll bar.
        f.log.resize(800, 300);
        f.log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.log));
        for (int i = 0; i < 200; ++i)
            f.recorder.GetDevCount();
        QCOMPARE(f.rows(), 200);
        QScrollBar* scroll = f.log.table().verticalScrollBar();
        // The scroll range is settled by the event loop after the rows arrive, so this check and
        // the next are retried instead of made once.
        QTRY_VERIFY(scroll->maximum() > 0);
        QTRY_COMPARE(scroll->value(), scroll->maximum());
        // Away from the bottom, as a user reading older calls would be.
        scroll->setValue(10);
        f.recorder.GetDevCount();
        QCOMPARE(f.rows(), 201);
        // Gives a delayed scroll the time to happen; checked at once, the position could still be
        // 10 and change a moment later.
        QTest::qWait(20);
        QCOMPARE(scroll->value(), 10);
        scroll->setValue(scroll->maximum());
        // Taken before the new call, because the maximum grows with the added row.
        const int bottom = scroll->value();
        f.recorder.GetDevCount();
        QCOMPARE(f.rows(), 202);
        // Waits for the movement first: value and maximum could also be equal before the view has
        // taken in the new row.
        QTRY_VERIFY(scroll->value() > bottom);
        QCOMPARE(scroll->value(), scroll->maximum());
    }

    void opensWithCtrlLAndFromEveryFieldAndGridMenu()
    {
        RecordedForm f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        // Rules out that the window was open already, so its appearance below is the work of
        // Ctrl+L.
        QVERIFY(!f.log.isVisible());
        QTest::keyClick(&f.form, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(f.log.isVisible());
        QCOMPARE(f.log.windowTitle(), QString("Call log"));
        f.log.hide();

        for (const char* name : {"Edit_VID", "Edit_New_VID"}) {
            auto* field = f.control<QLineEdit>(name);
            const QStringList entries = contextMenuEntries(field);
            // The log's entry must come last and leave the field's usual entries in place, with
            // Copy enabled.
            QVERIFY2(entries.contains("Copy") && entries.last() == "Call log…", qPrintable(entries.join(", ")));
        }
        for (const char* name : {"StringGrid_Sen_i2c_Data", "StringGrid_Rec_i2c_Data"}) {
            auto* grid = f.control<StringGrid>(name);
            // The event goes to the viewport because that is the widget a mouse click on a scroll
            // area's contents reaches.
            const QStringList entries = contextMenuEntries(grid->viewport());
            QVERIFY2(entries.last() == "Call log…", qPrintable(entries.join(", ")));
        }
    }

    void savesCsvWithItsHeading()
    {
        RecordedForm f;
        f.startWithVidPid();
        f.click("Button_Get_Manuf");
        QTemporaryDir dir;
        QString error;
        const QString name = dir.filePath("calls.CSV");
        QVERIFY2(f.log.saveTo(name, error), qPrintable(error));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QByteArray bytes = file.readAll();
        // The byte-order mark tells a spreadsheet the text is UTF-8, so "µs" shows as it is.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF#,"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("#,Time,Function,Arguments,Result,Outputs,µs"));
        QVERIFY2(lines[2].contains(",SetUsbVidPid,\"$04D8, $00DD\",0,,"), qPrintable(lines[2]));
        QVERIFY2(lines[3].contains(",GetUsbStringManufacturer,_,0,\"\"\"Microchip Technology Inc.\"\"\","),
                 qPrintable(lines[3]));
        QVERIFY(!f.log.saveTo(dir.filePath("no-such-folder/calls.txt"), error));
        QVERIFY(!error.isEmpty());
    }

    // A session across the pages, saved as a script, replays on a fresh simulated chip: in this
    // process through the runner's steps, and with mcp2221-run itself where it is built.
    void aSessionRecordedInTheWindowReplays()
    {
        RecordedForm f;
        f.startWithVidPid();
        f.click("Button_Get_VID_PID");
        f.click("Button_Get_Manuf");
        f.click("Button_Get_Ser_Number");
        f.type("Edit_New_Cur", "250");
        f.click("Button_Set_Current_Requirement");
        f.type("Edit_GPIO_WTG", "1");
        f.click("Button_Get_GP_Pin_Configuration");
        f.type("Edit_DAC_WTS", "1");
        f.type("Edit_DAC_Vref", "2");
        f.click("Button_Set_DAC_Vref");
        f.type("Edit_DACV_WTS", "1");
        f.type("Edit_SDAC_Value", "$1F");
        f.click("Button_Set_Dac_Value");
        f.click("Button_Get_Dac_Value");
        f.click("Button_Get_ADC_Data");
        f.type("Edit_Ne_SspndPin_Val", "1");
        f.click("Button_Set_In_Pin_Val_Sspnd");
        f.click("Button_Get_In_Pin_Val_Sspnd");
        auto* send = f.control<StringGrid>("StringGrid_Sen_i2c_Data");
        const char* bytes[] = {"$00", "$48", "$65", "$6C", "$6C", "$6F"};
        for (int row = 0; row < 6; ++row)
            send->setCellText(1, row + 1, bytes[row]);
        f.type("Edit_Wi2c_Addr", "$50");
        f.type("Edit_Transm_Length", "6");
        f.type("Edit_Tr_Bus_Speed", "100000");
        f.click("Button_Write_I2C_Data");
        f.type("Edit_Transm_Length", "1");
        f.click("Button_Write_I2C_Data");
        f.type("Edit_Ri2c_Addr", "$50");
        f.type("Edit_Receive_Length", "5");
        f.type("Edit_Rec_Bus_Speed", "100000");
        f.click("Button_Read_I2C_Data");
        f.type("Edit_R_Pin_Number", "4"); // no such pin: a failed call replays as failing
        f.click("Button_Read_GPIO_PinValue");
        QCOMPARE(f.rows(), 18); // every press reached the library

        QTemporaryDir dir;
        const QString name = dir.filePath("session.txt");
        QString error;
        QVERIFY2(f.log.saveTo(name, error), qPrintable(error));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const std::string text = file.readAll().toStdString();
        QVERIFY2(text.find("ReadI2cData($50, _, 5, 100000) -> 0 [48 65 6C 6C 6F]") != std::string::npos, text.c_str());
        QVERIFY2(text.find(" failed") == std::string::npos, "the script holds the result, not the log's words");

        const script::Script read = script::read(text);
        QVERIFY2(read.errors.empty(), read.errors.empty() ? "" : read.errors.first[0].message.c_str());
        QCOMPARE(int(read.lines.size()), f.rows());
        for (const script::Line& line : read.lines)
            QVERIFY2(line.result.has_value(), script::formatLine(line).c_str());
        SimulatedChip fresh;
        CallRecorder recorder(fresh, 1);
        std::ostringstream out, errors;
        QCOMPARE(runScript(text, "session.txt", &recorder, {}, out, errors), 0);
        QCOMPARE(QString::fromStdString(errors.str()), QString());
        // What it writes is the session as saved: every line matched, so none changed.
        QCOMPARE(QString::fromStdString(out.str()), QString::fromStdString(text));

#ifdef MCP2221_RUN
        QProcess runner;
        runner.start(QStringLiteral(MCP2221_RUN), {name});
        QVERIFY(runner.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(runner.readAllStandardError()), QString());
        QCOMPARE(runner.exitCode(), 0);
        // Its output is the same script again.
        QCOMPARE(QString::fromUtf8(runner.readAllStandardOutput()), QString::fromStdString(out.str()));
#endif
    }
};

BRIDGE_TEST_MAIN(CallLogTest)
#include "CallLogTest.moc"
