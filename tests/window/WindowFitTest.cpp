// The main window on screens of every size: its client area scrolls when the window is smaller
// than the form, with no scroll bars at the form's size, and the form inside keeps every
// control's place and size; at start the window, frame included, lies on the screen's available
// area, centred when it fits.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"
#include "window/WindowPlacement.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <map>

namespace {

const QSize kFormSize(1085, 555);
constexpr int kBar = 16; // a scroll bar's width

// Every widget of the form with its geometry.
std::map<QString, QRect> formGeometry(const TForm1& form)
{
    std::map<QString, QRect> geometry;
    const QWidget* client = form.findChild<QWidget*>("ClientArea");
    for (const QWidget* widget : client->findChildren<QWidget*>())
        if (!widget->objectName().isEmpty())
            geometry[widget->objectName()] = widget->geometry();
    return geometry;
}

struct ShownForm : FormFixture
{
    QScrollArea* scroll = nullptr;
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        scroll = control<QScrollArea>("ClientScrollArea");
    }
    void resizeTo(const QSize& size)
    {
        form.resize(size);
        QApplication::processEvents();
    }
    bool scrollBars(Qt::Orientation orientation) const
    {
        return (orientation == Qt::Horizontal ? scroll->horizontalScrollBar() : scroll->verticalScrollBar())
            ->isVisible();
    }
};

} // namespace

Q_DECLARE_METATYPE(QMargins)

class WindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void noScrollBarsAtTheFormsSize()
    {
        ShownForm f;
        const auto before = formGeometry(f.form);
        f.resizeTo(kFormSize);
        QVERIFY(!f.scrollBars(Qt::Horizontal));
        QVERIFY(!f.scrollBars(Qt::Vertical));
        QCOMPARE(f.control("ClientArea")->geometry(), QRect(QPoint(0, 0), kFormSize));
        QCOMPARE(f.control("PageControl1")->geometry(), QRect(8, 8, 1073, 537));
        QVERIFY(formGeometry(f.form) == before);

        f.resizeTo({1400, 800}); // larger: the form stays at the top left as it is
        QVERIFY(!f.scrollBars(Qt::Horizontal) && !f.scrollBars(Qt::Vertical));
        QCOMPARE(f.control("ClientArea")->geometry(), QRect(QPoint(0, 0), kFormSize));
    }

    void aSmallerWindowScrollsTheFormWhole()
    {
        ShownForm f;
        const auto before = formGeometry(f.form);
        f.resizeTo({640, 400});
        QVERIFY(f.scrollBars(Qt::Horizontal));
        QVERIFY(f.scrollBars(Qt::Vertical));
        QVERIFY(formGeometry(f.form) == before);

        // Scrolled to the end, the bottom right of the form is in view.
        QScrollBar* across = f.scroll->horizontalScrollBar();
        QScrollBar* down = f.scroll->verticalScrollBar();
        QCOMPARE(across->maximum(), kFormSize.width() - f.scroll->viewport()->width());
        QCOMPARE(down->maximum(), kFormSize.height() - f.scroll->viewport()->height());
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        const QPoint bottomRight = f.control("ClientArea")->mapTo(f.scroll->viewport(), QPoint(1084, 554));
        QVERIFY(f.scroll->viewport()->rect().contains(bottomRight));

        f.resizeTo(kFormSize);
        QVERIFY(!f.scrollBars(Qt::Horizontal) && !f.scrollBars(Qt::Vertical));
    }

    void theKeyboardBringsItsControlIntoView()
    {
        ShownForm f;
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        f.resizeTo({400, 300});
        f.control<QTabWidget>("PageControl1")->setCurrentWidget(f.control("TabSheet9"));
        f.control("Edit_Wi2c_Addr")->setFocus();
        for (const char* next : {"Edit_Transm_Length", "Edit_Tr_Bus_Speed"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QCOMPARE(focused->objectName(), QString(next));
            const QRect shown(focused->mapTo(f.scroll->viewport(), QPoint(0, 0)), focused->size());
            QVERIFY2(f.scroll->viewport()->rect().contains(shown), next);
        }
    }

    void startGeometryCentresOrFitsTheWholeWindow_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("expected");
        const QMargins windows(8, 30, 8, 8); // 1101 × 593 outside, as the form was designed
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1040) << windows << QRect(409, 223, 1101, 593);
        QTest::newRow("exact fit") << QRect(0, 0, 1101, 593) << windows << QRect(0, 0, 1101, 593);
        QTest::newRow("beside a left task bar") << QRect(48, 0, 1232, 1024) << windows << QRect(113, 215, 1101, 593);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 984) << windows << QRect(2009, 195, 1101, 593);
        // Cut on one side, the window makes room for the one scroll bar on the other.
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 728) << windows << QRect(0, 0, 1024, 593 + kBar);
        QTest::newRow("too low only") << QRect(0, 30, 1280, 500) << windows << QRect(0, 30, 1101 + kBar, 500);
        QTest::newRow("just too narrow") << QRect(0, 0, 1100, 600) << windows << QRect(0, 0, 1100, 600);
        QTest::newRow("800 x 600") << QRect(0, 0, 800, 560) << windows << QRect(0, 0, 800, 560);
        QTest::newRow("no frame") << QRect(0, 0, 1280, 720) << QMargins() << QRect(97, 82, 1085, 555);
    }
    void startGeometryCentresOrFitsTheWholeWindow()
    {
        QFETCH(QRect, area);
        QFETCH(QMargins, frame);
        QFETCH(QRect, expected);
        const QRect outer = startFrameGeometry(area, kFormSize, frame, kBar);
        QCOMPARE(outer, expected);
        QVERIFY(area.contains(outer));
    }

    void atStartTheWindowLiesOnTheScreen()
    {
        // The offscreen platform's screen, 800 × 600, is narrower than the form.
        FormFixture f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        const QRect area = f.form.screen()->availableGeometry();
        const QRect frame = f.form.frameGeometry();
        QVERIFY2(
            area.contains(frame),
            qPrintable(QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        if (area.width() < kFormSize.width()) {
            QCOMPARE(frame.topLeft(), area.topLeft());
            QCOMPARE(frame.width(), area.width());
            // Only the width is cut: the window takes the horizontal scroll bar's height more.
            auto* scroll = f.control<QScrollArea>("ClientScrollArea");
            QApplication::processEvents();
            QVERIFY(scroll->horizontalScrollBar()->isVisible());
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
        }
        qInfo("screen %dx%d, frame at %d,%d %dx%d around %dx%d", area.width(), area.height(), frame.x(), frame.y(),
              frame.width(), frame.height(), f.form.width(), f.form.height());
    }
};

BRIDGE_TEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
