// Where the bench panel goes at start (chippanel/PanelPlacement.h), over a table of screens from
// 1024 x 768 to 3840 x 2160 at scales 1 to 2, with Form1 where it goes on each (centred when it
// fits, else at the top-left, no larger than the area), and a task bar below: the panel never
// covers Form1 unless it is behind it, stays on the screen, and takes the first place of beside
// (two columns, then one), below, behind that has room.

#include "chippanel/PanelPlacement.h"
#include "support/TestClasses.h"
#include "window/WindowPlacement.h"

#include <QTest>

namespace {

// Form1's frame: its 1085 x 555 client area in a usual Windows frame (1101 x 593).
const QSize kForm1Client(1085, 555);
const QMargins kForm1Frame(8, 30, 8, 8);
// The panel's frame at scale 1, as it asks for it today: both columns, or one.
const PanelSizes kPanel{QSize(780, 1010), QSize(410, 1720), 240};

struct Screen
{
    QSize pixels;
    double scale;
};

} // namespace

class PanelPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void neverCoversForm1()
    {
        const Screen screens[] = {{{1024, 768}, 1},     {{1280, 720}, 1},    {{1366, 768}, 1},   {{1600, 900}, 1},
                                  {{1920, 1080}, 1},    {{1920, 1200}, 1},   {{2560, 1440}, 1},  {{3840, 2160}, 1},
                                  {{1920, 1080}, 1.25}, {{2560, 1440}, 1.5}, {{2880, 1800}, 2},  {{3840, 2160}, 1.5},
                                  {{3840, 2160}, 2},    {{1600, 900}, 1.25}, {{1366, 768}, 1.25}};
        for (const Screen& screen : screens) {
            // Logical pixels, a 40-pixel task bar at the bottom.
            const QSize logical(qRound(screen.pixels.width() / screen.scale),
                                qRound(screen.pixels.height() / screen.scale));
            const QRect area(QPoint(0, 0), logical - QSize(0, 40));
            const QRect form = startFrameGeometry(area, kForm1Client, kForm1Frame, 17);
            const PanelPlace place = placePanel(area, form, kPanel);
            const QByteArray where = QByteArray::number(screen.pixels.width()) + "x" +
                                     QByteArray::number(screen.pixels.height()) + " at " +
                                     QByteArray::number(screen.scale);
            QVERIFY2(area.contains(place.frame), where);
            QVERIFY2(!place.frame.isEmpty(), where);
            QCOMPARE(place.behind, place.frame.intersects(form));

            const int besideRoom = std::max(area.right() - form.right(), form.left() - area.left()) - 8;
            const int belowRoom = area.bottom() - form.bottom() - 8;
            if (besideRoom >= kPanel.twoColumns.width()) {
                QCOMPARE(place.frame.width(), kPanel.twoColumns.width());
                QVERIFY2(!place.behind, where);
            } else if (besideRoom >= kPanel.oneColumn.width()) {
                QCOMPARE(place.frame.width(), kPanel.oneColumn.width());
                QVERIFY2(!place.behind, where);
            } else if (belowRoom >= kPanel.leastHeight) {
                QVERIFY2(place.frame.top() > form.bottom(), where);
                QVERIFY2(!place.behind, where);
            } else {
                // Behind it (or, where the gap alone was missing, flush beside it), at the screen's edge, on the side
                // where more of it shows.
                QVERIFY2(place.frame.right() == area.right() || place.frame.left() == area.left(), where);
            }
        }
    }

    void theFirstPlaceThatHasRoom_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("form");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<bool>("behind");
        // Form1 centred on 1920 x 1080 leaves 409 pixels on its right: one column fits.
        QTest::newRow("1920x1080, one column on the right")
            << QRect(0, 0, 1920, 1040) << QRect(409, 223, 1101, 593) << QRect(1518, 0, 402, 1040) << false;
        QTest::newRow("two columns on the right")
            << QRect(0, 0, 3000, 1400) << QRect(0, 100, 1101, 593) << QRect(1109, 100, 780, 1010) << false;
        QTest::newRow("on the left when the right has no room")
            << QRect(0, 0, 1600, 1200) << QRect(490, 100, 1101, 593) << QRect(72, 0, 410, 1200) << false;
        QTest::newRow("below, as wide as the area allows")
            << QRect(0, 0, 1280, 1000) << QRect(89, 0, 1101, 593) << QRect(89, 601, 780, 399) << false;
        QTest::newRow("1600x900: behind, at the right edge")
            << QRect(0, 0, 1600, 860) << QRect(249, 133, 1101, 593) << QRect(1190, 0, 410, 860) << true;
        QTest::newRow("1024x768: behind, at the edge")
            << QRect(0, 0, 1024, 728) << QRect(0, 0, 1024, 728) << QRect(614, 0, 410, 728) << true;
    }

    void theFirstPlaceThatHasRoom()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, form);
        QFETCH(QRect, panel);
        QFETCH(bool, behind);
        const PanelSizes sizes = panel.width() == 402 ? PanelSizes{QSize(780, 1010), QSize(402, 1720), 240} : kPanel;
        const PanelPlace place = placePanel(area, form, sizes);
        QCOMPARE(place.frame, panel);
        QCOMPARE(place.behind, behind);
    }
};

BRIDGE_TEST_MAIN(PanelPlacementTest)
#include "PanelPlacementTest.moc"
