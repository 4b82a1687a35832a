// The program starts as a user sees it start: Form1's first frame comes with nothing else made,
// the bench panel right after it, the window icon once the panel has drawn its own first frame,
// and the call log only when first opened, with every call made before it.

#include "app/Backend.h"
#include "app/ProgramWindows.h"
#include "chippanel/SimulatedChipPanel.h"
#include "support/TestClasses.h"
#include "window/CallLogModel.h"
#include "window/CallLogWindow.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// Notes the top-level widgets there are when a window is first exposed, before it paints.
class FirstExposeSeen : public QObject
{
public:
    bool seen = false;
    QStringList windowsThen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            seen = true;
            for (const QWidget* window : QApplication::topLevelWidgets())
                windowsThen << window->objectName();
        }
        return false;
    }
};

SimulatedChipPanel* thePanel()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<SimulatedChipPanel*>(window))
            return panel;
    return nullptr;
}

} // namespace

class ProgramStartTest : public QObject
{
    Q_OBJECT

private slots:
    void form1IsAloneAtItsFirstFrameAndThePanelFollows()
    {
        std::unique_ptr<Backend> backend = makeBackend();
        bool panelDrawnAtIcon = false;
        int afterStart = 0;
        ProgramWindows windows(*backend, [&] {
            ++afterStart;
            const SimulatedChipPanel* panel = thePanel();
            panelDrawnAtIcon = panel && panel->windowHandle()->isExposed();
        });
        FirstExposeSeen seen;
        windows.form().windowHandle()->installEventFilter(&seen);
        QVERIFY(!thePanel());

        QVERIFY(QTest::qWaitForWindowExposed(&windows.form()));
        QTRY_VERIFY(seen.seen);
        QCOMPARE(seen.windowsThen, QStringList{"Form1"});

        QTRY_VERIFY(thePanel() && thePanel()->isVisible());
        QTRY_COMPARE(afterStart, 1);
        QVERIFY2(panelDrawnAtIcon, "the icon came before the panel's first frame");
        QTRY_VERIFY(windows.form().pagesBuilt());
        QCOMPARE(afterStart, 1);
        QVERIFY(!windows.callLog());
    }

    // Made on first use, the call log shows the calls made before it; opened again, it is the
    // same window.
    void theCallLogIsMadeWhenFirstOpened()
    {
        std::unique_ptr<Backend> backend = makeBackend();
        ProgramWindows windows(*backend, {});
        QVERIFY(QTest::qWaitForWindowExposed(&windows.form()));
        windows.form().findChild<QPushButton*>("Button_DLLStart")->click();
        windows.form().findChild<QPushButton*>("Button_DLLStart")->click();
        QVERIFY(!windows.callLog());

        auto* open = windows.form().findChild<QAction*>("CallLogAction");
        QVERIFY(open);
        open->trigger();
        CallLogWindow* log = windows.callLog();
        QVERIFY(log);
        QVERIFY(log->isVisible());
        QCOMPARE(log->model().rowCount(), 2);
        QCOMPARE(log->model().data(log->model().index(1, CallLogModel::Function)).toString(), QString("DllInit"));

        log->close();
        open->trigger();
        QCOMPARE(windows.callLog(), log);
        QVERIFY(log->isVisible());
    }
};

BRIDGE_TEST_MAIN(ProgramStartTest)
#include "ProgramStartTest.moc"
