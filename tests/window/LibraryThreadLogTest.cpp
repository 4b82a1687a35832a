// The library thread's log ("mcp2221.librarythread"): off unless switched on (QT_LOGGING_RULES,
// here its rules set in place); on, it tells each call's start and return, with the call's time
// and the window's wait, and a slow call's busy cursor.

#include "support/SlowCall.h"
#include "support/TestClasses.h"
#include "window/LibraryThread.h"

#include <QLoggingCategory>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

// Filled in the order of arrival and compared by position with the expected lines. It lives
// outside the class because a message handler is a plain function that can capture nothing.
QStringList logged;

void keep(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // The category may be null, so it is tested first; QLatin1String then compares the characters,
    // not the pointers.
    if (context.category && QLatin1String(context.category) == QLatin1String("mcp2221.librarythread"))
        logged << message;
}

} // namespace

class LibraryThreadLogTest : public QObject
{
    Q_OBJECT

private slots:
    void offByDefaultThenEachCallTold()
    {
        SlowCallForm f(150ms);
        // In place before the first clicks, so that the empty list proves silence and not a
        // handler that came too late.
        const QtMessageHandler before = qInstallMessageHandler(keep);
        f.click("Button_Get_Power_Source");
        f.click(SlowCallForm::kSlowButton);
        QCOMPARE(logged, QStringList());

        QLoggingCategory::setFilterRules("mcp2221.librarythread.debug=true");
        f.click("Button_Get_Power_Source");
        f.click(SlowCallForm::kSlowButton);
        QLoggingCategory::setFilterRules(QString());
        // Put back ahead of the checks below, since a failed one leaves the function at once.
        qInstallMessageHandler(before);

        const QString number = "call \\d+";
        const QString returned = number + " returned after ([0-9.]+) ms; the window's thread waited ([0-9.]+) ms";
        // Five lines for two clicks: the quick call gives two, the slow one three, as 150 ms
        // outlasts the 100 ms mark. The quick call's "and saw" must follow its times directly, so
        // a busy cursor there fails the match.
        const QList<QRegularExpression> expected{
            QRegularExpression("^" + number + " started$"),
            QRegularExpression("^" + returned + " and saw"),
            QRegularExpression("^" + number + " started$"),
            QRegularExpression("^" + number + ": no return after 100 ms; the busy cursor is up$"),
            QRegularExpression("^" + returned + " with the busy cursor and saw"),
        };
        QCOMPARE(logged.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(expected[i].match(logged[i]).hasMatch(), qPrintable(logged[i]));
        const QRegularExpressionMatch slow = expected.back().match(logged.back());
        // The window waits for the whole call, so its time can't be the shorter.
        QVERIFY2(slow.captured(1).toDouble() >= 150 && slow.captured(2).toDouble() >= slow.captured(1).toDouble(),
                 qPrintable(logged.back()));
    }
};

BRIDGE_TEST_MAIN(LibraryThreadLogTest)
#include "LibraryThreadLogTest.moc"
