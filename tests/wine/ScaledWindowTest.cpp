// TForm1 on Qt's real "windows" platform at the display scaling the system is set to (needs a
// display: under Wine, an X server such as Xvfb). Started as Project1 starts
// (scaleWithTheDisplay), the window grows as a whole with the display: its client area is the
// form's 1085 x 555 times the system's factor, while the form inside keeps its geometry, and
// every text fits its control on every page, by the style's own metrics.
//
// tests/wine/at-dpi.sh runs it with Wine's display set to a number of dots per inch and names it
// in BRIDGE_EXPECTED_DPI, which the system must then report. With BRIDGE_SCREENSHOTS naming a
// folder, each page is saved there as seen on the screen, Form1-<dpi>-<page>.png.

#include "app/DisplayScaling.h"
#include "support/TextFit.h"
#include "support/WindowTestSupport.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <windows.h>

namespace {

const QSize kFormSize(1085, 555);

// The dots per inch Windows reports for the screen to a DPI-aware program (Qt makes the process
// per-monitor aware, unless its manifest did).
int systemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

double systemFactor()
{
    return systemDpi() / 96.0;
}

QSize nativeClientSize(QWidget& window)
{
    RECT client{};
    GetClientRect(reinterpret_cast<HWND>(window.winId()), &client);
    return {client.right - client.left, client.bottom - client.top};
}

// Within 2 % of the form's size times the factor.
bool scaledAsAWhole(const QSize& native, double factor)
{
    const auto within = [](int actual, double expected) { return std::abs(actual - expected) <= 0.02 * expected; };
    return within(native.width(), kFormSize.width() * factor) && within(native.height(), kFormSize.height() * factor);
}

struct ShownForm : FormFixture
{
    ShownForm()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("Form1 was not shown");
    }
};

} // namespace

class ScaledWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        if (qEnvironmentVariableIsSet("BRIDGE_EXPECTED_DPI"))
            QCOMPARE(systemDpi(), qEnvironmentVariableIntValue("BRIDGE_EXPECTED_DPI"));
        qInfo("the system's display: %d dots per inch, factor %.2f; style %s", systemDpi(), systemFactor(),
              qPrintable(QApplication::style()->objectName()));
    }

    // Qt takes the system's factor as it is, fractions included.
    void theScreenScalesByTheSystemsFactor()
    {
        QVERIFY(qAbs(QGuiApplication::primaryScreen()->devicePixelRatio() - systemFactor()) < 0.01);
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    }

    void theWindowGrowsAsAWhole()
    {
        ShownForm f;
        const QSize native = nativeClientSize(f.form);
        QVERIFY2(scaledAsAWhole(native, systemFactor()), qPrintable(QStringLiteral("client area %1 x %2 at factor %3")
                                                                        .arg(native.width())
                                                                        .arg(native.height())
                                                                        .arg(systemFactor())));
        // Inside, the form is what it is at 100 %, without scroll bars.
        QCOMPARE(f.form.size(), kFormSize);
        QCOMPARE(f.control("ClientArea")->size(), kFormSize);
        auto* scroll = f.control<QScrollArea>("ClientScrollArea");
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        const QRect frame = f.form.frameGeometry();
        qInfo("Form1: client %dx%d, frame %dx%d at %d,%d (device-independent)", native.width(), native.height(),
              frame.width(), frame.height(), frame.x(), frame.y());
    }

    void everyTextFitsOnEveryPage()
    {
        ShownForm f;
        auto* pages = f.control<QTabWidget>("PageControl1");
        textfit::verifyNothingCut(textfit::cutTextsOnEveryPage(*pages, f.form));

        const QString folder = qEnvironmentVariable("BRIDGE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        for (int index = 0; index < pages->count(); ++index) {
            pages->setCurrentIndex(index);
            QTest::qWait(300); // until Wine has drawn it
            const QRect frame = f.form.frameGeometry();
            const QPixmap shot = f.form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            const QString file = QStringLiteral("%1/Form1-%2-%3.png").arg(folder).arg(systemDpi()).arg(index + 1);
            QVERIFY2(shot.save(file), qPrintable(file));
        }
    }
};

int main(int argc, char* argv[])
{
    scaleWithTheDisplay(); // as Project1 starts
    QApplication application(argc, argv);
    ScaledWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScaledWindowTest.moc"
