#include "CallLogModel.h"

#include "Csv.h"
#include "record/CallRecorder.h"
#include "record/Script.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QMetaObject>
#include <QTextStream>

namespace {

// A failed call's row: its result in dark red words, the row on a light red ground.
constexpr QRgb kFailedText = 0xB00000;
constexpr QRgb kFailedRow = 0xFFE4E4;
// What was done on the bench: dark blue words on a light blue ground.
constexpr QRgb kBenchText = 0x1F3F8F;
constexpr QRgb kBenchRow = 0xE4ECFF;

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

// Cells longer than this show their start; the tooltip and the copies have all of it.
constexpr int kShownCharacters = 400;

} // namespace

CallLogModel::CallLogModel(CallRecorder& recorder, QObject* parent) : QAbstractTableModel(parent), recorder_(recorder)
{
    recorder_.setObserver([this] {
        if (!fetchPending_.exchange(true))
            QMetaObject::invokeMethod(this, &CallLogModel::fetch, Qt::QueuedConnection);
    });
    fetch();
}

CallLogModel::~CallLogModel()
{
    recorder_.setObserver({});
}

int CallLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(next_ - first_);
}

int CallLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CallLogModel::cellText(const calls::CallRecord& record, int column)
{
    if (record.isBench()) {
        switch (column) {
        case Function:
            return latin1(script::benchName(record.bench.kind));
        case Arguments:
            return QString::fromStdString(script::formatBenchArguments(record.bench));
        case Sequence:
        case Time:
            break;
        default:
            return QString();
        }
    }
    switch (column) {
    case Sequence:
        return QString::number(record.sequence);
    case Time:
        return QDateTime::fromMSecsSinceEpoch(record.timeOfDayMs).toString(QStringLiteral("HH:mm:ss.zzz"));
    case Function:
        return QString::fromLatin1(calls::info(record.function).name.data(),
                                   static_cast<int>(calls::info(record.function).name.size()));
    case Arguments:
        return QString::fromStdString(script::formatArguments(record.function, record.arguments));
    case Result:
        if (record.threw)
            return QStringLiteral("threw, no result");
        return record.result < 0 ? QStringLiteral("%1 failed").arg(record.result) : QString::number(record.result);
    case Outputs:
        return record.failed() ? QString()
                               : QString::fromStdString(script::formatOutputs(record.function, record.arguments));
    case Duration:
        return QString::number(record.durationUs);
    default:
        return QString();
    }
}

QVariant CallLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int column = index.column();
    QVariant value;
    recorder_.read(first_ + static_cast<uint64_t>(index.row()), [&](const calls::CallRecord& record) {
        switch (role) {
        case Qt::DisplayRole: {
            QString text = cellText(record, column);
            if (text.size() > kShownCharacters)
                text = text.left(kShownCharacters) + QChar(0x2026);
            value = text;
            break;
        }
        case Qt::ToolTipRole:
            if (column == Arguments || column == Outputs)
                value = cellText(record, column);
            break;
        case Qt::ForegroundRole:
            if (record.failed() && column == Result)
                value = QBrush(QColor(kFailedText));
            else if (record.isBench())
                value = QBrush(QColor(kBenchText));
            break;
        case Qt::BackgroundRole:
            if (record.failed())
                value = QBrush(QColor(kFailedRow));
            else if (record.isBench())
                value = QBrush(QColor(kBenchRow));
            break;
        case Qt::TextAlignmentRole:
            if (column == Sequence || column == Duration)
                value = QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            break;
        default:
            break;
        }
    });
    return value;
}

QVariant CallLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Sequence:
        return QStringLiteral("#");
    case Time:
        return QStringLiteral("Time");
    case Function:
        return QStringLiteral("Function");
    case Arguments:
        return QStringLiteral("Arguments");
    case Result:
        return QStringLiteral("Result");
    case Outputs:
        return QStringLiteral("Outputs");
    case Duration:
        return QStringLiteral("µs");
    default:
        return {};
    }
}

void CallLogModel::fetch()
{
    fetchPending_ = false;
    const CallRecorder::Kept kept = recorder_.kept();
    dropped_ = kept.dropped;
    if (kept.replaced != replaced_) {
        // A bench action took the last record's place (a slider dragged): the row shown last
        // shows it, or it comes with the new rows.
        replaced_ = kept.replaced;
        if (next_ > first_ && kept.first < next_) {
            const int last = rowCount() - 1;
            emit dataChanged(index(last, 0), index(last, ColumnCount - 1));
            if (kept.first == first_ && kept.next == next_) {
                emit changed();
                return;
            }
        }
    }
    if (kept.first == first_ && kept.next == next_)
        return;
    if (kept.first > next_) { // nothing shown is kept any more
        beginResetModel();
        first_ = kept.first;
        next_ = kept.next;
        endResetModel();
        emit changed();
        return;
    }
    // Rows that go at the top and rows that come at the bottom cancel out as far as they can:
    // those rows keep their places and show the next calls, so that a full log takes a new call
    // without the table moving 100000 rows.
    const uint64_t gone = kept.first - first_;
    const uint64_t added = kept.next - next_;
    const uint64_t shifted = std::min(gone, added);
    if (gone > added) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(gone - added) - 1);
        first_ += gone - added;
        endRemoveRows();
    }
    if (shifted > 0) {
        first_ += shifted;
        next_ += shifted;
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }
    if (added > gone) {
        const int count = rowCount();
        beginInsertRows(QModelIndex(), count, count + static_cast<int>(added - gone) - 1);
        next_ += added - gone;
        endInsertRows();
    }
    emit changed();
}

void CallLogModel::clear()
{
    recorder_.clear();
    fetch();
}

QStringList CallLogModel::rowTexts(int row) const
{
    QStringList texts;
    recorder_.read(first_ + static_cast<uint64_t>(row), [&](const calls::CallRecord& record) {
        for (int column = 0; column < ColumnCount; ++column)
            texts << cellText(record, column);
    });
    return texts;
}

void CallLogModel::writeScript(QTextStream& out) const
{
    out << "# MCP2221 library calls, " << (next_ - first_) << " of them, recorded by the test program\n";
    if (dropped_ > 0)
        out << "# " << dropped_ << " earlier calls were not kept\n";
    for (uint64_t s = first_; s < next_; ++s)
        recorder_.read(s, [&](const calls::CallRecord& record) {
            out << QString::fromStdString(script::formatCall(record)) << '\n';
        });
}

void CallLogModel::writeCsv(QTextStream& out) const
{
    QStringList heading;
    for (int column = 0; column < ColumnCount; ++column)
        heading << headerData(column, Qt::Horizontal).toString();
    CsvWriter csv(out);
    csv.writeRecord(heading);
    for (uint64_t s = first_; s < next_; ++s)
        recorder_.read(s, [&](const calls::CallRecord& record) {
            QStringList fields;
            for (int column = 0; column < ColumnCount; ++column)
                fields << cellText(record, column);
            csv.writeRecord(fields);
        });
}
