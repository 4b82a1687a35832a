// The "Simulated MCP2221" panel beside Form1, as the program shows it: every text of the panel
// fits its control at the scale factor the test runs at (QT_SCALE_FACTOR; the tests run at 1,
// 1.25, 1.5 and 2).

#include "app/Backend.h"
#include "chippanel/SimulatedChipPanel.h"
#include "support/TestClasses.h"
#include "support/TextFit.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QTest>

#include <memory>

class PanelTextsFitTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTextOfThePanelFits()
    {
        std::unique_ptr<Backend> backend = makeBackend();
        DeviceWrapper wrapper(backend->library());
        TForm1 form(wrapper);
        form.show();
        backend->besideMainWindow(form);
        SimulatedChipPanel* panel = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<SimulatedChipPanel*>(window))
                panel = found;
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCOMPARE(panel->devicePixelRatioF(), textfit::askedScaleFactor());
        textfit::verifyNothingCut(textfit::cutTexts(*panel));
    }
};

BRIDGE_TEST_MAIN(PanelTextsFitTest)

#include "PanelTextsFitTest.moc"
