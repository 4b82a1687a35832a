// CSV as written for spreadsheets and read back: what is quoted, the byte-order mark at the
// start, and a reader that gives every field back as it was written.

#include "window/Csv.h"
#include "support/TestClasses.h"

#include <QTest>
#include <QTextStream>

namespace {

// All records go through one CsvWriter, so the result is what a whole file would hold, line ends
// and mark at the start included.
QByteArray written(const std::vector<QStringList>& records)
{
    QByteArray bytes;
    QTextStream out(&bytes);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // A Qt 5 text stream encodes in the locale's codec unless told otherwise, and "µ" could then
    // come out as other bytes than the test compares. Qt 6 streams write UTF-8 by default and have
    // no setCodec.
    out.setCodec("UTF-8");
#endif
    CsvWriter csv(out);
    for (const QStringList& record : records)
        csv.writeRecord(record);
    // QTextStream collects text in a buffer of its own; the flush moves the rest of it into
    // `bytes` before they are returned.
    out.flush();
    return bytes;
}

} // namespace

class CsvTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreQuotedWhereASpreadsheetWouldSplitOrTrimThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "$48"
                               << "$48";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank inside") << "a b"
                                      << "a b";
        QTest::newRow("comma") << "1240, 221"
                               << "\"1240, 221\"";
        // A quote inside a field is doubled and the whole field quoted, so the two quotes of the
        // text become four, plus one at each end.
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("leading blank") << " a"
                                       << "\" a\"";
        QTest::newRow("trailing blank") << "a "
                                        << "\"a \"";
        QTest::newRow("trailing tab") << "a\t"
                                      << "\"a\t\"";
    }
    void fieldsAreQuotedWhereASpreadsheetWouldSplitOrTrimThem()
    {
        QFETCH(QString, text);
        QTEST(CsvWriter::field(text), "field");
    }

    void aFileStartsWithAByteOrderMarkAndReadsBackAsItWasWritten()
    {
        // The third record holds the hard cases for reading back: outer blanks that must survive,
        // a CR LF inside a field, and an empty field between two others.
        const std::vector<QStringList> records{
            {"#", "Function", "µs"},
            {"1", "1240, 221", "say \"hi\""},
            {" padded ", "a\r\nb", "", "last"},
        };
        const QByteArray bytes = written(records);
        // The mark is the three bytes EF BB BF, written once before the header, and "µ" is C2 B5
        // in UTF-8. A plain field has no quotes and the record ends in a bare line feed.
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBF#,Function,\xC2\xB5s\n"), bytes.constData());

        const std::vector<CsvRecord> read = readCsv(QString::fromUtf8(bytes));
        // The sizes are compared first: a failed QCOMPARE leaves the test, so the loop below
        // cannot index past the records read.
        QCOMPARE(read.size(), records.size());
        for (size_t k = 0; k < records.size(); ++k)
            QCOMPARE(read[k].fields, records[k]);
        // The third record starts on line 3; its quoted line end does not start a record.
        QCOMPARE(read[2].line, 3);
    }

    void theReaderTakesEveryLineEndAndNamesTheLineOfEachRecord()
    {
        const std::vector<CsvRecord> read = readCsv(" 1 ,a\r\n\r\n2,b\r3,\"c\nd\"\n4,e");
        QCOMPARE(read.size(), size_t{4});
        const std::vector<std::pair<int, QStringList>> expected{
            {1, {"1", "a"}}, {3, {"2", "b"}}, {4, {"3", "c\nd"}}, {6, {"4", "e"}}};
        for (size_t k = 0; k < expected.size(); ++k) {
            QCOMPARE(read[k].line, expected[k].first);
            QCOMPARE(read[k].fields, expected[k].second);
        }
    }
};

BRIDGE_TEST_MAIN(CsvTest)
#include "CsvTest.moc"
