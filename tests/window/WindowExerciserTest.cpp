// Thousands of random actions on a real window over the simulated chip: typing random and
// boundary texts into input fields and grid cells, pressing buttons, switching pages and
// device-change messages. Every error box is closed. After each press: no input field changed,
// no result field outside the pressed button's group box changed, and after an error box no
// result field changed at all.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableWidget>

#include <map>

namespace {

// Holds pairs on both sides of a limit, such as 2147483647 and 2147483648 for a 32-bit int, or 255
// and 256 for a byte, besides malformed numbers such as $$1 and the empty text.
const QStringList kBoundaryTexts{"",           "0",    "1",    "2",         "3",         "7",          "$",
                                 "1A",         "$1A",  "$FF",  "$FFFFFFFF", "$80000000", "2147483647", "2147483648",
                                 "$100000000", "1024", "1025", "-1",        "0x10",      " 1",         "255",
                                 "256",        "$50",  "80",   "100000",    "400000",    "$$1",        "Which_To_Set"};

QString randomText(QRandomGenerator& random)
{
    // One draw in four gives random characters, one gives a long number, and the other two pick a
    // boundary text.
    switch (random.bounded(4)) {
    case 0: {
        QString text;
        // The bound is exclusive, so the length runs from 0 to 11. The characters run from 1 to
        // 255 and leave out the null character.
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text += QChar(random.bounded(1, 256));
        return text;
    }
    case 1:
        // Between 1 and 2999 nines; from ten digits on, the number no longer fits a 32-bit int.
        return QString(random.bounded(1, 3000), QLatin1Char('9'));
    default:
        return kBoundaryTexts[random.bounded(kBoundaryTexts.size())];
    }
}

// The texts of every field, by field.
std::map<const QLineEdit*, QString> snapshot(const QList<QLineEdit*>& fields)
{
    std::map<const QLineEdit*, QString> texts;
    for (const QLineEdit* field : fields)
        texts[field] = field->text();
    return texts;
}

} // namespace

class WindowExerciserTest : public QObject
{
    Q_OBJECT

private slots:
    void randomActionsKeepTheClickPattern()
    {
        SimulatedForm f;
        TForm1& form = f.form;
        form.show();

        QList<QLineEdit*> inputs, results;
        // Input fields are told from result fields by being enabled, and the split is made once,
        // before any action. A field enabled by a later press would still count as a result.
        for (QLineEdit* field : form.findChildren<QLineEdit*>())
            (field->isEnabled() ? inputs : results).append(field);
        const QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
        QList<QTableWidget*> editableGrids;
        for (QTableWidget* grid : form.findChildren<QTableWidget*>())
            if (grid->editTriggers() != QAbstractItemView::NoEditTriggers)
                editableGrids.append(grid);
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(pages);
        QVERIFY(!buttons.isEmpty());

        // The fixed seed repeats the same actions on each run, so a failure can be reproduced. An
        // added or reordered draw changes everything after it.
        QRandomGenerator random(20261221);
        int presses = 0, boxes = 0;
        for (int action = 0; action < 4000; ++action) {
            // Draws 6 to 9 fall to default, so about four actions in ten, some 1600 of the 4000,
            // are presses.
            switch (random.bounded(10)) {
            case 0:
                pages->setCurrentIndex(random.bounded(pages->count()));
                break;
            case 1:
                form.FormDeviceChange(random.bounded(2) ? 7 : random.bounded(0x10000));
                break;
            case 2:
                if (!editableGrids.isEmpty()) {
                    QTableWidget* grid = editableGrids[random.bounded(editableGrids.size())];
                    // Row 0 is left out and the upper bound is exclusive: with four rows the
                    // choice is 1 to 3.
                    const int row = random.bounded(1, qMax(2, grid->rowCount()));
                    // A cell that was never filled has no item yet. setItem() hands a new one over
                    // to the grid, which then owns it.
                    if (QTableWidgetItem* item = grid->item(row, 1))
                        item->setText(randomText(random));
                    else
                        grid->setItem(row, 1, new QTableWidgetItem(randomText(random)));
                }
                break;
            case 3:
            case 4:
            case 5:
                inputs[random.bounded(inputs.size())]->setText(randomText(random));
                break;
            default: {
                // Buttons of all pages are drawn, whether or not their page is in front; click()
                // works on a hidden button as long as it is enabled.
                QPushButton* button = buttons[random.bounded(buttons.size())];
                // Both snapshots are taken right before the press, so changes made by the other
                // actions are not blamed on the button.
                const auto inputsBefore = snapshot(inputs);
                const auto resultsBefore = snapshot(results);
                const ErrorBoxSeen seen = closingErrorBox([&] { button->click(); });
                ++presses;
                boxes += seen.shown;
                QVERIFY2(snapshot(inputs) == inputsBefore, qPrintable(button->objectName()));
                const QWidget* box = button->parentWidget();
                for (const QLineEdit* field : results) {
                    // Only a different text counts: a field rewritten with the same text goes
                    // unnoticed.
                    if (field->text() == resultsBefore.at(field))
                        continue;
                    QVERIFY2(!seen.shown, qPrintable(field->objectName() + " changed behind an error box"));
                    // isAncestorOf() also accepts fields nested deeper in the button's parent, not
                    // just its direct children.
                    QVERIFY2(box->isAncestorOf(field),
                             qPrintable(button->objectName() + " wrote " + field->objectName() + " of another group"));
                }
            }
            }
        }
        qInfo("%d presses, %d error boxes", presses, boxes);
    }
};

BRIDGE_TEST_MAIN(WindowExerciserTest)
#include "WindowExerciserTest.moc"
