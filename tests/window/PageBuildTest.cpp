// The pages after the first are built after the window's first frame, a page at a time: before
// it only the Initialize page and the tab bar exist, after it every page, and whichever way a
// page came to be built it looks and tabs the same.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/FirstFrame.h"
#include "window/StringGrid.h"

#include <QImage>
#include <QTabWidget>
#include <QWindow>

#include <vector>

namespace {

const QStringList kLaterPages{"TabSheet2", "TabSheet4", "TabSheet5", "TabSheet6",
                              "TabSheet7", "TabSheet8", "TabSheet9"};

// A form as the program makes it: nothing built beyond what the constructor builds.
struct UnbuiltForm
{
    RecordingLibrary library;
    DeviceWrapper wrapper{library};
    TForm1 form{wrapper};

    QTabWidget* pages() const { return form.findChild<QTabWidget*>("PageControl1"); }
    QWidget* page(const QString& name) const { return form.findChild<QWidget*>(name); }
    // Shown at the form's full size, whatever the screen.
    void show()
    {
        form.show();
        form.resize(form.findChild<QWidget*>("ClientArea")->size());
    }
};

// Notes whether the form's pages were built when its Initialize page was first painted.
class FirstPaintSeen : public QObject
{
public:
    explicit FirstPaintSeen(const TForm1& form) : form_(form) {}
    bool painted = false;
    bool pagesBuiltThen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            pagesBuiltThen = form_.pagesBuilt();
        }
        return false;
    }

private:
    const TForm1& form_;
};

// The widgets that Tab reaches, in order, going once round the window from PageControl1 (those
// on the pages not shown included, as when their page is shown).
QStringList tabStops(const TForm1& form)
{
    QWidget* const first = form.findChild<QWidget*>("PageControl1");
    QStringList stops;
    QWidget* widget = first;
    do {
        if (widget->isEnabled() && !widget->isHidden() && (widget->focusPolicy() & Qt::TabFocus))
            stops << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return stops;
}

} // namespace

class PageBuildTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheInitializePageAndTheTabsExistBeforeTheFirstFrame()
    {
        UnbuiltForm f;
        QVERIFY(!f.form.pagesBuilt());
        QCOMPARE(f.pages()->count(), 8);
        QCOMPARE(f.pages()->tabText(7), QString("I2C Operations"));
        QVERIFY(f.form.findChild<QPushButton*>("Button_DLLStart"));
        for (const QString& name : kLaterPages)
            QVERIFY2(f.page(name)->children().isEmpty(), qPrintable(name));
        QVERIFY(f.library.untouched());
    }

    void theOtherPagesAreBuiltRightAfterTheFirstFrame()
    {
        UnbuiltForm f;
        FirstPaintSeen seen(f.form);
        f.form.findChild<QWidget*>("Button_DLLStart")->installEventFilter(&seen);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QTRY_VERIFY(f.form.pagesBuilt());
        QVERIFY(seen.painted);
        QVERIFY2(!seen.pagesBuiltThen, "the pages were built before the first frame");
        for (const QString& name : kLaterPages)
            QVERIFY2(!f.page(name)->children().isEmpty(), qPrintable(name));
        QCOMPARE(f.pages()->currentIndex(), 0);
    }

    // The pages are built a page a pass of the event loop: what comes in meanwhile (here a step
    // queued from the first frame on, as another window's first frame or a key would come) waits
    // for one page at most, not for all seven.
    void theEventLoopRunsBetweenThePages()
    {
        UnbuiltForm f;
        f.show();
        bool pagesBuiltThen = true;
        int pagesThen = -1;
        afterFirstFrame(*f.form.windowHandle(), f.form, [&] {
            QMetaObject::invokeMethod(
                &f.form,
                [&] {
                    pagesBuiltThen = f.form.pagesBuilt();
                    pagesThen = 0;
                    for (const QString& name : kLaterPages)
                        pagesThen += !f.page(name)->children().isEmpty();
                },
                Qt::QueuedConnection);
        });
        QTRY_VERIFY(f.form.pagesBuilt());
        QVERIFY2(!pagesBuiltThen, "every page was built before the event loop ran again");
        QVERIFY2(pagesThen >= 0 && pagesThen <= 1, qPrintable(QString("%1 pages built by then").arg(pagesThen)));
    }

    // A person who changes the page before the others are built sees it complete at once, the
    // I2C page with its send grid numbered.
    void aPageChosenFirstIsBuiltAtOnce_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString& name : kLaterPages)
            QTest::newRow(qPrintable(name)) << name;
    }
    void aPageChosenFirstIsBuiltAtOnce()
    {
        QFETCH(QString, page);
        UnbuiltForm f;
        f.show();
        QVERIFY(!f.form.pagesBuilt()); // no event handled yet, so no frame either
        f.pages()->setCurrentWidget(f.page(page));
        QVERIFY(f.form.pagesBuilt());
        int controls = 0;
        for (const QWidget* control : f.page(page)->findChildren<QWidget*>()) {
            if (control->objectName().isEmpty() || control->objectName().startsWith("qt_"))
                continue; // a part of a control, such as a scroll bar the grid does not need
            ++controls;
            QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not shown"));
        }
        QVERIFY(controls > 10);
        if (page == "TabSheet9")
            QCOMPARE(f.form.findChild<StringGrid*>("StringGrid_Sen_i2c_Data")->cellText(0, 1024), QString("1024"));
    }

    // A handler called before the pages are built builds them first.
    void aHandlerNeedsNoBuiltPage()
    {
        UnbuiltForm f;
        f.library.results = {{"GetDacVoltageReference", 2}};
        f.form.Button_Get_DAC_VrefClick();
        QVERIFY(f.form.pagesBuilt());
        QCOMPARE(f.form.findChild<QLineEdit*>("Edit_GDAC_Vref")->text(), QString("2.048V"));

        UnbuiltForm g;
        g.form.TabSheet9Show();
        QCOMPARE(g.form.findChild<StringGrid*>("StringGrid_Sen_i2c_Data")->cellText(0, 1), QString("1"));
    }

    // Built before the window is shown, after its first frame, or when a page is chosen first:
    // the same Tab stops in the same order, and the same picture of every page.
    void everyWayOfBuildingGivesTheSameWindow_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("after the first frame") << 1;
        QTest::newRow("the last page chosen first") << 2;
        QTest::newRow("the last page chosen while the pages are built") << 3;
    }
    void everyWayOfBuildingGivesTheSameWindow()
    {
        QFETCH(int, way);
        struct Seen
        {
            QStringList stops;
            std::vector<QImage> pictures;
        };
        // Each form alone on the screen, so that each is the active window when drawn.
        const auto look = [](int way) {
            Seen seen;
            UnbuiltForm f;
            if (way == 0)
                f.form.buildPages();
            f.show();
            if (way == 2)
                f.pages()->setCurrentIndex(7);
            if (way == 3) // after the first page built after the first frame
                afterFirstFrame(*f.form.windowHandle(), f.form, [&f] {
                    QMetaObject::invokeMethod(
                        &f.form,
                        [&f] {
                            if (f.form.pagesBuilt() || f.page(kLaterPages.first())->children().isEmpty())
                                qFatal("not one page built yet, or every page");
                            f.pages()->setCurrentIndex(7);
                        },
                        Qt::QueuedConnection);
                });
            if (!QTest::qWaitForWindowActive(&f.form) || !QTest::qWaitFor([&] { return f.form.pagesBuilt(); }))
                qFatal("the form was not shown with its pages");
            seen.stops = tabStops(f.form);
            for (int i = 0; i < f.pages()->count(); ++i) {
                f.pages()->setCurrentIndex(i);
                QApplication::processEvents();
                seen.pictures.push_back(f.form.grab().toImage());
            }
            return seen;
        };
        const Seen atOnce = look(0);
        const Seen other = look(way);
        QCOMPARE(atOnce.stops.mid(0, 4),
                 (QStringList{"PageControl1", "qt_tabwidget_tabbar", "Button_DLLStart", "Button_Get_VID_PID"}));
        QCOMPARE(atOnce.stops.last(), QString("Button_Stop_I2C_DataTransfer"));
        QCOMPARE(other.stops, atOnce.stops);
        QCOMPARE(other.pictures.size(), atOnce.pictures.size());
        for (std::size_t i = 0; i < atOnce.pictures.size(); ++i)
            QVERIFY2(other.pictures[i] == atOnce.pictures[i], qPrintable(QString("page %1 differs").arg(i)));
    }
};

BRIDGE_TEST_MAIN(PageBuildTest)
#include "PageBuildTest.moc"
