// The error box opens at once whatever an error carries: a long quoted text or message is cut,
// with "…" and its length, and the field keeps the whole text.

#include "support/TestClasses.h"
#include "support/WindowTestSupport.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace {

const QChar kEllipsis(0x2026);

// `count` characters of an unconvertible text that passes the character check.
std::string hexText(int count)
{
    // The digits alternate, so a count of 3 gives "1A1". From two characters on there is an "A"
    // without a leading "$", which no conversion to a decimal number accepts.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "1A"[i % 2];
    return text;
}

} // namespace

class ErrorBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void conversionErrorQuotesItsTextWholeUpTo100Characters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        const QString first100 = QString::fromStdString(hexText(100));
        QTest::newRow("2") << 2 << "'1A' is not a valid integer value.";
        QTest::newRow("100") << 100 << "'" + first100 + "' is not a valid integer value.";
        QTest::newRow("101") << 101 << "'" + first100 + kEllipsis + "' (101 characters) is not a valid integer value.";
        // 1 << 20 is 1048576, the length the box must state.
        QTest::newRow("1 MB") << (1 << 20)
                              << "'" + first100 + kEllipsis + "' (1048576 characters) is not a valid integer value.";
    }
    void conversionErrorQuotesItsTextWholeUpTo100Characters()
    {
        QFETCH(int, length);
        QWidget parent;
        const std::string text = hexText(length);
        // The inner helper turns the exception from ParseIntText into an error box over `parent`;
        // the outer one closes that box and returns what it saw of it. It has to be the outer one,
        // as the box opens while the inner call is running.
        const ErrorBoxSeen seen = closingErrorBox([&] { runBehindErrorBox(&parent, [&] { ParseIntText(text); }); });
        QVERIFY(seen.shown && seen.critical && seen.onlyOk);
        QCOMPARE(seen.title, QGuiApplication::applicationDisplayName());
        QTEST(seen.text, "shown");
    }

    void aPressWithAMegabyteInItsFieldShowsACutTextAndKeepsTheField()
    {
        FormFixture f;
        const QString text = QString::fromStdString(hexText(1 << 20));
        f.type("Edit_New_PS", text);
        const ErrorBoxSeen seen = closingErrorBox([&] { f.click("Button_Set_Power_Source"); });
        QVERIFY(seen.shown);
        // Going by the wording checked above, the cut message comes to 154 characters: 103 for the
        // quoted part with its ellipsis, 21 for the length and 30 for the rest. The limit leaves
        // some room but would catch an uncut text.
        QVERIFY2(seen.text.size() < 200, qPrintable(seen.text.left(300)));
        QVERIFY(seen.text.contains("(1048576 characters)"));
        QCOMPARE(f.text("Edit_New_PS"), text);
        // The text fails in the conversion, so no call is made.
        QVERIFY(f.library.untouched());
    }

    void longMessagesAreCutAtACharacterAndShortOnesShownWhole_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QString>("shown");
        // With the emoji this makes 1000 characters but 1001 UTF-16 units. The limit counts
        // characters, so that text is shown whole. With a "b" after it the cut falls right behind
        // the emoji, and a cut at 1000 units would leave half of it.
        const QByteArray a999(999, 'a');
        const QByteArray grin("\xF0\x9F\x98\x80"); // U+1F600, two halves in UTF-16
        QTest::newRow("UTF-8") << QByteArray("Ger\xC3\xA4t nicht gefunden")
                               << QString::fromUtf8("Ger\xC3\xA4t nicht gefunden");
        QTest::newRow("1000 characters") << a999 + grin << QString::fromUtf8(a999 + grin);
        QTest::newRow("1001 characters, the 1000th beyond 16 bits")
            << a999 + grin + "b" << QString::fromUtf8(a999 + grin) + kEllipsis + " (1001 characters)";
        QTest::newRow("1 MB") << QByteArray(1 << 20, 'x') << QString(1000, 'x') + kEllipsis + " (1048576 characters)";
    }
    void longMessagesAreCutAtACharacterAndShortOnesShownWhole()
    {
        QFETCH(QByteArray, what);
        // The message is built from the exception alone, so the exact text can be compared without
        // opening a box.
        QTEST(errorMessage(std::make_exception_ptr(std::runtime_error(what.toStdString()))), "shown");
    }
};

BRIDGE_TEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
