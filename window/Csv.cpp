/*
 * Writes string lists as CSV records and parses CSV text back in one pass. The writer quotes a
 * field only when needsQuotes finds something the reader would otherwise split on, take for a
 * quote or trim away. The reader gathers characters in one buffer; outside quotes, a comma moves
 * it into the current record and a line end also closes that record.
 */
#include "Csv.h"

#include <QTextStream>

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

bool needsQuotes(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

} // namespace

CsvWriter::CsvWriter(QTextStream& out) : out_(out)
{
    out_ << kByteOrderMark;
}

void CsvWriter::writeRecord(const QStringList& fields)
{
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out_ << ',';
        out_ << field(fields.at(k));
    }
    out_ << '\n';
}

QString CsvWriter::field(const QString& text)
{
    if (!needsQuotes(text))
        return text;
    QString doubled = text;
    // Doubled before the outer pair is added, which must stay single: say "hi" becomes "say
    // ""hi""".
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

std::vector<CsvRecord> readCsv(const QString& text)
{
    std::vector<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the field began with a quote
    int line = 1;
    record.line = line;
    const auto endField = [&] {
        record.fields << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A blank line gives one empty field and is dropped; a lone comma gives two and is kept.
        if (record.fields.size() > 1 || !record.fields.first().isEmpty())
            records.push_back(record);
        record.fields.clear();
        record.line = line;
    };
    const qsizetype start = text.startsWith(kByteOrderMark) ? 1 : 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Of \r\n only the \n counts, so the pair advances the line number once, inside quotes
        // too.
        const bool lineEnd = c == QLatin1Char('\n') ||
                             (c == QLatin1Char('\r') && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')));
        if (lineEnd)
            ++line;
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // Blanks before the opening quote are discarded; a quote after other text, as in 5",
            // stays an ordinary character.
            quoted = wasQuoted = true;
            field.clear();
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (lineEnd) {
            endRecord();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // The last record may lack a line end; after a final line end this adds nothing.
    endRecord();
    return records;
}
