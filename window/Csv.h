#pragma once

// CSV as spreadsheets read and write it: fields separated by commas, records by line ends. A
// field that holds a comma, a double quote, a carriage return, a line feed or a blank at either
// end is written in double quotes, its quotes doubled, so that it reads back as it was. A file
// starts with a UTF-8 byte-order mark, which Excel and LibreOffice need to take the text as
// UTF-8 ("µs", non-ASCII names) rather than in the local code page.

#include <QString>
#include <QStringList>

#include <vector>

class QTextStream;

// Writes CSV to a stream that encodes UTF-8: the byte-order mark as it is made, then one record
// a call, each ended by a line feed.
class CsvWriter
{
public:
    explicit CsvWriter(QTextStream& out);

    void writeRecord(const QStringList& fields);

    // `text` as a field: as it is, or quoted where it must be.
    static QString field(const QString& text);

private:
    QTextStream& out_;
};

// A record read back, with the line it starts on (counting from 1).
struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

// The records of a CSV text, blank lines left out; a leading byte-order mark is dropped. A
// quoted field keeps its text as it is, line ends and edge blanks included; an unquoted one is
// trimmed. A line ends in a line feed, a carriage return and a line feed, or a carriage return
// alone.
std::vector<CsvRecord> readCsv(const QString& text);
