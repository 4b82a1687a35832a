// The I2C grids' texts in and out: pasted (Ctrl+V, "Paste", also in an open cell editor), loaded
// and saved, in either form, with a heading passed over, and refused whole when a value cannot
// be sent, when they would need rows beyond the grid's last, or when the file fails to read.

#include "window/GridRows.h"
#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/StringGrid.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Checks the grids' text handling at two levels. The table-driven tests hand strings straight to
// readRows and rowsToText, while the rest build a GridForm, act on it with keys, menus, the
// clipboard or files, and compare the grid's whole value column and the message shown. GridForm
// answers the question for a file name from chosenFile, so a test sets that before it saves or
// loads. The clipboard outlives each form, so a test fills it itself before pasting. RowsFormat is
// declared as a metatype because the data tables carry it from their rows to QFETCH.
Q_DECLARE_METATYPE(RowsFormat)

namespace {

// The menu entries end in this single character, not in three full stops; an entry spelled with
// dots would not compare equal.
const QString kEllipsis = QString(QChar(0x2026));

// The form on its I2C page, shown so that keys and menus reach the grids, with the files its
// "Save rows…" and "Load rows…" ask for given by the test.
struct GridForm : FormFixture
{
    // Removed with its files when the form goes, so tests may reuse a file name without meeting
    // each other's files.
    QTemporaryDir folder;
    QString chosenFile; // what the next question for a file name is answered with
    // Kept in order, so a test can also see that a cancelled question was asked.
    QStringList asked;  // "save" or "load", for every question

    GridForm()
    {
        form.show();
        control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet9"));
        // The lambda reads chosenFile when the question comes, not when it is set here, so a test
        // can change the answer between two actions on the same form. An empty answer stands for a
        // cancelled dialog.
        setRowsFileChooser([this](QWidget*, RowsFileUse use) {
            asked << (use == RowsFileUse::Save ? "save" : "load");
            return chosenFile;
        });
    }
    // The chooser is set outside the form but holds its `this`; left in place, it would write to a
    // destroyed object at the next question.
    ~GridForm() { setRowsFileChooser({}); }
    // A copy's destructor would take the chooser away while the first form still needed it.
    GridForm(const GridForm&) = delete;
    GridForm& operator=(const GridForm&) = delete;

    StringGrid* send() const { return control<StringGrid>("StringGrid_Sen_i2c_Data"); }
    StringGrid* receive() const { return control<StringGrid>("StringGrid_Rec_i2c_Data"); }
    QString path(const QString& name) const { return folder.filePath(name); }

    // The value column, rows 1 to the grid's last.
    static QStringList values(const StringGrid* grid)
    {
        QStringList texts;
        // Row 0 is the heading row, so list index k holds grid row k + 1: with 1025 grid rows the
        // list has 1024 entries, and mid(2, 3) gives rows 3 to 5.
        for (int r = 1; r < grid->gridRowCount(); ++r)
            texts << grid->cellText(1, r);
        return texts;
    }
    // Entries of the grid's right-click menu over its row `row`, choosing `choice`.
    static QStringList menu(StringGrid* grid, int row, const QString& choice)
    {
        // Grid rows count from 1 and the table's items from 0, so row 10 is item 9.
        const QRect cell = grid->visualItemRect(grid->item(row - 1, 0));
        return chooseFromContextMenu(grid->viewport(), cell.center(), choice);
    }
    // Reads `count` bytes, byte k being 16 × (k + 1).
    void readBytes(int count)
    {
        // Two bytes come back as 16 and 32, four as 16, 32, 48 and 64. The cast wraps from the
        // sixteenth byte on (0x10 * 16 becomes 0), so longer reads no longer have rising values.
        library.ReadI2cDataHook = [](int32_t, uint8_t* bytes, int32_t n, int32_t) {
            for (int32_t k = 0; k < n; ++k)
                bytes[k] = static_cast<uint8_t>(0x10 * (k + 1));
            return 0;
        };
        // The press works from what the three fields hold, so they are filled first.
        type("Edit_Ri2c_Addr", "$50");
        type("Edit_Receive_Length", QString::number(count));
        type("Edit_Rec_Bus_Speed", "100000");
        click("Button_Read_I2C_Data");
    }
    void writeBytes(int count)
    {
        // The count has to be typed even after a paste, since pasting leaves the length field
        // alone. The address $50 shows up as 80 in the recorded call.
        type("Edit_Wi2c_Addr", "$50");
        type("Edit_Transm_Length", QString::number(count));
        type("Edit_Tr_Bus_Speed", "100000");
        click("Button_Write_I2C_Data");
    }
};

// Gives prefix1, prefix2 and so on; with an empty prefix and 1025 it makes one value more than the
// send grid has rows. A count of 0 gives an empty list.
QStringList rowsOf(int count, const QString& prefix)
{
    QStringList texts;
    for (int k = 1; k <= count; ++k)
        texts << prefix + QString::number(k);
    return texts;
}

// A file that cannot be opened gives a text of its own, so a comparison tells a file never written
// from one written empty.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A failure here leaves only this helper: the test is marked failed but its remaining lines
    // still run.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed, and its buffer flushed, when `file` goes out of scope; the caller's next
    // load therefore sees the whole text.
    file.write(text);
}

// A device that gives its first `good` bytes and then fails, as a disk with a bad sector does.
class FailingDevice final : public QIODevice
{
public:
    // `good` must not exceed the data's length, because readData copies up to it without looking
    // at the size.
    FailingDevice(QByteArray data, qint64 good) : data_(std::move(data)), good_(good) {}
    // Being sequential, the device has no size or position for QIODevice to rely on; reading goes
    // on until readData ends it.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // -1 reports an error where 0 would mean no more data, and the text set first is the
        // reason the loading message quotes. With 9 good bytes, a large first request gets 9 and
        // the next one gets -1.
        if (position_ >= good_) {
            setErrorString("Input/output error");
            return -1;
        }
        // Never more than was asked for, as `data` has room for maxSize bytes only, and never past
        // the good part.
        const qint64 n = std::min(maxSize, good_ - position_);
        std::copy_n(data_.constData() + position_, n, data);
        position_ += n;
        return n;
    }
    // Pure virtual in QIODevice, so it has to be here; every write is refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 good_;
    // Counted here because pos() of a sequential device stays at 0.
    qint64 position_ = 0;
};

} // namespace

// Qt Test runs the private slots in the order they stand, initTestCase first. A slot whose name
// ends in _data is not a test: it fills the table for the slot of the same name without the
// ending, which then runs once per row.
class GridRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The file dialog remembers its folder in the settings: the test's, not the user's.
        QStandardPaths::setTestModeEnabled(true);
    }

    // The column names and types must match the QFETCH and QTEST calls in the test below; a
    // mismatch shows only at run time.
    void textsAreReadInEitherForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<RowsFormat>("format");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("headingLine");
        const auto text = RowsFormat::Text;
        // Any mix of separators splits the list, and equal neighbours stay two values: $6C appears
        // twice.
        QTest::newRow("blanks, tabs, commas, line ends") << "$48 $65\t$6C,$6C\n$6F\r\n"
                                                         << text << QStringList{"$48", "$65", "$6C", "$6C", "$6F"} << 0;
        // The first column counts up by one (2, 3, 4), so it is taken as row numbers and dropped;
        // it need not start at 1.
        QTest::newRow("rows as Copy puts them") << "2\t32\n3\t48\r\n4\t64\n"
                                                << text << QStringList{"32", "48", "64"} << 0;
        // The empty value is kept as an entry; without it 7 would move up from the third place to
        // the second.
        QTest::newRow("a copied row without a value")
            << "1\t$A0\n2\t\n3\t7" << text << QStringList{"$A0", "", "7"} << 0;
        QTest::newRow("rows with lone carriage returns")
            << "1\t$10\r2\t$20\r" << text << QStringList{"$10", "$20"} << 0;
        // 5 and 9 do not follow one another, so they are no row numbers and all four numbers are
        // values.
        QTest::newRow("numbers that do not count up") << "5\t6\n9\t7" << text << QStringList{"5", "6", "9", "7"} << 0;
        QTest::newRow("three on a line") << "1\t2\t3" << text << QStringList{"1", "2", "3"} << 0;
        // A single comma pair stays ambiguous and is read as two bytes; the two lines of the next
        // case, numbered 1 and 2, are read as rows.
        QTest::newRow("one pair with a comma is two values") << "72,101" << text << QStringList{"72", "101"} << 0;
        QTest::newRow("rows of a CSV on the clipboard") << "1,$10\n2,$20" << text << QStringList{"$10", "$20"} << 0;
        QTest::newRow("nothing") << " \n\t\n" << text << QStringList{} << 0;
        QTest::newRow("heading, CSV rows on the clipboard")
            << "Byte,Value\n1,$00\n2,$48" << text << QStringList{"$00", "$48"} << 1;
        QTest::newRow("heading, copied rows")
            << "\r\nByte\tValue\r\n1\t$00\r\n2\t$48" << text << QStringList{"$00", "$48"} << 2;
        QTest::newRow("heading over a list") << "Bytes to send\n$48 $65" << text << QStringList{"$48", "$65"} << 1;
        const auto csv = RowsFormat::Csv;
        // Blanks around a quoted value are dropped, and the empty line at the end adds no value.
        QTest::newRow("CSV rows") << "1,$48\r\n2,\" $65\"\n\n" << csv << QStringList{"$48", "$65"} << 0;
        // Nor does the comma after the last value add an empty one.
        QTest::newRow("CSV values") << "$48, $65\n$6C," << csv << QStringList{"$48", "$65", "$6C"} << 0;
        // The mark must not stick to the first field, or "Byte" would not be read as a heading
        // here.
        QTest::newRow("CSV with a heading and a byte-order mark")
            << QString(QChar(0xFEFF)) + "\"Byte\",\"Value\"\n1,7\n2,8" << csv << QStringList{"7", "8"} << 1;
    }
    void textsAreReadInEitherForm()
    {
        QFETCH(QString, text);
        QFETCH(RowsFormat, format);
        const RowsRead read = readRows(text, format);
        // 0 means that no value was refused, just as a headingLine of 0 means that no line was
        // passed over; lines count from 1.
        QCOMPARE(read.badLine, 0);
        QTEST(read.values, "values");
        QTEST(read.headingLine, "headingLine");
    }

    void theFirstValueThatCannotBeSentIsNamedWithItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<RowsFormat>("format");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("value");
        const auto text = RowsFormat::Text;
        const auto csv = RowsFormat::Csv;
        // Both values are wrong and the first is the one named.
        QTest::newRow("C's hexadecimal") << "0x6C 0x6D" << text << 1 << "0x6C";
        QTest::newRow("hexadecimal without $") << "$48\n\n6C $6D" << text << 3 << "6C";
        QTest::newRow("not a hexadecimal digit") << "1\t$48\n2\t$6G" << text << 2 << "$6G";
        // $1FFFFFFFF needs 33 bits; $FFFFFFFF, the largest that fits, is accepted in the round
        // trip below.
        QTest::newRow("beyond 32 bits") << "$48,$1FFFFFFFF" << text << 1 << "$1FFFFFFFF";
        // On the first line such a word would pass as a heading; further down it is a value that
        // cannot be sent.
        QTest::newRow("a word after the first line") << "$48\nByte" << text << 2 << "Byte";
        QTest::newRow("a control character in a CSV field") << "1,$48\n2,\"$4\u00078\"" << csv << 2 << "$4\u00078";
        QTest::newRow("a line end in a CSV field") << "1,$48\n2,\"$4\n8\"" << csv << 2 << "$4\n8";
        // Quotes keep the field whole, so it is refused rather than split into $4 and 8.
        QTest::newRow("a blank in a CSV field") << "Byte,Value\n1,\"$4 8\"" << csv << 2 << "$4 8";
    }
    void theFirstValueThatCannotBeSentIsNamedWithItsLine()
    {
        QFETCH(QString, text);
        QFETCH(RowsFormat, format);
        const RowsRead read = readRows(text, format);
        QTEST(read.badLine, "line");
        QTEST(read.badValue, "value");
        // Good values before the bad one are withheld as well, such as the $48 ahead of
        // $1FFFFFFFF, so a caller has no partial list to put in.
        QCOMPARE(read.values, QStringList{});
    }

    void savedRowsReadBackAsTheyWere_data()
    {
        QTest::addColumn<RowsFormat>("format");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("text") << RowsFormat::Text << "rows.txt";
        // The capitals check that the ending is recognised in either case.
        QTest::newRow("CSV") << RowsFormat::Csv << "rows.CSV";
    }
    void savedRowsReadBackAsTheyWere()
    {
        QFETCH(RowsFormat, format);
        QFETCH(QString, fileName);
        QCOMPARE(rowsFormatOf(fileName), format);
        // The two empty values show whether gaps survive: if they were lost, 72 would return as
        // the second value instead of the third.
        const QStringList values{"$48", "", "72", "", "$FFFFFFFF"};
        const RowsRead read = readRows(rowsToText(values, format), format);
        QCOMPARE(read.values, values);
        QCOMPARE(read.headingLine, 0);
    }

    void ctrlVAndPastePutTheClipboardIntoRowsFromTheCurrentOne()
    {
        GridForm f;
        StringGrid* send = f.send();
        // Rows 1 and 6 fence the paste: three values from row 3 must fill rows 3 to 5 and touch
        // neither.
        send->setCellText(1, 1, "kept");
        send->setCellText(1, 6, "kept too");
        send->setFocus();
        send->setCurrentCell(2, 0); // row 3
        QApplication::clipboard()->setText("$48 $65\n$6C");
        QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(GridForm::values(send).mid(0, 6), (QStringList{"kept", "", "$48", "$65", "$6C", "kept too"}));
        // The heading row and 1024 data rows: pasting adds none.
        QCOMPARE(send->gridRowCount(), 1025);

        // The current row was set to 3 above, yet these values must land in rows 10 and 11, where
        // the menu was opened.
        QApplication::clipboard()->setText("1\t7\n2\t8");
        QCOMPARE(GridForm::menu(send, 10, "Paste"),
                 (QStringList{"Copy", "Paste", "Save rows" + kEllipsis, "Load rows" + kEllipsis}));
        QCOMPARE(GridForm::values(send).mid(9, 3), (QStringList{"7", "8", ""}));
        // The field still holds its initial text: pasting does not fill in the number of bytes to
        // send.
        QCOMPARE(f.text("Edit_Transm_Length"), QString("Transm_Length"));

        QApplication::clipboard()->clear();
        QCOMPARE(GridForm::menu(send, 1, ""),
                 (QStringList{"Copy", "Paste (off)", "Save rows" + kEllipsis, "Load rows" + kEllipsis}));
    }

    void ctrlVInAnOpenCellEditorPastesAsTheGridDoes()
    {
        GridForm f;
        // Without an active window the editor could lose the focus and close before the key
        // reaches it.
        QVERIFY(QTest::qWaitForWindowActive(&f.form)); // the editor keeps its focus
        StringGrid* send = f.send();
        send->setFocus();
        // The editor a double click opens on a row, or none.
        const auto openEditor = [send](int row) -> QLineEdit* {
            const QRect cell = send->visualItemRect(send->item(row - 1, 0));
            // As the platform sends a double click: a press and release, then the double click
            // in place of the second press, and its release.
            QTest::mouseClick(send->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(send->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseRelease(send->viewport(), Qt::LeftButton, {}, cell.center());
            // Editors already closed can linger as hidden children until the event loop deletes
            // them, hence the check for a visible one lying over the clicked cell.
            for (auto* editor : send->viewport()->findChildren<QLineEdit*>())
                if (editor->isVisible() && editor->geometry().contains(cell.center()))
                    return editor;
            return nullptr;
        };
        const auto editorOpen = [send] {
            const QList<QLineEdit*> editors = send->viewport()->findChildren<QLineEdit*>();
            return std::any_of(editors.begin(), editors.end(), [](const QLineEdit* e) { return e->isVisible(); });
        };

        QLineEdit* editor = openEditor(6);
        QVERIFY(editor);
        QApplication::clipboard()->setText("1\t$10\n2\t$20\n3\t$30");
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        // Rows 5 to 9: the editor was open on row 6, so that is where the three values start, and
        // the rows on either side stay empty.
        QCOMPARE(GridForm::values(send).mid(4, 5), (QStringList{"", "$10", "$20", "$30", ""}));
        QVERIFY(!editorOpen());

        // One value, even with the line end a spreadsheet copies, goes into the editor as typed.
        editor = openEditor(9);
        QVERIFY(editor);
        // setText leaves the cursor at the end, so the pasted 7F follows the $ and its line end is
        // dropped.
        editor->setText("$");
        QApplication::clipboard()->setText("7F\r\n");
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QString("$7F"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(send->cellText(1, 9), QString("$7F")); // Return commits once back in the event loop

        // The editor's own "Paste" (its right-click menu) takes rows too, but never a tab or a
        // line end into the cell.
        editor = openEditor(10);
        QVERIFY(editor);
        // The tab in front and the line end behind vanish, the tab and line end between values
        // become one blank each, and the control character is left out.
        QApplication::clipboard()->setText("\t$01\t$02\r\n$03\u0007\n");
        // Called by name, the slot is looked up in the editor's actual class, not in QLineEdit,
        // the type of the pointer.
        QMetaObject::invokeMethod(editor, "paste");
        QCOMPARE(editor->text(), QString("$01 $02 $03"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(send->cellText(1, 10), QString("$01 $02 $03"));

        // What is saved reads back into the rows it came from.
        f.chosenFile = f.path("rows.txt");
        saveRows(*send);
        QCOMPARE(fileText(f.chosenFile),
                 QByteArray("1\t\n2\t\n3\t\n4\t\n5\t\n6\t$10\n7\t$20\n8\t$30\n9\t$7F\n10\t$01 $02 $03\n"));
    }

    void aHeadingIsPassedOverAndSaidSo()
    {
        GridForm f;
        StringGrid* send = f.send();
        // Two values follow the heading, so row 3 must keep its text: a paste changes only the
        // rows it has values for.
        send->setCellText(1, 3, "kept");
        send->setFocus();
        send->setCurrentCell(0, 0);
        QApplication::clipboard()->setText("Byte,Value\n1,$00\n2,$48");
        const ErrorBoxSeen pasted = closingErrorBox([&] { QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier); });
        QCOMPARE(GridForm::values(send).mid(0, 3), (QStringList{"$00", "$48", "kept"}));
        // The values did go in, so the box is a notice and not an error.
        QVERIFY(pasted.shown && !pasted.critical);
        QCOMPARE(pasted.text, QString("Line 1 of the clipboard, “Byte,Value”, names the columns and was passed "
                                      "over; the 2 values after it were pasted."));

        f.chosenFile = f.path("bytes.csv");
        writeFile(f.chosenFile, "Byte,Value\r\n1,$01\r\n2,$02\r\n3,$03\r\n");
        const ErrorBoxSeen loaded = closingErrorBox([&] { loadRows(*send); });
        QCOMPARE(GridForm::values(send).mid(0, 4), (QStringList{"$01", "$02", "$03", ""}));
        QCOMPARE(loaded.text, QString("Line 1 of bytes.csv, “Byte,Value”, names the columns and was passed over; "
                                      "the 3 values after it were loaded."));

        // A file without values leaves the grid as it was, rather than emptying it.
        const QStringList before = GridForm::values(send);
        // An empty file, one with just a byte-order mark and a line end, and one with just a
        // heading: none of them holds a value.
        for (const QByteArray& empty : {QByteArray(), QByteArray("\xEF\xBB\xBF\r\n"), QByteArray("Byte,Value\n")}) {
            writeFile(f.chosenFile, empty);
            const ErrorBoxSeen seen = closingErrorBox([&] { loadRows(*send); });
            QVERIFY2(seen.text.endsWith("nothing was loaded."), qPrintable(seen.text));
            QCOMPARE(GridForm::values(send), before);
        }
    }

    void aValueThatCannotBeSentIsNamedAndNothingGoesIn()
    {
        GridForm f;
        StringGrid* send = f.send();
        send->setCellText(1, 1, "$AA");
        send->setCellText(1, 5, "$EE");
        const QStringList before = GridForm::values(send);
        send->setFocus();
        send->setCurrentCell(1, 0);
        QApplication::clipboard()->setText("$10\n$20 0x6C\n$\u001B[2J");
        const ErrorBoxSeen pasted = closingErrorBox([&] { QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier); });
        QCOMPARE(pasted.text, QString("Line 2 of the clipboard holds “0x6C”, which is no byte the grid can send: a "
                                      "byte is a number in decimal, or in hexadecimal after \"$\" (such as $6C). "
                                      "Nothing was pasted."));
        QCOMPARE(GridForm::values(send), before);

        // A control character is shown, not sent to the screen, and a long text is cut.
        f.chosenFile = f.path("bytes.txt");
        writeFile(f.chosenFile, "1\t$01\n2\t$\x1B[2J" + QByteArray(60, 'A') + "\n");
        const ErrorBoxSeen loaded = closingErrorBox([&] { loadRows(*send); });
        // The value is cut after 40 characters, the control character counting as one though it is
        // shown as four: $, \x1B, [, 2 and J make five, and 35 of the 60 A's follow.
        QVERIFY2(loaded.text.startsWith("Line 2 of bytes.txt holds “$\\x1B[2J" + QString(35, 'A') + "…”, which"),
                 qPrintable(loaded.text));
        QCOMPARE(GridForm::values(send), before);
    }

    void theReceiveGridTakesNoPaste()
    {
        GridForm f;
        f.readBytes(2);
        StringGrid* receive = f.receive();
        receive->setFocus();
        receive->setCurrentCell(0, 0);
        QApplication::clipboard()->setText("99");
        QTest::keyClick(receive, Qt::Key_V, Qt::ControlModifier);
        // The receive grid has just as many rows as bytes read, so the list ends after two. A
        // paste that got through would show 99 in row 1.
        QCOMPARE(GridForm::values(receive), (QStringList{"16", "32"}));
        QCOMPARE(GridForm::menu(receive, 1, ""), (QStringList{"Copy", "Save rows" + kEllipsis}));
    }

    void dataBeyondTheLastRowIsRefusedAndTheGridLeftAsItWas()
    {
        GridForm f;
        StringGrid* send = f.send();
        // Row 1020 is the first the paste would reach, so even a partly done paste would show
        // here.
        send->setCellText(1, 1020, "before");
        const QStringList before = GridForm::values(send);
        send->setFocus();
        send->setCurrentCell(1019, 0); // row 1020: five values fit, six do not
        QApplication::clipboard()->setText("1 2 3 4 5 6");
        const ErrorBoxSeen pasted = closingErrorBox([&] { QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier); });
        QVERIFY(pasted.shown);
        QCOMPARE(pasted.text,
                 QString("These 6 values need rows 1020 to 1025, and the grid ends at row 1024: nothing was pasted."));
        QCOMPARE(GridForm::values(send), before);

        f.chosenFile = f.path("long.txt");
        // One value more than the 1024 rows; loading starts at row 1 whatever the current row is.
        writeFile(f.chosenFile, rowsOf(1025, "").join('\n').toUtf8());
        const ErrorBoxSeen loaded = closingErrorBox([&] { loadRows(*send); });
        QVERIFY(loaded.text.endsWith("nothing was loaded."));
        QCOMPARE(GridForm::values(send), before);

        // The other side of the limit: five values from row 1020 end exactly at 1024, go in
        // without a message and replace "before".
        QApplication::clipboard()->setText("1 2 3 4 5");
        QVERIFY(!closingErrorBox([&] { QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier); }).shown);
        QCOMPARE(GridForm::values(send).mid(1019), (QStringList{"1", "2", "3", "4", "5"}));
    }

    void rowsCopiedFromAReadArePastedAndWrittenAtThePress()
    {
        GridForm f;
        f.readBytes(3);
        StringGrid* receive = f.receive();
        receive->setFocus();
        receive->setCurrentCell(0, 0);
        // setCurrentCell selects one cell only; the range covers table rows 0 to 2, the three
        // bytes read.
        receive->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 0), true);
        QTest::keyClick(receive, Qt::Key_C, Qt::ControlModifier);

        StringGrid* send = f.send();
        send->setFocus();
        send->setCurrentCell(0, 0);
        QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(GridForm::values(send).mid(0, 4), (QStringList{"16", "32", "48", ""}));

        // The read was recorded as well; once it is cleared, the list compared below holds the
        // write alone.
        f.library.calls.clear();
        f.writeBytes(3);
        QCOMPARE(f.library.calls, std::vector<std::string>{"WriteI2cData(80,*,3,100000)[16 32 48]"});
    }

    void savedRowsLoadBackIntoTheSendGrid()
    {
        GridForm f;
        f.readBytes(4);
        f.chosenFile = f.path("read.csv");
        QCOMPARE(GridForm::menu(f.receive(), 1, "Save rows" + kEllipsis),
                 (QStringList{"Copy", "Save rows" + kEllipsis}));
        QCOMPARE(f.asked, QStringList{"save"});
        // The literal is split after the byte-order mark because a \x escape takes every
        // hexadecimal digit that follows: joined, \xBF would swallow the 1.
        QCOMPARE(fileText(f.chosenFile), QByteArray("\xEF\xBB\xBF"
                                                    "1,16\n2,32\n3,48\n4,64\n"));

        StringGrid* send = f.send();
        // Six old rows against four loaded ones: a load replaces the whole column, so rows 5 and 6
        // must come out empty, where a paste would have left them.
        for (int r = 1; r <= 6; ++r)
            send->setCellText(1, r, "old");
        QCOMPARE(GridForm::menu(send, 3, "Load rows" + kEllipsis).last(), "Load rows" + kEllipsis);
        QCOMPARE(GridForm::values(send).mid(0, 6), (QStringList{"16", "32", "48", "64", "", ""}));

        // The send grid saves up to its last value, as text unless the name ends in .csv.
        send->setCellText(1, 6, "$FF");
        f.chosenFile = f.path("send");
        saveRows(*send);
        // Row 5 is empty but still written, so that $FF stays in row 6 when the file is read back.
        QCOMPARE(fileText(f.chosenFile), QByteArray("1\t16\n2\t32\n3\t48\n4\t64\n5\t\n6\t$FF\n"));

        f.chosenFile.clear(); // cancelled: nothing changes
        loadRows(*send);
        QCOMPARE(send->cellText(1, 6), QString("$FF"));
        // The cancelled load is in the list too, so it was the empty answer, not a missing
        // question, that left the grid alone.
        QCOMPARE(f.asked, (QStringList{"save", "load", "save", "load"}));

        f.chosenFile = f.path("missing.txt");
        const ErrorBoxSeen seen = closingErrorBox([&] { loadRows(*send); });
        QVERIFY2(seen.text.startsWith(f.chosenFile + " cannot be read"), qPrintable(seen.text));
        QCOMPARE(send->cellText(1, 6), QString("$FF"));
    }

    void aFailedReadIsAMessageAndTheGridStaysAsItWas()
    {
        GridForm f;
        StringGrid* send = f.send();
        for (int r = 1; r <= 4; ++r)
            send->setCellText(1, r, "old");
        const QStringList before = GridForm::values(send);

        // Nine bytes of rows, then the disk fails.
        FailingDevice device("$01 $02 $03 $04 $05", 9);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const ErrorBoxSeen failed = closingErrorBox([&] { loadRowsFrom(*send, device, f.path("rows.txt")); });
        QCOMPARE(failed.text, f.path("rows.txt") + " could not be read to its end: Input/output error. Nothing was "
                                                   "loaded.");
        QCOMPARE(GridForm::values(send), before);

        // Files that really fail: a folder, and where there is one, a file whose read fails.
        QStringList failing{f.folder.path()};
#ifdef Q_OS_LINUX
        // Opens like a file, but reading from its start fails because nothing is mapped at address
        // 0.
        failing << "/proc/self/mem";
#endif
        for (const QString& path : failing) {
            f.chosenFile = path;
            const ErrorBoxSeen seen = closingErrorBox([&] { loadRows(*send); });
            // " c" fits both "cannot be read" and "could not be read", as the failure may come at
            // opening or at reading.
            QVERIFY2(seen.shown && seen.text.startsWith(path + " c"), qPrintable(seen.text));
            QCOMPARE(GridForm::values(send), before);
        }
    }

    void theFileDialogAsksForAFileOfEitherForm()
    {
        // A native dialog is no Qt widget, so activeModalWidget would not find a QFileDialog to
        // work with.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QTemporaryDir folder;
        QWidget parent;
        QString answered;
        // The dialog blocks the first function until it is answered, so the second one has to act
        // while it is open.
        runLooking([&] { answered = rowsFileDialog(&parent, RowsFileUse::Save); },
                   [&] {
                       auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                       if (!dialog)
                           return;
                       QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                       dialog->setDirectory(folder.path());
                       dialog->selectNameFilter("CSV (*.csv)");
                       // Selecting a filter from code does not send the signal that a user's
                       // choice does, so it is sent here.
                       Q_EMIT dialog->filterSelected("CSV (*.csv)");
                       typeIntoFileDialog(dialog, "rows");
                   });
        // Only "rows" was typed: the ending comes from the chosen filter.
        QCOMPARE(answered, folder.filePath("rows.csv"));
    }
};

// The .moc line below must stay: Q_OBJECT stands in a .cpp file here, and the class's meta-object
// code comes in through that include.
BRIDGE_TEST_MAIN(GridRowsTest)
#include "GridRowsTest.moc"
