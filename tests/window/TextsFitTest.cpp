// Every text of the window fits its control on every page, at the scale factor the test runs at
// (QT_SCALE_FACTOR; the tests run at 1, 1.25, 1.5 and 2): at start, and with the results every
// button writes on the simulated chip.

#include "support/TestClasses.h"
#include "support/TextFit.h"
#include "support/WindowTestSupport.h"

namespace {

template <class Form> void show(Form& f)
{
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
}

template <class Form> QStringList cutTextsOf(Form& f)
{
    return textfit::cutTextsOnEveryPage(*f.template control<QTabWidget>("PageControl1"), f.form);
}

} // namespace

class TextsFitTest : public QObject
{
    Q_OBJECT

private slots:
    void theWindowIsDrawnAtTheAskedScale()
    {
        FormFixture f;
        show(f);
        QCOMPARE(f.form.devicePixelRatioF(), textfit::askedScaleFactor());
        QCOMPARE(f.control("ClientArea")->size(), QSize(1085, 555)); // the form keeps its geometry
    }

    void everyTextFitsAtStart()
    {
        FormFixture f;
        show(f);
        textfit::verifyNothingCut(cutTextsOf(f));
    }

    void everyResultFitsItsField()
    {
        SimulatedForm f;
        show(f);
        f.click("Button_DLLStart");
        auto* pages = f.control<QTabWidget>("PageControl1");
        for (int index = 0; index < pages->count(); ++index)
            for (QPushButton* button : pages->widget(index)->findChildren<QPushButton*>())
                closingErrorBox([button] { button->click(); });
        textfit::verifyNothingCut(cutTextsOf(f));
    }
};

BRIDGE_TEST_MAIN(TextsFitTest)

#include "TextsFitTest.moc"
