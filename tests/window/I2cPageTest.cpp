// The I2C Operations page: its controls and focus order, the two grids, the read and write
// handlers with their own length handling, the stop button, and a round trip through the
// simulated chip's EEPROM.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/StringGrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTabWidget>

#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the page as a user would, through its named widgets, and compares what the grids and
// result fields then show. I2cPage adds helpers to the shared fixture: fill in one side's three
// fields and press its button, read back a grid column or a pair of result fields. The fixture's
// library logs the calls that reach it and answers from hooks or preset results, so a refused
// input shows as an empty log. The last test uses SimulatedForm instead, where written bytes can
// be read back. Grid texts are addressed by column, then row, and row 0 is the header.
const char* const kReceiveGrid = "StringGrid_Rec_i2c_Data";
const char* const kSendGrid = "StringGrid_Sen_i2c_Data";

struct I2cPage : FormFixture
{
    StringGrid* grid(const char* name) const { return control<StringGrid>(name); }
    // Selecting the page has an effect of its own: the send grid gets its row numbers only then.
    void showPage() const { control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet9")); }
    // The window shown and active, so that the keyboard reaches it, on this page.
    bool showActivePage()
    {
        form.show();
        // The outcome is returned, not verified here, because QVERIFY leaves only the function it
        // stands in; the calling test has to stop itself.
        const bool active = QTest::qWaitForWindowActive(&form);
        showPage();
        return active;
    }
    void leavePage() const { control<QTabWidget>("PageControl1")->setCurrentIndex(0); }

    // Retypes address and speed on every call, so only the length varies. A test that wants a bad
    // address must type the fields and click by itself. $50 is hexadecimal and reaches the library
    // as 80.
    void read(const QString& length)
    {
        type("Edit_Ri2c_Addr", "$50");
        type("Edit_Receive_Length", length);
        type("Edit_Rec_Bus_Speed", "100000");
        click("Button_Read_I2C_Data");
    }
    // The library's read fills byte k with first + k.
    void readBytesFrom(uint8_t first)
    {
        // The hook runs later, at the click, so it holds its own copy of first. It stays in force
        // until a test assigns another one.
        library.ReadI2cDataHook = [first](int32_t, uint8_t* bytes, int32_t count, int32_t) {
            // The cast keeps the low eight bits: from 254 the bytes run 254, 255, 0, 1.
            for (int32_t k = 0; k < count; ++k)
                bytes[k] = static_cast<uint8_t>(first + k);
            return 0;
        };
    }
    void write(const QString& length)
    {
        type("Edit_Wi2c_Addr", "$50");
        type("Edit_Transm_Length", length);
        type("Edit_Tr_Bus_Speed", "100000");
        click("Button_Write_I2C_Data");
    }
    // The list has one entry per grid row, the header row included, so its index is the grid row
    // number.
    QStringList column(const char* name, int col) const
    {
        QStringList texts;
        for (int r = 0; r < grid(name)->gridRowCount(); ++r)
            texts << grid(name)->cellText(col, r);
        return texts;
    }
    // Response 1 holds the number and Response 2 the word, so an expected pair reads like "0",
    // "OK".
    QStringList results(const char* first, const char* second) const { return {text(first), text(second)}; }
};

// A null QString compares equal to an empty one, so these entries match a blank cell of either
// kind.
QStringList empties(int n)
{
    QStringList texts;
    for (int r = 0; r < n; ++r)
        texts << QString();
    return texts;
}

// Gives n + 1 entries, as the header row comes first and is blank: numbered(4) is "", "1", "2",
// "3", "4" and fits a grid of five rows.
QStringList numbered(int n)
{
    QStringList texts{""};
    for (int r = 1; r <= n; ++r)
        texts << QString::number(r);
    return texts;
}

} // namespace

// Qt Test runs each private slot as a separate test. The class has no members and every slot
// builds its own form, so a slot can be run alone.
class I2cPageTest : public QObject
{
    Q_OBJECT

private slots:
    void everyControlAtItsPlace()
    {
        I2cPage f;
        QCOMPARE(f.control<QGroupBox>("GroupBox14")->title(), QString("READ / GET"));
        QCOMPARE(f.control("GroupBox14")->geometry(), QRect(8, 8, 513, 433));
        QCOMPARE(f.control<QGroupBox>("GroupBox15")->title(), QString("WRITE / SET"));
        QCOMPARE(f.control("GroupBox15")->geometry(), QRect(528, 8, 529, 425));
        struct Control
        {
            const char* name;
            const char* text; // nullptr for the grids
            QRect geometry;
            bool input;
        };
        // The rectangles are relative to the parent group box, which is why x starts again from
        // small values where the write controls begin.
        const Control controls[] = {
            {"Label34", "Eingaben (grüne Felder)", {120, 16, 137, 13}, false},
            {"Label56", "Response 2", {296, 16, 68, 13}, false},
            {"Label57", "Response 1", {429, 16, 68, 13}, false},
            {"Button_Read_I2C_Data", "Read_I2C_Data", {8, 40, 105, 25}, false},
            {"Edit_Ri2c_Addr", "Ri2c_Addr", {120, 40, 121, 21}, true},
            {"Edit_Receive_Length", "Receive_Length", {248, 40, 121, 21}, true},
            {"Edit_Rec_Bus_Speed", "Rec_Bus_Speed", {376, 40, 121, 21}, true},
            {"Edit_i2C_Re_Res2", "i2C_Re_Res2", {248, 72, 121, 21}, false},
            {"Edit_i2C_Re_Res1", "i2C_Re_Res1", {376, 72, 121, 21}, false},
            {"Label62", "I2C Received Data", {8, 80, 109, 13}, false},
            {kReceiveGrid, nullptr, {8, 96, 169, 281}, false},
            {"Label60", "Eingaben (grüne Felder)", {136, 16, 137, 13}, false},
            {"Label59", "Response 2", {312, 16, 68, 13}, false},
            {"Label58", "Response 1", {445, 16, 68, 13}, false},
            {"Button_Write_I2C_Data", "Write_I2C_Data", {8, 40, 121, 25}, false},
            {"Edit_Wi2c_Addr", "Wi2c_Addr", {136, 40, 121, 21}, true},
            {"Edit_Transm_Length", "Transm_Length", {264, 40, 121, 21}, true},
            {"Edit_Tr_Bus_Speed", "Tr_Bus_Speed", {392, 40, 121, 21}, true},
            {"Edit_i2C_Wr_Res2", "i2C_Wr_Res2", {264, 72, 121, 21}, false},
            {"Edit_i2C_Wr_Res1", "i2C_Wr_Res1", {392, 72, 121, 21}, false},
            {"Label61", "I2C Data Input:", {16, 80, 88, 13}, false},
            {kSendGrid, nullptr, {8, 96, 161, 281}, false},
            {"Button_Stop_I2C_DataTransfer", "Stop_I2C_DataTransfer", {8, 384, 161, 25}, false},
            {"Edit_Stop_Res2", "Stop_Res2", {264, 384, 121, 21}, false},
            {"Edit_Stop_Res1", "Stop_Res1", {392, 384, 121, 21}, false},
        };
        // Collects the six green edit fields in table order. The send grid also takes input but is
        // not among them; its colour and editing are tested with the grids.
        QStringList inputs;
        for (const Control& c : controls) {
            QWidget* widget = f.control(c.name);
            QVERIFY2(widget->geometry() == c.geometry, c.name);
            const bool inReadBox = widget->parentWidget() == f.control("GroupBox14");
            // A widget has one parent, so the two tests can't both be true. They are equal only
            // when both are false, which means that the control sits in neither box.
            QVERIFY2(inReadBox != (widget->parentWidget() == f.control("GroupBox15")), c.name);
            if (c.text)
                QVERIFY2(shownText(widget) == QString::fromUtf8(c.text), c.name);
            if (c.input)
                inputs << c.name;
        }
        checkInputFields(*f.control("TabSheet9"), inputs);
    }

    void focusGoesThroughReadThenWrite()
    {
        I2cPage f;
        // The response fields are left out, because they only show results and the keyboard passes
        // them by.
        const QStringList order{
            "Button_Read_I2C_Data",        "Edit_Ri2c_Addr", "Edit_Receive_Length", "Edit_Rec_Bus_Speed", kReceiveGrid,
            "Button_Write_I2C_Data",       "Edit_Wi2c_Addr", "Edit_Transm_Length",  "Edit_Tr_Bus_Speed",  kSendGrid,
            "Button_Stop_I2C_DataTransfer"};
        checkFocusOrder(*f.control("TabSheet9"), order);
    }

    void gridsBeforeAndAfterThePageIsShown()
    {
        I2cPage f;
        StringGrid* send = f.grid(kSendGrid);
        StringGrid* receive = f.grid(kReceiveGrid);
        // One header row and 1024 rows of data, the largest length the page accepts.
        QCOMPARE(send->gridRowCount(), 1025);
        QCOMPARE(receive->gridRowCount(), 5);
        QCOMPARE(f.column(kReceiveGrid, 0), empties(5));
        QCOMPARE(f.column(kSendGrid, 0), empties(1025)); // not numbered until shown
        QCOMPARE(f.column(kSendGrid, 1), empties(1025));

        f.showPage();
        QCOMPARE(f.column(kSendGrid, 0), numbered(1024));
        QCOMPARE(f.column(kSendGrid, 1), empties(1025));
        QCOMPARE(f.column(kReceiveGrid, 0), empties(5));
        // Neither building the form nor showing the page may call the library.
        QVERIFY(f.library.untouched());

        for (StringGrid* grid : {send, receive}) {
            QCOMPARE(grid->verticalHeader()->sectionSize(0), 24);
            QCOMPARE(grid->horizontalHeader()->height(), 24);
        }
        // item() counts in table cells, which start below the header and right of the number
        // column: item(0, 0) is grid column 1, row 1.
        QVERIFY(send->item(0, 0)->flags() & Qt::ItemIsEditable);
        // Qt opens an editor for the user only if the item is editable and the view has a trigger
        // for it, so both are checked, here and for the receive grid.
        QVERIFY(send->editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(!(receive->item(0, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(receive->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Light green marks input, as the label "grüne Felder" (green fields) tells the user.
        QCOMPARE(send->palette().color(QPalette::Base), QColor(0x80FF80));
        QVERIFY(receive->palette().color(QPalette::Base) != QColor(0x80FF80));
    }

    void typedCellsSurviveAPageChange()
    {
        I2cPage f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.showPage();
        StringGrid* send = f.grid(kSendGrid);
        send->setFocus();
        send->setCurrentCell(2, 0);    // grid row 3
        QApplication::processEvents(); // the view lays out its rows
        // The key that opens the editor is also the first character of its text, so 4 followed by
        // 2 gives 42.
        QTest::keyClick(send, Qt::Key_4);
        auto* editor = send->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_2);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its text over
        QCOMPARE(send->cellText(1, 3), QString("42"));
        QCOMPARE(send->currentRow(), 3); // Enter went on to the next row
        QCOMPARE(QApplication::focusWidget(), send);

        // Spoils a row number on purpose. The last check can then pass only if showing the page
        // writes the numbers again, while the typed 42 must survive that.
        send->setCellText(0, 3, "x");
        // Leaving is needed: selecting the page that is already current would change nothing.
        f.leavePage();
        f.showPage();
        QCOMPARE(send->cellText(1, 3), QString("42"));
        QCOMPARE(f.column(kSendGrid, 0), numbered(1024));
    }

    void tabLeavesTheReceiveGridAtOnce()
    {
        I2cPage f;
        QVERIFY(f.showActivePage());
        StringGrid* receive = f.grid(kReceiveGrid);
        for (const auto& [key, next] :
             {std::pair{Qt::Key_Tab, "Button_Write_I2C_Data"}, std::pair{Qt::Key_Backtab, "Edit_Rec_Bus_Speed"}}) {
            // Each pass sets the focus again, since the key of the pass before has moved it to
            // another control.
            receive->setFocus();
            receive->setCurrentCell(1, 0);
            QTest::keyClick(receive, key);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(next));
            // By default a Qt table view uses Tab to step through its cells. An unchanged row
            // shows that the key went to the focus chain instead.
            QCOMPARE(receive->currentRow(), 1);
        }
    }

    void tabLeavesTheSendGridFromAnyCellAndKeysMoveWithin()
    {
        I2cPage f;
        QVERIFY(f.showActivePage());
        StringGrid* send = f.grid(kSendGrid);
        // Rows here are table rows, from 0 to 1023, one less than the grid row. A rowAfter of -1
        // means that the exact row isn't fixed and a range is tested.
        struct Case
        {
            int row;
            Qt::Key key;
            const char* focus;
            int rowAfter;
        };
        // Tab and Shift+Tab leave at once, wherever the cell; the other keys stay in the grid.
        for (const Case& c :
             {Case{0, Qt::Key_Tab, "Button_Stop_I2C_DataTransfer", 0},
              Case{5, Qt::Key_Tab, "Button_Stop_I2C_DataTransfer", 5}, Case{5, Qt::Key_Backtab, "Edit_Tr_Bus_Speed", 5},
              Case{1023, Qt::Key_Backtab, "Edit_Tr_Bus_Speed", 1023}, Case{5, Qt::Key_Down, kSendGrid, 6},
              Case{5, Qt::Key_Up, kSendGrid, 4}, Case{5, Qt::Key_Return, kSendGrid, 6},
              Case{1023, Qt::Key_Return, kSendGrid, 1023}, Case{0, Qt::Key_PageDown, kSendGrid, -1}}) {
            send->setFocus();
            send->setCurrentCell(c.row, 0);
            QTest::keyClick(send, c.key);
            // Names the case in a failure message, with the key code in hexadecimal, because all
            // cases share the same two checks.
            const QString at = QStringLiteral("row %1, key %2").arg(c.row).arg(c.key, 0, 16);
            QVERIFY2(QApplication::focusWidget()->objectName() == c.focus, qPrintable(at));
            // How far Page Down goes depends on the rows in view. With a height of 281, a header
            // of 24 and rows of 24, (281 - 24) / 24 is a little under 11, well within the range of
            // 6 to 19.
            if (c.rowAfter >= 0)
                QVERIFY2(send->currentRow() == c.rowAfter, qPrintable(at));
            else // a page of rows further on
                QVERIFY2(send->currentRow() > 5 && send->currentRow() < 20, qPrintable(at));
        }

        // Tab in a cell's editor keeps the text and leaves the grid too; Shift+Tab the same way back.
        for (const auto& [key, focus] : {std::pair{Qt::Key_Tab, "Button_Stop_I2C_DataTransfer"},
                                         std::pair{Qt::Key_Backtab, "Edit_Tr_Bus_Speed"}}) {
            send->setFocus();
            send->setCurrentCell(7, 0);
            // Opens the editor in table row 7, so the text is looked for in grid row 8 below.
            QTest::keyClick(send, Qt::Key_9);
            QLineEdit* editor = nullptr;
            for (QLineEdit* open : send->viewport()->findChildren<QLineEdit*>())
                if (open->isVisible())
                    editor = open; // not the one an earlier edit closed
            QVERIFY(editor);
            QTest::keyClick(editor, key);
            QApplication::processEvents();
            QCOMPARE(send->cellText(1, 8), QString("9"));
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(focus));
            // Empties the cell so that the second pass has to store its own 9 and can't succeed on
            // the one left by the first.
            send->setCellText(1, 8, QString());
        }
    }

    void ctrlTabChangesPagesFromInsideEitherGrid()
    {
        I2cPage f;
        QVERIFY(f.showActivePage());
        auto* pages = f.control<QTabWidget>("PageControl1");
        for (const char* name : {kReceiveGrid, kSendGrid}) {
            // This page is the last of the tabs, so Ctrl+Tab wraps round to the first and
            // Ctrl+Shift+Tab goes one back. The explicit KeyboardModifiers gives both pairs the
            // same type, which the list in braces requires.
            for (const auto& [modifiers, page] : {std::pair{Qt::KeyboardModifiers(Qt::ControlModifier), "TabSheet1"},
                                                  std::pair{Qt::ControlModifier | Qt::ShiftModifier, "TabSheet8"}}) {
                // Every pass ends on another page, so this one has to be brought back before its
                // grid can take the focus.
                f.showPage();
                StringGrid* grid = f.grid(name);
                grid->setFocus();
                grid->setCurrentCell(1, 0);
                QTest::keyClick(grid, Qt::Key_Tab, modifiers);
                QVERIFY2(pages->currentWidget()->objectName() == page, name);
                QCOMPARE(grid->currentRow(), 1);
            }
        }

        // From the editor of a cell: the text typed is kept.
        f.showPage();
        StringGrid* send = f.grid(kSendGrid);
        send->setFocus();
        send->setCurrentCell(2, 0);
        QTest::keyClick(send, Qt::Key_5);
        // A plain findChild will do, as this is the first editor opened in this form.
        auto* editor = send->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
        QCOMPARE(pages->currentWidget()->objectName(), QString("TabSheet1"));
        QCOMPARE(send->cellText(1, 3), QString("5"));
    }

    void readOfFourShowsTheBytesUnderTheirNumbers()
    {
        I2cPage f;
        // Starting at 254 checks both ends of the byte range: 255 must show unsigned, and the 0
        // after it must show as "0", not as a blank cell.
        f.readBytesFrom(254);
        f.read("4");
        // The log has * in the place of the buffer argument.
        QCOMPARE(f.library.calls, std::vector<std::string>{"ReadI2cData(80,*,4,100000)"});
        QCOMPARE(f.grid(kReceiveGrid)->gridRowCount(), 5);
        QCOMPARE(f.column(kReceiveGrid, 0), numbered(4));
        QCOMPARE(f.column(kReceiveGrid, 1), (QStringList{"", "254", "255", "0", "1"}));
        QCOMPARE(f.results("Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"), (QStringList{"0", "OK"}));
    }

    void readOfZeroLeavesOnlyTheHeaderRow()
    {
        I2cPage f;
        f.read("0");
        // A length of zero is valid: the library is still called, with a count of 0, and its
        // result is shown.
        QCOMPARE(f.library.calls, std::vector<std::string>{"ReadI2cData(80,*,0,100000)"});
        QCOMPARE(f.grid(kReceiveGrid)->gridRowCount(), 1);
        QCOMPARE(f.results("Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"), (QStringList{"0", "OK"}));
    }

    void readOfTwoAfterTenHoldsOnlyTheNewValues()
    {
        I2cPage f;
        // Values from 100 up can't be confused with the 7 and 8 of the second read, so a cell left
        // over from the first would stand out.
        f.readBytesFrom(100);
        f.read("10");
        QCOMPARE(f.grid(kReceiveGrid)->gridRowCount(), 11);
        f.readBytesFrom(7);
        f.read("2");
        QCOMPARE(f.grid(kReceiveGrid)->gridRowCount(), 3);
        QCOMPARE(f.column(kReceiveGrid, 0), numbered(2));
        QCOMPARE(f.column(kReceiveGrid, 1), (QStringList{"", "7", "8"}));
    }

    void failedReadNumbersTheRowsWithoutValues()
    {
        I2cPage f;
        f.readBytesFrom(1);
        // Fills three rows first, so that blank cells after the failed read prove that the old
        // values were removed.
        f.read("3");
        f.library.ReadI2cDataHook = [](int32_t, uint8_t* bytes, int32_t, int32_t) {
            // The library has put a byte in the buffer and then reports failure; the 99 must not
            // reach the grid.
            bytes[0] = 99;
            return -5;
        };
        f.read("4");
        QCOMPARE(f.column(kReceiveGrid, 0), numbered(4));
        QCOMPARE(f.column(kReceiveGrid, 1), empties(5));
        QCOMPARE(f.results("Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"), (QStringList{"-5", "FAIL"}));
    }

    // These three texts are ignored without a message, unlike "1A", which brings up the error box,
    // and "$FFFFFFFF", which gives -66. Address and speed are valid, so the length alone is the
    // cause.
    void untouchedReceiveLengthDoesNothingAtAll()
    {
        I2cPage f;
        f.type("Edit_Ri2c_Addr", "$50");
        f.type("Edit_Rec_Bus_Speed", "100000");
        for (const char* length : {"Receive_Length", "-1", " 4"}) {
            f.type("Edit_Receive_Length", length);
            f.click("Button_Read_I2C_Data");
        }
        QVERIFY(f.library.untouched());
        QCOMPARE(f.grid(kReceiveGrid)->gridRowCount(), 5);
        // The response fields still hold their own names, the text they start with, so nothing was
        // written to them.
        QCOMPARE(f.results("Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"), (QStringList{"i2C_Re_Res1", "i2C_Re_Res2"}));
    }

    void readLengthsOutside0To1024AreRefused()
    {
        I2cPage f;
        f.readBytesFrom(1);
        f.read("3");
        // Forgets the successful read, so that the check at the end speaks only for the refused
        // lengths.
        f.library.calls.clear();

        f.read("1025"); // the grid stays as it was
        QCOMPARE(f.column(kReceiveGrid, 0), numbered(3));
        QCOMPARE(f.column(kReceiveGrid, 1), (QStringList{"", "1", "2", "3"}));
        QCOMPARE(f.results("Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"), (QStringList{"-66", "NoHEX"}));

        // Cleared because it already holds -66 from the length before; the value found below must
        // then be a new one.
        f.type("Edit_i2C_Re_Res1", "");
        // As a signed 32-bit number this is -1. Unlike the typed text "-1", it counts as a number
        // and gets as far as the range check.
        f.read("$FFFFFFFF"); // a negative length shrinks the grid to its header row
        QCOMPARE(f.grid(kReceiveGrid)->gridRowCount(), 1);
        QCOMPARE(f.results("Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"), (QStringList{"-66", "NoHEX"}));
        QVERIFY(f.library.untouched());
    }

    // The handler converts the length, sizes the grid, and only then converts the address. The
    // state left by an error tells which step it came from.
    void readConversionErrorsStopBeforeOrAfterSizingTheGrid()
    {
        I2cPage f;
        f.readBytesFrom(1);
        f.read("2");
        f.library.calls.clear();

        // In the length: nothing changes.
        checkConversionErrorBox([&] { f.read("1A"); }, "1A");
        QCOMPARE(f.column(kReceiveGrid, 1), (QStringList{"", "1", "2"}));

        // In the address: the grid already has its new rows, emptied; the result fields keep theirs.
        f.type("Edit_Ri2c_Addr", "FF");
        // Typed by hand, since read() would put a valid $50 back in the address field. "FF" has no
        // $ in front and is not taken as a number.
        f.type("Edit_Receive_Length", "3");
        checkConversionErrorBox([&] { f.click("Button_Read_I2C_Data"); }, "FF");
        // Three rows and the header. Even the row numbers are missing, as they are written only
        // after the address has been converted.
        QCOMPARE(f.column(kReceiveGrid, 0), empties(4));
        QCOMPARE(f.column(kReceiveGrid, 1), empties(4));
        QCOMPARE(f.results("Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"), (QStringList{"0", "OK"}));
        QVERIFY(f.library.untouched());
    }

    void writeSendsOnlyTheFirstNRows()
    {
        I2cPage f;
        StringGrid* send = f.grid(kSendGrid);
        send->setCellText(1, 1, "1");
        send->setCellText(1, 2, "$10");
        // Outside the length of 2, so this cell must not even be converted; its text is no number.
        send->setCellText(1, 3, "not sent");
        // A positive result counts as OK for a write, whereas DllInit's is OK only at 0.
        f.library.results["WriteI2cData"] = 2;
        f.write("2");
        // The brackets list the bytes handed over: "1" and "$10" arrive as 1 and 16.
        QCOMPARE(f.library.calls, std::vector<std::string>{"WriteI2cData(80,*,2,100000)[1 16]"});
        QCOMPARE(f.results("Edit_i2C_Wr_Res1", "Edit_i2C_Wr_Res2"), (QStringList{"2", "OK"}));
        QCOMPARE(send->cellText(1, 3), QString("not sent")); // a write changes no cell
    }

    void writeRejections()
    {
        I2cPage f;
        StringGrid* send = f.grid(kSendGrid);
        send->setCellText(1, 1, "1");
        // With only row 1 filled, a length of 2 runs into an empty cell. The field's own name is
        // refused with -66 here, while the read side ignores its counterpart silently.
        for (const char* length : {"2", "Transm_Length", "1025", "$FFFFFFFF"}) {
            // Without this, the -66 of the previous length could pass for the result of this one.
            f.type("Edit_i2C_Wr_Res1", "");
            f.write(length);
            QVERIFY2(f.results("Edit_i2C_Wr_Res1", "Edit_i2C_Wr_Res2") == (QStringList{"-66", "NoHEX"}), length);
        }
        QVERIFY(f.library.untouched());

        checkConversionErrorBox([&] { f.write("1A"); }, "1A");
        QVERIFY(f.library.untouched());
    }

    void eachButtonWritesResponse1ThenResponse2()
    {
        I2cPage f;
        f.readBytesFrom(1);
        f.library.results["WriteI2cData"] = -1;
        f.library.results["StopI2cDataTransfer"] = -2;
        f.read("2");
        f.write("1");
        f.click("Button_Stop_I2C_DataTransfer");
        // QLineEdit reports a change only when its text differs. Emptying the fields makes every
        // result of the second round count as a change.
        for (const char* name : {"Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2", "Edit_i2C_Wr_Res1", "Edit_i2C_Wr_Res2",
                                 "Edit_Stop_Res1", "Edit_Stop_Res2"})
            f.type(name, "");

        // Created after the emptying, so that those changes don't enter the recorded order.
        const FieldChangeOrder changes(f.form);
        for (const char* button : {"Button_Read_I2C_Data", "Button_Write_I2C_Data", "Button_Stop_I2C_DataTransfer"})
            f.click(button);
        QCOMPARE(changes.order(), (QStringList{"Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2", "Edit_i2C_Wr_Res1",
                                               "Edit_i2C_Wr_Res2", "Edit_Stop_Res1", "Edit_Stop_Res2"}));
    }

    void stopShowsItsResult()
    {
        I2cPage f;
        f.library.results["StopI2cDataTransfer"] = -1;
        f.click("Button_Stop_I2C_DataTransfer");
        QCOMPARE(f.library.calls, std::vector<std::string>{"StopI2cDataTransfer()"});
        QCOMPARE(f.results("Edit_Stop_Res1", "Edit_Stop_Res2"), (QStringList{"-1", "FAIL"}));
    }

    void bytesWrittenToTheSimulatedEepromReadBack()
    {
        // SimulatedForm lacks the helpers of I2cPage, so the fields are typed one by one here.
        SimulatedForm s;
        auto* send = s.control<StringGrid>(kSendGrid);
        auto* receive = s.control<StringGrid>(kReceiveGrid);

        // The first byte sets the EEPROM's address pointer, the others are stored from there.
        const QStringList bytes{"$10", "1", "$FF", "256"};
        for (int r = 1; r <= bytes.size(); ++r)
            send->setCellText(1, r, bytes[r - 1]);
        s.type("Edit_Wi2c_Addr", "$50");
        s.type("Edit_Tr_Bus_Speed", "100000");
        s.type("Edit_Transm_Length", "4");
        s.click("Button_Write_I2C_Data");
        QCOMPARE(s.text("Edit_i2C_Wr_Res2"), QString("OK"));
        // The pointer has moved past the stored bytes. A write of the address byte alone sets it
        // back and stores nothing.
        s.type("Edit_Transm_Length", "1"); // back to $10
        s.click("Button_Write_I2C_Data");
        QCOMPARE(s.text("Edit_i2C_Wr_Res2"), QString("OK"));

        // The same address as $50, this time in decimal.
        s.type("Edit_Ri2c_Addr", "80");
        s.type("Edit_Rec_Bus_Speed", "100000");
        s.type("Edit_Receive_Length", "4");
        s.click("Button_Read_I2C_Data");
        QCOMPARE(s.text("Edit_i2C_Re_Res1"), QString("0"));
        QCOMPARE(s.text("Edit_i2C_Re_Res2"), QString("OK"));
        // Four bytes are read though three were stored; $13 gives 255, the value of an erased
        // EEPROM cell.
        const QStringList expected{"1", "255", "0", "255"}; // the last cell was never written
        for (int r = 1; r <= 4; ++r)
            QCOMPARE(receive->cellText(1, r), expected[r - 1]);

        // $A0 is $50 shifted left by one bit, 160, and beyond the 127 that a 7-bit address can
        // hold.
        s.type("Edit_Ri2c_Addr", "$A0"); // the 8-bit form of the address is refused
        s.click("Button_Read_I2C_Data");
        QCOMPARE(s.text("Edit_i2C_Re_Res2"), QString("FAIL"));
    }
};

BRIDGE_TEST_MAIN(I2cPageTest)
#include "I2cPageTest.moc"
