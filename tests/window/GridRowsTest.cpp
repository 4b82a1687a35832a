// The I2C grids' texts in and out: pasted (Ctrl+V, "Paste"), loaded and saved, in either form,
// refused whole when they would need rows beyond the grid's last, and converted only at the
// press, as typed texts are.

#include "window/GridRows.h"
#include "support/WindowTestSupport.h"
#include "window/StringGrid.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <string>
#include <vector>

Q_DECLARE_METATYPE(RowsFormat)

namespace {

const QString kEllipsis = QString(QChar(0x2026));

// The form on its I2C page, shown so that keys and menus reach the grids, with the files its
// "Save rows…" and "Load rows…" ask for given by the test.
struct GridForm : FormFixture
{
    QTemporaryDir folder;
    QString chosenFile; // what the next question for a file name is answered with
    QStringList asked;  // "save" or "load", for every question

    GridForm()
    {
        form.show();
        control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet9"));
        setRowsFileChooser([this](QWidget*, RowsFileUse use) {
            asked << (use == RowsFileUse::Save ? "save" : "load");
            return chosenFile;
        });
    }
    ~GridForm() { setRowsFileChooser({}); }
    GridForm(const GridForm&) = delete;
    GridForm& operator=(const GridForm&) = delete;

    StringGrid* send() const { return control<StringGrid>("StringGrid_Sen_i2c_Data"); }
    StringGrid* receive() const { return control<StringGrid>("StringGrid_Rec_i2c_Data"); }
    QString path(const QString& name) const { return folder.filePath(name); }

    // The value column, rows 1 to the grid's last.
    static QStringList values(const StringGrid* grid)
    {
        QStringList texts;
        for (int r = 1; r < grid->gridRowCount(); ++r)
            texts << grid->cellText(1, r);
        return texts;
    }
    // Entries of the grid's right-click menu over its row `row`, choosing `choice`.
    static QStringList menu(StringGrid* grid, int row, const QString& choice)
    {
        const QRect cell = grid->visualItemRect(grid->item(row - 1, 0));
        return chooseFromContextMenu(grid->viewport(), cell.center(), choice);
    }
    // Reads `count` bytes, byte k being 16 × (k + 1).
    void readBytes(int count)
    {
        library.ReadI2cDataHook = [](int32_t, uint8_t* bytes, int32_t n, int32_t) {
            for (int32_t k = 0; k < n; ++k)
                bytes[k] = static_cast<uint8_t>(0x10 * (k + 1));
            return 0;
        };
        type("Edit_Ri2c_Addr", "$50");
        type("Edit_Receive_Length", QString::number(count));
        type("Edit_Rec_Bus_Speed", "100000");
        click("Button_Read_I2C_Data");
    }
    void writeBytes(int count)
    {
        type("Edit_Wi2c_Addr", "$50");
        type("Edit_Transm_Length", QString::number(count));
        type("Edit_Tr_Bus_Speed", "100000");
        click("Button_Write_I2C_Data");
    }
};

QStringList rowsOf(int count, const QString& prefix)
{
    QStringList texts;
    for (int k = 1; k <= count; ++k)
        texts << prefix + QString::number(k);
    return texts;
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class GridRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void textsAreReadInEitherForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<RowsFormat>("format");
        QTest::addColumn<QStringList>("values");
        const auto text = RowsFormat::Text;
        QTest::newRow("blanks, tabs, commas, line ends") << "$48 $65\t$6C,$6C\n$6F\r\n"
                                                         << text << QStringList{"$48", "$65", "$6C", "$6C", "$6F"};
        QTest::newRow("rows as Copy puts them") << "2\t32\n3\t48\r\n4\t64\n" << text << QStringList{"32", "48", "64"};
        QTest::newRow("a copied row without a value") << "1\t$A0\n2\t\n3\t7" << text << QStringList{"$A0", "", "7"};
        QTest::newRow("numbers that do not count up") << "5\t6\n9\t7" << text << QStringList{"5", "6", "9", "7"};
        QTest::newRow("three on a line") << "1\t2\t3" << text << QStringList{"1", "2", "3"};
        QTest::newRow("pairs with commas on the clipboard") << "72,101" << text << QStringList{"72", "101"};
        QTest::newRow("texts as they are") << "1A x-y $$" << text << QStringList{"1A", "x-y", "$$"};
        QTest::newRow("nothing") << " \n\t\n" << text << QStringList{};
        const auto csv = RowsFormat::Csv;
        QTest::newRow("CSV rows") << "1,$48\r\n2,\"a, \"\"b\"\"\"\n\n" << csv << QStringList{"$48", "a, \"b\""};
        QTest::newRow("CSV values") << "$48, $65\n$6C," << csv << QStringList{"$48", "$65", "$6C"};
        QTest::newRow("CSV with a byte-order mark")
            << QString(QChar(0xFEFF)) + "1,7\n2,8" << csv << QStringList{"7", "8"};
    }
    void textsAreReadInEitherForm()
    {
        QFETCH(QString, text);
        QFETCH(RowsFormat, format);
        QTEST(rowsFromText(text, format), "values");
    }

    void savedRowsReadBackAsTheyWere_data()
    {
        QTest::addColumn<RowsFormat>("format");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("text") << RowsFormat::Text << "rows.txt";
        QTest::newRow("CSV") << RowsFormat::Csv << "rows.CSV";
    }
    void savedRowsReadBackAsTheyWere()
    {
        QFETCH(RowsFormat, format);
        QFETCH(QString, fileName);
        QCOMPARE(rowsFormatOf(fileName), format);
        QStringList values{"$48", "", "72"};
        if (format == RowsFormat::Csv)
            values << "a, b"
                   << "say \"hi\""
                   << " padded ";
        QCOMPARE(rowsFromText(rowsToText(values, format), format), values);
    }

    void ctrlVAndPastePutTheClipboardIntoRowsFromTheCurrentOne()
    {
        GridForm f;
        StringGrid* send = f.send();
        send->setCellText(1, 1, "kept");
        send->setCellText(1, 6, "kept too");
        send->setFocus();
        send->setCurrentCell(2, 0); // row 3
        QApplication::clipboard()->setText("$48 $65\n$6C");
        QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(GridForm::values(send).mid(0, 6), (QStringList{"kept", "", "$48", "$65", "$6C", "kept too"}));
        QCOMPARE(send->gridRowCount(), 1025);

        QApplication::clipboard()->setText("1\t7\n2\t8");
        QCOMPARE(GridForm::menu(send, 10, "Paste"),
                 (QStringList{"Copy", "Paste", "Save rows" + kEllipsis, "Load rows" + kEllipsis}));
        QCOMPARE(GridForm::values(send).mid(9, 3), (QStringList{"7", "8", ""}));
        QCOMPARE(f.text("Edit_Transm_Length"), QString("Transm_Length"));

        QApplication::clipboard()->clear();
        QCOMPARE(GridForm::menu(send, 1, ""),
                 (QStringList{"Copy", "Paste (off)", "Save rows" + kEllipsis, "Load rows" + kEllipsis}));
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
        QCOMPARE(GridForm::values(receive), (QStringList{"16", "32"}));
        QCOMPARE(GridForm::menu(receive, 1, ""), (QStringList{"Copy", "Save rows" + kEllipsis}));
    }

    void dataBeyondTheLastRowIsRefusedAndTheGridLeftAsItWas()
    {
        GridForm f;
        StringGrid* send = f.send();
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
        writeFile(f.chosenFile, rowsOf(1025, "").join('\n').toUtf8());
        const ErrorBoxSeen loaded = closingErrorBox([&] { loadRows(*send); });
        QVERIFY(loaded.text.endsWith("nothing was loaded."));
        QCOMPARE(GridForm::values(send), before);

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
        receive->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 0), true);
        QTest::keyClick(receive, Qt::Key_C, Qt::ControlModifier);

        StringGrid* send = f.send();
        send->setFocus();
        send->setCurrentCell(0, 0);
        QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(GridForm::values(send).mid(0, 4), (QStringList{"16", "32", "48", ""}));

        f.library.calls.clear();
        f.writeBytes(3);
        QCOMPARE(f.library.calls, std::vector<std::string>{"WriteI2cData(80,*,3,100000)[16 32 48]"});

        // Pasted texts go in unconverted; the press converts them, as it does typed ones.
        QApplication::clipboard()->setText("$10 1A");
        QTest::keyClick(send, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(send->cellText(1, 2), QString("1A"));
        checkConversionErrorBox([&] { f.writeBytes(2); }, "1A");
    }

    void savedRowsLoadBackIntoTheSendGrid()
    {
        GridForm f;
        f.readBytes(4);
        f.chosenFile = f.path("read.csv");
        QCOMPARE(GridForm::menu(f.receive(), 1, "Save rows" + kEllipsis),
                 (QStringList{"Copy", "Save rows" + kEllipsis}));
        QCOMPARE(f.asked, QStringList{"save"});
        QCOMPARE(fileText(f.chosenFile), QByteArray("\xEF\xBB\xBF"
                                                    "1,16\n2,32\n3,48\n4,64\n"));

        StringGrid* send = f.send();
        for (int r = 1; r <= 6; ++r)
            send->setCellText(1, r, "old");
        QCOMPARE(GridForm::menu(send, 3, "Load rows" + kEllipsis).last(), "Load rows" + kEllipsis);
        QCOMPARE(GridForm::values(send).mid(0, 6), (QStringList{"16", "32", "48", "64", "", ""}));

        // The send grid saves up to its last value, as text unless the name ends in .csv.
        send->setCellText(1, 6, "$FF");
        f.chosenFile = f.path("send");
        saveRows(*send);
        QCOMPARE(fileText(f.chosenFile), QByteArray("1\t16\n2\t32\n3\t48\n4\t64\n5\t\n6\t$FF\n"));

        f.chosenFile.clear(); // cancelled: nothing changes
        loadRows(*send);
        QCOMPARE(send->cellText(1, 6), QString("$FF"));
        QCOMPARE(f.asked, (QStringList{"save", "load", "save", "load"}));

        f.chosenFile = f.path("missing.txt");
        const ErrorBoxSeen seen = closingErrorBox([&] { loadRows(*send); });
        QVERIFY2(seen.text.startsWith(f.chosenFile + " cannot be read"), qPrintable(seen.text));
        QCOMPARE(send->cellText(1, 6), QString("$FF"));
    }

    void theFileDialogAsksForAFileOfEitherForm()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QTemporaryDir folder;
        QWidget parent;
        QString answered;
        runLooking([&] { answered = rowsFileDialog(&parent, RowsFileUse::Save); },
                   [&] {
                       auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                       if (!dialog)
                           return;
                       QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                       dialog->setDirectory(folder.path());
                       dialog->selectNameFilter("CSV (*.csv)");
                       Q_EMIT dialog->filterSelected("CSV (*.csv)");
                       dialog->selectFile("rows");
                       QMetaObject::invokeMethod(dialog, "accept"); // as the Save button does
                   });
        QCOMPARE(answered, folder.filePath("rows.csv"));
    }
};

QTEST_MAIN(GridRowsTest)
#include "GridRowsTest.moc"
