#include "GridRows.h"

#include "Csv.h"
#include "FileDialogFolder.h"
#include "StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Record = QStringList;

std::vector<Record> csvRecords(const QString& text)
{
    std::vector<Record> records;
    for (CsvRecord& record : readCsv(text))
        records.push_back(std::move(record.fields));
    return records;
}

// The lines of a text, each split at its tabs; blank lines left out.
std::vector<Record> tabRecords(const QString& text)
{
    std::vector<Record> records;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            records.push_back(line.split(QLatin1Char('\t')));
    }
    return records;
}

// The values of rows in Copy's form: every record a row number and a value, the numbers
// counting up by one. Nothing when the records are not in that form.
std::optional<QStringList> numberedRowValues(const std::vector<Record>& records)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    QStringList values;
    long long previous = 0;
    for (const Record& record : records) {
        if (record.size() != 2 || !number.match(record.first()).hasMatch())
            return std::nullopt;
        const long long row = record.first().toLongLong();
        if (row < 1 || (!values.isEmpty() && row != previous + 1))
            return std::nullopt;
        previous = row;
        values << record.last();
    }
    return values;
}

RowsFileChooser& chooser()
{
    static RowsFileChooser chosen;
    return chosen;
}

void tell(StringGrid& grid, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, &grid);
    box.exec();
}

// Puts `texts` into rows first, first + 1, ... of the grid's value column, and empties the rows
// after them when `emptyTheRest`; refuses, saying so, what does not fit in the grid's rows.
void putRows(StringGrid& grid, int first, const QStringList& texts, bool emptyTheRest, const QString& verb)
{
    const int lastRow = grid.gridRowCount() - 1;
    const qsizetype last = first + texts.size() - 1;
    if (last > lastRow) {
        tell(grid, QStringLiteral("These %1 values need rows %2 to %3, and the grid ends at row %4: nothing was %5.")
                       .arg(QString::number(texts.size()), QString::number(first), QString::number(last),
                            QString::number(lastRow), verb));
        return;
    }
    const StringGrid::BulkChange bulk(grid);
    for (qsizetype k = 0; k < texts.size(); ++k)
        grid.setCellText(1, first + static_cast<int>(k), texts.at(k));
    if (emptyTheRest)
        for (int r = static_cast<int>(last) + 1; r <= lastRow; ++r)
            grid.setCellText(1, r, QString());
}

} // namespace

RowsFormat rowsFormatOf(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? RowsFormat::Csv : RowsFormat::Text;
}

QStringList rowsFromText(const QString& text, RowsFormat format)
{
    const QString body = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    const std::vector<Record> records = format == RowsFormat::Csv ? csvRecords(body) : tabRecords(body);
    if (std::optional<QStringList> values = numberedRowValues(records))
        return *values;
    if (format == RowsFormat::Text)
        return body.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    QStringList values;
    for (const Record& record : records)
        for (const QString& field : record)
            if (!field.isEmpty())
                values << field;
    return values;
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
    const QStringList texts = rowsFromText(QApplication::clipboard()->text(), RowsFormat::Text);
    if (texts.isEmpty())
        return;
    putRows(grid, std::max(grid.currentRow(), 0) + 1, texts, false, QStringLiteral("pasted"));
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
    putRows(grid, 1, rowsFromText(QString::fromUtf8(file.readAll()), rowsFormatOf(path)), true,
            QStringLiteral("loaded"));
}

void saveRows(StringGrid& grid)
{
    const QString path = chooser() ? chooser()(&grid, RowsFileUse::Save) : rowsFileDialog(&grid, RowsFileUse::Save);
    if (path.isEmpty())
        return;
    int last = grid.gridRowCount() - 1;
    while (last > 0 && grid.cellText(1, last).isEmpty())
        --last;
    QStringList values;
    for (int r = 1; r <= last; ++r)
        values << grid.cellText(1, r);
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
