#include "GridRows.h"

#include "Csv.h"
#include "FileDialogFolder.h"
#include "StringGrid.h"
#include "wrapper/DeviceWrapper.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A line of the text: its number (from 1) and its fields.
struct Record
{
    int line = 0;
    QStringList fields;
};

// The largest file "Load rows…" reads: far beyond 1024 rows of any sensible form, and short of
// taking the memory of a file chosen by mistake.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

const QRegularExpression& valueSeparators()
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    return separators;
}

// The lines of a text, each split at its tabs; blank lines left out. A line ends in a line
// feed, a carriage return and a line feed, or a carriage return alone.
std::vector<Record> tabRecords(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    std::vector<Record> records;
    const QStringList lines = text.split(lineEnd);
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (!lines.at(k).trimmed().isEmpty())
            records.push_back({static_cast<int>(k + 1), lines.at(k).split(QLatin1Char('\t'))});
    return records;
}

std::vector<Record> csvRecords(const QString& text)
{
    std::vector<Record> records;
    for (CsvRecord& record : readCsv(text))
        records.push_back({record.line, std::move(record.fields)});
    return records;
}

// A record's values in the list form: every field, split at blanks and commas as well in text.
QStringList listValues(const Record& record, RowsFormat format)
{
    QStringList values;
    for (const QString& field : record.fields) {
        if (format == RowsFormat::Text)
            values << field.split(valueSeparators(), Qt::SkipEmptyParts);
        else if (!field.trimmed().isEmpty())
            values << field.trimmed();
    }
    return values;
}

bool isRowNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    return number.match(text).hasMatch() && text.toLongLong() >= 1;
}

// Whether the records are rows in Copy's form: every record a row number and a value, the
// numbers counting up by one.
bool areNumberedRows(const std::vector<Record>& records, size_t first)
{
    long long previous = 0;
    for (size_t k = first; k < records.size(); ++k) {
        const QStringList& fields = records[k].fields;
        if (fields.size() != 2 || !isRowNumber(fields.first().trimmed()))
            return false;
        const long long row = fields.first().trimmed().toLongLong();
        if (k > first && row != previous + 1)
            return false;
        previous = row;
    }
    return true;
}

// A heading names the columns: none of its texts is a value, and one starts with a letter
// ("Byte,Value"). A line of values the window cannot convert ("0x6C 0x6D") is no heading.
bool isHeading(const Record& record, RowsFormat format)
{
    const QStringList texts = listValues(record, format);
    const bool named = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.front().isLetter(); });
    return named && std::none_of(texts.begin(), texts.end(), isByteText);
}

// `text` as a message quotes it: control characters written out (\t, \r, \n, \x1B), and
// no more than 40 characters of it.
QString quoted(const QString& text)
{
    constexpr qsizetype kLongest = 40;
    QString shown;
    for (const QChar c : text.left(kLongest)) {
        if (c == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            shown += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            shown +=
                QLatin1String("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    if (text.size() > kLongest)
        shown += QChar(0x2026);
    return QChar(0x201C) + shown + QChar(0x201D);
}

RowsFileChooser& chooser()
{
    static RowsFileChooser chosen;
    return chosen;
}

void tell(StringGrid& grid, const QString& text, QMessageBox::Icon icon = QMessageBox::Warning)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, &grid);
    box.exec();
}

// Puts what `text` holds into rows first, first + 1, ... of the grid's value column, and
// empties the rows after them when `emptyTheRest`. Refuses, saying so, a text with a value the
// window cannot convert and one that does not fit in the grid's rows; says which line it passed
// over as a heading. `source` names the text in messages, `verb` what is done with it.
void putRows(StringGrid& grid, int first, const QString& text, RowsFormat format, bool emptyTheRest,
             const QString& source, const QString& verb)
{
    const RowsRead read = readRows(text, format);
    if (read.badLine > 0) {
        tell(grid, QStringLiteral("Line %1 of %2 holds %3, which is no byte the grid can send: a byte is a number in "
                                  "decimal, or in hexadecimal after \"$\" (such as $6C). Nothing was %4.")
                       .arg(QString::number(read.badLine), source, quoted(read.badValue), verb));
        return;
    }
    const QStringList& texts = read.values;
    if (texts.isEmpty()) {
        // Nothing to put in: a file that holds no values (empty, or a heading alone) leaves the
        // grid as it was rather than emptying it.
        tell(grid,
             read.headingLine > 0
                 ? QStringLiteral("Line %1 of %2, %3, names the columns, and no values follow it: nothing was %4.")
                       .arg(QString::number(read.headingLine), source, quoted(read.heading), verb)
                 : QStringLiteral("%1 holds no values: nothing was %2.").arg(source, verb));
        return;
    }
    const int lastRow = grid.gridRowCount() - 1;
    const qsizetype last = first + texts.size() - 1;
    if (last > lastRow) {
        tell(grid, QStringLiteral("These %1 values need rows %2 to %3, and the grid ends at row %4: nothing was %5.")
                       .arg(QString::number(texts.size()), QString::number(first), QString::number(last),
                            QString::number(lastRow), verb));
        return;
    }
    {
        const StringGrid::BulkChange bulk(grid);
        for (qsizetype k = 0; k < texts.size(); ++k)
            grid.setCellText(1, first + static_cast<int>(k), texts.at(k));
        if (emptyTheRest)
            for (int r = static_cast<int>(last) + 1; r <= lastRow; ++r)
                grid.setCellText(1, r, QString());
    }
    if (read.headingLine > 0)
        tell(grid,
             QStringLiteral("Line %1 of %2, %3, names the columns and was passed over; the %4 values after it were %5.")
                 .arg(QString::number(read.headingLine), source, quoted(read.heading), QString::number(texts.size()),
                      verb),
             QMessageBox::Information);
}

// All of `device`, or nothing, with the reason, when it cannot be read to its end.
std::optional<QByteArray> readAll(QIODevice& device, QString& error)
{
    QByteArray bytes;
    char chunk[16384];
    for (;;) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n < 0) {
            error = device.errorString();
            return std::nullopt;
        }
        if (n == 0)
            break;
        if (bytes.size() + n > kLargestFile) {
            error = QStringLiteral("it is larger than the %1 MB a file of rows can be").arg(kLargestFile >> 20);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<int>(n));
    }
    // A file that stopped short says so after the read that returned nothing.
    if (auto* file = qobject_cast<QFileDevice*>(&device); file && file->error() != QFileDevice::NoError) {
        error = file->errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

bool isByteText(const QString& text)
{
    if (text.isEmpty())
        return true;
    const std::string bytes = text.toStdString();
    if (!IsHexText(bytes))
        return false;
    try {
        ParseIntText(bytes);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

RowsFormat rowsFormatOf(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? RowsFormat::Csv : RowsFormat::Text;
}

RowsRead readRows(const QString& text, RowsFormat format)
{
    const QString body = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    const std::vector<Record> records = format == RowsFormat::Csv ? csvRecords(body) : tabRecords(body);
    RowsRead read;
    size_t first = 0;
    if (!records.empty() && isHeading(records.front(), format)) {
        read.headingLine = records.front().line;
        read.heading = records.front().fields.join(QLatin1String(format == RowsFormat::Csv ? "," : "\t"));
        first = 1;
    }
    bool numbered = first < records.size() && areNumberedRows(records, first);
    std::vector<Record> pairs; // the lines of a text split at commas, where that shows numbered rows
    if (!numbered && format == RowsFormat::Text && (first == 1 || records.size() >= 2)) {
        // Rows from a CSV on the clipboard ("1,$48"); one such line alone is two values ("72,101").
        for (const Record& record : records)
            pairs.push_back({record.line, record.fields.join(QLatin1Char(',')).split(QLatin1Char(','))});
        numbered = first < pairs.size() && areNumberedRows(pairs, first);
        if (!numbered)
            pairs.clear();
    }
    const std::vector<Record>& rows = pairs.empty() ? records : pairs;
    for (size_t k = first; k < rows.size(); ++k) {
        const QStringList values =
            numbered ? QStringList{rows[k].fields.last().trimmed()} : listValues(rows[k], format);
        for (const QString& value : values) {
            if (!isByteText(value)) {
                read.badLine = rows[k].line;
                read.badValue = value;
                read.values.clear();
                return read;
            }
            read.values << value;
        }
    }
    return read;
}

QString rowsToText(const QStringList& values, RowsFormat format)
{
    QString text;
    QTextStream out(&text);
    if (format == RowsFormat::Csv) {
        CsvWriter csv(out);
        for (qsizetype k = 0; k < values.size(); ++k)
            csv.writeRecord({QString::number(k + 1), values.at(k)});
    } else {
        for (qsizetype k = 0; k < values.size(); ++k)
            out << (k + 1) << '\t' << values.at(k) << '\n';
    }
    out.flush();
    return text;
}

void setRowsFileChooser(RowsFileChooser chosen)
{
    chooser() = std::move(chosen);
}

QString rowsFileDialog(QWidget* parent, RowsFileUse use)
{
    const bool saving = use == RowsFileUse::Save;
    QFileDialog dialog(parent, saving ? QStringLiteral("Save rows") : QStringLiteral("Load rows"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QString text = QStringLiteral("Text, a row a line (*.txt)");
    const QString csv = QStringLiteral("CSV (*.csv)");
    dialog.setNameFilters({text, csv, QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(fileDialogFolder());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, csv](const QString& filter) {
        dialog.setDefaultSuffix(filter == csv ? QStringLiteral("csv") : QStringLiteral("txt"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    rememberFileDialogFolder(chosen);
    return chosen;
}

void pasteRows(StringGrid& grid)
{
    const QString text = QApplication::clipboard()->text();
    if (text.trimmed().isEmpty())
        return;
    putRows(grid, std::max(grid.currentRow(), 0) + 1, text, RowsFormat::Text, false, QStringLiteral("the clipboard"),
            QStringLiteral("pasted"));
}

void loadRows(StringGrid& grid)
{
    const QString path = chooser() ? chooser()(&grid, RowsFileUse::Load) : rowsFileDialog(&grid, RowsFileUse::Load);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(grid, QStringLiteral("%1 cannot be read: %2.").arg(path, file.errorString()));
        return;
    }
    loadRowsFrom(grid, file, path);
}

void loadRowsFrom(StringGrid& grid, QIODevice& device, const QString& name)
{
    QString error;
    const std::optional<QByteArray> bytes = readAll(device, error);
    if (!bytes) {
        tell(grid, QStringLiteral("%1 could not be read to its end: %2. Nothing was loaded.").arg(name, error));
        return;
    }
    putRows(grid, 1, QString::fromUtf8(*bytes), rowsFormatOf(name), true, QFileInfo(name).fileName(),
            QStringLiteral("loaded"));
}

void saveRows(StringGrid& grid)
{
    const QString path = chooser() ? chooser()(&grid, RowsFileUse::Save) : rowsFileDialog(&grid, RowsFileUse::Save);
    if (path.isEmpty())
        return;
    // Empty rows at the end are left out, but those in between are saved, so that values return to
    // their rows on loading. A grid without values gives an empty file.
    int last = grid.gridRowCount() - 1;
    while (last > 0 && grid.cellText(1, last).isEmpty())
        --last;
    QStringList values;
    for (int r = 1; r <= last; ++r)
        values << grid.cellText(1, r);
    // QSaveFile replaces the target only in commit(), so a failed write leaves the old file as it
    // was. The conditions run in order and stop at the first failure, which errorString() then
    // describes.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rowsToText(values, rowsFormatOf(path)).toUtf8()) < 0 ||
        !file.commit())
        tell(grid, QStringLiteral("%1 cannot be saved: %2.").arg(path, file.errorString()));
}

void offerRowsOn(StringGrid& grid)
{
    StringGrid* const target = &grid;
    QObject::connect(target, &StringGrid::pasteRequested, target, [target] { pasteRows(*target); });
    QObject::connect(target, &StringGrid::addingMenuEntries, target, [target](QMenu* menu) {
        if (target->editableCells())
            menu->addAction(QStringLiteral("Paste"), target, [target] { pasteRows(*target); })
                ->setEnabled(!QApplication::clipboard()->text().isEmpty());
        menu->addSeparator();
        menu->addAction(QStringLiteral("Save rows\u2026"), target, [target] { saveRows(*target); });
        if (target->editableCells())
            menu->addAction(QStringLiteral("Load rows\u2026"), target, [target] { loadRows(*target); });
    });
}
