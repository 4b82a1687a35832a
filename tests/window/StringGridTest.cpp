// The string grid on its own: addressing by column and row with the fixed row and column
// counted, its row count, and bulk changes that must leave the grid announcing changes again.

#include "window/StringGrid.h"
#include "support/TestClasses.h"
#include "wrapper/DeviceWrapper.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <initializer_list>
#include <utility>

class StringGridTest : public QObject
{
    Q_OBJECT

private slots:
    void fixedRowAndColumnAreTheHeaders()
    {
        StringGrid grid;
        grid.setGridRowCount(3);
        grid.setCellText(0, 0, "corner");
        grid.setCellText(1, 0, "value");
        grid.setCellText(0, 2, "2");
        grid.setCellText(1, 2, "twelve");
        QCOMPARE(grid.horizontalHeaderItem(0)->text(), QString("value"));
        QCOMPARE(grid.verticalHeaderItem(1)->text(), QString("2"));
        QCOMPARE(grid.item(1, 0)->text(), QString("twelve"));
        QCOMPARE(grid.cellText(0, 0), QString("corner"));
        QCOMPARE(grid.cellText(1, 2), QString("twelve"));

        // Untouched fixed cells are empty, not numbered as a plain table's headers would be.
        QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), QString());
        QCOMPARE(grid.cellText(0, 1), QString());

        // Outside the grid: nothing to read, nothing written.
        for (const auto& [col, row] : std::initializer_list<std::pair<int, int>>{{2, 1}, {-1, 1}, {1, 3}, {1, -1}}) {
            grid.setCellText(col, row, "x");
            QCOMPARE(grid.cellText(col, row), QString());
        }
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.columnCount(), 1);
    }

    void rowCountCountsTheFixedRow()
    {
        StringGrid grid;
        QCOMPARE(grid.gridRowCount(), 1);
        grid.setGridRowCount(4);
        grid.setCellText(0, 3, "3");
        grid.setCellText(1, 3, "c");
        grid.setCellText(1, 1, "a");
        grid.setGridRowCount(2); // rows 2 and 3 go, with their texts
        QCOMPARE(grid.gridRowCount(), 2);
        QCOMPARE(grid.cellText(1, 1), QString("a"));
        grid.setGridRowCount(4); // and come back empty
        QCOMPARE(grid.cellText(0, 3), QString());
        QCOMPARE(grid.cellText(1, 3), QString());
        QCOMPARE(grid.verticalHeader()->count(), 3);
        for (const int count : {0, -5}) {
            grid.setGridRowCount(count);
            QCOMPARE(grid.gridRowCount(), 1);
        }
        grid.clear(); // QTableWidget's own clear takes every item, headers included
        grid.setGridRowCount(2);
        grid.setCellText(1, 0, "value");
        grid.setCellText(0, 1, "1");
        QCOMPARE(grid.cellText(1, 0), QString("value"));
        QCOMPARE(grid.cellText(0, 1), QString("1"));
    }

    void bulkChangeAnnouncesOnceAndThenEveryChangeAgain()
    {
        StringGrid grid;
        grid.setGridRowCount(5);
        QSignalSpy cells(&grid, &QTableWidget::cellChanged);
        qRegisterMetaType<Qt::Orientation>(); // for the spy, with Qt 5
        QSignalSpy headers(grid.model(), &QAbstractItemModel::headerDataChanged);
        {
            const StringGrid::BulkChange outer(grid);
            {
                const StringGrid::BulkChange inner(grid);
                grid.setCellText(1, 1, "a");
            }
            grid.setCellText(1, 2, "b"); // the inner change ending did not end the outer one
            grid.setGridRowCount(8);     // rows added inside a bulk change still reach the views
            QCOMPARE(grid.verticalHeader()->count(), 7);
            grid.setCellText(0, 7, "7");
        }
        QCOMPARE(cells.count(), 0);
        QCOMPARE(grid.cellText(0, 7), QString("7"));
        grid.setCellText(1, 3, "c");
        QCOMPARE(cells.count(), 1);

        // Also a bulk change left by an error hands the announcing back.
        try {
            const StringGrid::BulkChange bulk(grid);
            grid.setCellText(1, 4, "d");
            ParseIntText("1A");
        } catch (const ConversionError&) {
        }
        grid.setCellText(0, 4, "4");
        QCOMPARE(headers.count(), 1);
        QCOMPARE(headers.last().at(0).value<Qt::Orientation>(), Qt::Vertical); // the section of row 4
        QCOMPARE(headers.last().at(1).toInt(), 3);
        QCOMPARE(headers.last().at(2).toInt(), 3);
        grid.setCellText(0, 4, "4"); // the same text again is no change
        QCOMPARE(headers.count(), 1);
        grid.setCellText(1, 4, "e");
        QCOMPARE(cells.count(), 2);
    }

    void selectedCellsComeAsSpreadsheetRows()
    {
        StringGrid grid;
        grid.setGridRowCount(5);
        for (int r = 1; r < 5; ++r) {
            grid.setCellText(0, r, QString::number(r));
            grid.setCellText(1, r, QString("v%1").arg(r));
        }
        QCOMPARE(grid.selectedCellsText(), QString()); // nothing selected, nothing current

        grid.setCurrentCell(2, 0);
        QCOMPARE(grid.selectedCellsText(), QString("3\tv3"));
        grid.clearSelection();
        QCOMPARE(grid.selectedCellsText(), QString("3\tv3")); // the current cell stands in

        grid.setRangeSelected(QTableWidgetSelectionRange(0, 0, 3, 0), true);
        grid.setCellText(1, 2, "");
        QCOMPARE(grid.selectedCellsText(), QString("1\tv1\n2\t\n3\tv3\n4\tv4"));
    }
};

BRIDGE_TEST_MAIN(StringGridTest)
#include "StringGridTest.moc"
