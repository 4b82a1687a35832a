// What assistive technology reads of the form, through Qt's accessibility interfaces: every
// field and grid named by its row and column, each name its own; results read-only with their
// text as value; grid cells named by row. (That a press's result reaches a screen reader as a
// change of text needs a real one: tests/accessibility.)

#include "record/CallRecorder.h"
#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/CallLogWindow.h"
#include "window/StringGrid.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTableView>

#include <map>

namespace {

// Asks Qt for the object's accessibility interface and reads one text from it. Without an
// interface, as for the null pointer of a child that was not found, it answers "(no interface)",
// so the caller's comparison fails with a readable text instead of a crash.
QString accessibleText(QObject* object, QAccessible::Text which)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(which) : QStringLiteral("(no interface)");
}

} // namespace

// Qt Test runs each private slot as a test and feeds a slot from its "_data" twin. The tests build
// their own form or log window, so no text set in one reaches another.
class AccessibleNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFieldAndGridHasANameOfItsOwn()
    {
        FormFixture f;
        std::map<QString, QString> owner; // name -> the control that has it
        QList<QWidget*> named;
        for (QLineEdit* field : f.form.findChildren<QLineEdit*>())
            named << field;
        for (StringGrid* grid : f.form.findChildren<StringGrid*>())
            named << grid;
        // Fields and grids counted together over all built pages. Adding or removing either on the
        // form means changing this number; it also keeps the loop below from passing over an empty
        // list.
        QCOMPARE(named.size(), 179);
        for (QWidget* control : named) {
            const QString name = accessibleText(control, QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            // For a name already taken, emplace inserts nothing and returns the entry of the first
            // owner, so the message can name both controls that share it.
            const auto [at, fresh] = owner.emplace(name, control->objectName());
            QVERIFY2(
                fresh,
                qPrintable(QStringLiteral("%1 and %2 are both \"%3\"").arg(at->second, control->objectName(), name)));
            // Never the group box's title, which Qt falls back on.
            QVERIFY2(name != "READ / GET" && name != "WRITE / SET", qPrintable(control->objectName()));
        }
    }

    // Each row pins one way a name is put together from the captions around a control, the parts
    // joined by ", ". The row tag says which layout is meant.
    void namesComeFromTheRowAndTheColumn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("result under its column") << "Edit_Res_VID_PID"
                                                 << "Get_VID_PID, Response 1";
        QTest::newRow("result under no column") << "Edit_VID"
                                                << "Get_VID_PID, VID";
        QTest::newRow("input") << "Edit_New_VID"
                               << "Set_VID_PID, New_VID";
        // A field outside the function rows has no row part: its label is the whole name, colon
        // included.
        QTest::newRow("counter") << "Edit1"
                                 << "Number of USB Messages:";
        QTest::newRow("row label") << "Edit_ADC2"
                                   << "Get_ADC_Data, ADC(2):";
        // Three parts here: function, row label, column. Field names count from 1 and pins from 0,
        // so Edit_PinDir3 is GP2 and Edit_Set_PinVal1 below is GP0.
        QTest::newRow("row label, right of a field") << "Edit_PinDir3"
                                                     << "Get_GP_Pin_Config, Pin Directions, GP2";
        QTest::newRow("input in a pin table") << "Edit_Set_PinVal1"
                                              << "Set_GP_Pin_Config, PinOutLatches, GP0";
        QTest::newRow("result row under its button") << "Edit_i2C_Re_Res2"
                                                     << "Read_I2C_Data, Response 2";
        QTest::newRow("below a separator") << "Edit_GP_PinDir_Res1"
                                           << "Get_GP_Pin_Dir, Response 1";
        QTest::newRow("input below its button") << "Edit_DuCycle_To_Set"
                                                << "Set_Clock_Pin_Config, Clock duty cycle = 0 to 3";
        QTest::newRow("receive grid") << "StringGrid_Rec_i2c_Data"
                                      << "I2C Received Data";
        QTest::newRow("send grid") << "StringGrid_Sen_i2c_Data"
                                   << "I2C Data Input:";
    }
    void namesComeFromTheRowAndTheColumn()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // A control name misspelt in the table ends the whole test program, because control()
        // calls qFatal when it finds nothing.
        FormFixture f;
        QCOMPARE(accessibleText(f.control(control), QAccessible::Name), name);
    }

    void resultsAreReadOnlyWithTheirTextAsValue()
    {
        FormFixture f;
        int results = 0;
        for (QLineEdit* field : f.form.findChildren<QLineEdit*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
            QVERIFY(face);
            const QAccessible::State state = face->state();
            const char* name = qPrintable(field->objectName());
            // Enabled is what tells an input from a result on this form. An input needs only the
            // editable state; the checks after this block are for results.
            if (field->isEnabled()) {
                QVERIFY2(state.editable && !state.readOnly, name);
                continue;
            }
            ++results;
            QVERIFY2(state.readOnly && !state.editable, name);
            QCOMPARE(face->text(QAccessible::Value), field->text());
            // The text interface is a second way to the same text, apart from the Value above.
            // Both must agree with what the field shows.
            QAccessibleTextInterface* text = face->textInterface();
            QVERIFY2(text, name);
            QCOMPARE(text->text(0, text->characterCount()), field->text());
            QVERIFY2(!face->text(QAccessible::Description).isEmpty(), name);
            // Still greyed and out of the focus chain, as the form has them.
            QCOMPARE(field->focusPolicy() == Qt::NoFocus || !field->isEnabled(), true);
        }
        // Shows that the loop really met the results. Of the 179 controls counted in the first
        // test, the other 55 are inputs and grids.
        QCOMPARE(results, 124);
        QCOMPARE(accessibleText(f.field("Edit_Res_VID_PID"), QAccessible::Description),
                 QStringLiteral("Result of Get_VID_PID"));
    }

    void gridCellsAreNamedByTheirRow()
    {
        FormFixture f;
        auto* grid = f.control<StringGrid>("StringGrid_Sen_i2c_Data");
        // The grid counts its heading row and column, the accessible table does not: column 1, row
        // 5 here is cellAt(4, 0) below, named "Byte 5".
        grid->setCellText(1, 5, "$48");
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        const auto cellName = [&](int row) {
            QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 0);
            return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
        };
        // A filled cell adds its text to the row's name; an empty one has the row's name alone.
        QCOMPARE(cellName(4), QStringLiteral("Byte 5, $48"));
        QCOMPARE(cellName(5), QStringLiteral("Byte 6"));
    }

    void theCallLogNamesItsFilterAndItsTable()
    {
        // Built in this order so that the window is destroyed before the recorder, and the
        // recorder before the chip.
        SimulatedChip chip;
        CallRecorder recorder(chip);
        CallLogWindow log(recorder);
        QCOMPARE(accessibleText(log.findChild<QLineEdit*>("CallLogFilter"), QAccessible::Name),
                 QStringLiteral("Filter by function name"));
        QCOMPARE(accessibleText(log.findChild<QTableView*>("CallLogTable"), QAccessible::Name),
                 QStringLiteral("Library calls"));
    }
};

BRIDGE_TEST_MAIN(AccessibleNamesTest)
#include "AccessibleNamesTest.moc"
