// Form1 and the call log with the keyboard alone: Tab visits every enabled control of each page
// once and comes round again, leaving the grids and the call log's table as it reaches them.

#include "record/CallRecorder.h"
#include "support/TabWalk.h"
#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/CallLogWindow.h"

#include <QTabBar>
#include <QTableView>

class KeyboardWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void tabAloneVisitsEveryControlOfEveryPageOnce()
    {
        FormFixture f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        auto* pages = f.control<QTabWidget>("PageControl1");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            const QSet<QWidget*> stops = tabStops(&f.form);
            QVERIFY(stops.size() > 1);
            const std::vector<QWidget*> walk = tabWalk(pages->tabBar(), 2 * int(stops.size()) + 2);
            const QString fault = tabWalkFault(walk, stops);
            QVERIFY2(fault.isEmpty(), qPrintable(pages->tabText(page) + ": " + fault));
        }
    }

    void tabAloneGoesThroughTheCallLog()
    {
        SimulatedChip chip;
        CallRecorder recorder(chip);
        CallLogWindow log(recorder);
        for (int call = 0; call < 3; ++call)
            recorder.DllInit();
        log.show();
        log.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&log));
        auto* table = log.findChild<QTableView*>("CallLogTable");
        QTRY_COMPARE(table->model()->rowCount(), 3);
        table->setCurrentIndex(table->model()->index(0, 0)); // Tab leaves from any row
        const QSet<QWidget*> stops = tabStops(&log);
        QVERIFY(stops.contains(table));
        const std::vector<QWidget*> walk =
            tabWalk(log.findChild<QLineEdit*>("CallLogFilter"), 2 * int(stops.size()) + 2);
        const QString fault = tabWalkFault(walk, stops);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

BRIDGE_TEST_MAIN(KeyboardWalkTest)
#include "KeyboardWalkTest.moc"
