/*
 * Turns recorded library calls into table rows that hold only a place number each; a cell's text
 * is read from its record whenever the view asks for it. The records come either from a live
 * recorder or from a list read back from a file, and kept() and read() give both the same
 * numbering. For a live log, the recording thread queues a fetch(), which compares the recorder's
 * range with first_ and next_ and lets takeIn() move the rows to match. setFilter() rebuilds the
 * rows over the range already taken in. The script and CSV writers walk that whole range instead
 * of the rows, so a filter does not shorten what they write.
 */
#include "CallLogModel.h"

#include "Csv.h"
#include "record/CallRecorder.h"
#include "record/Script.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QMetaObject>
#include <QTextStream>

#include <algorithm>

namespace {

// A failed call's row: its result in dark red words, the row on a light red ground.
constexpr QRgb kFailedText = 0xB00000;
// QColor ignores the alpha byte of a QRgb it is built from, so these constants leave it out and
// still paint solid.
constexpr QRgb kFailedRow = 0xFFE4E4;
// What was done on the bench: dark blue words on a light blue ground.
constexpr QRgb kBenchText = 0x1F3F8F;
constexpr QRgb kBenchRow = 0xE4ECFF;

// The length is passed along because a string_view need not end in a null character.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

// Cells longer than this show their start; the tooltip and the copies have all of it.
constexpr int kShownCharacters = 400;

} // namespace

// The recorder is kept by pointer and used again in the destructor, so it must outlive the model.
CallLogModel::CallLogModel(CallRecorder& recorder, QObject* parent) : QAbstractTableModel(parent), recorder_(&recorder)
{
    // Runs on the thread that records, so it touches only the atomic flag and posts an event.
    // exchange() returns the old value: of a burst of calls only the first finds false and queues
    // a fetch.
    recorder_->setObserver([this] {
        if (!fetchPending_.exchange(true))
            QMetaObject::invokeMethod(this, &CallLogModel::fetch, Qt::QueuedConnection);
    });
    // Takes in what was recorded before the observer was set.
    fetch();
}

CallLogModel::CallLogModel(std::vector<calls::CallRecord> records, uint64_t dropped, QStringList notes, QObject* parent)
    : QAbstractTableModel(parent), records_(std::move(records)), notes_(std::move(notes))
{
    // Has to come before fetch(): without a recorder, kept() hands back dropped_ itself, and
    // fetch() then stores that value again.
    dropped_ = dropped;
    fetch();
}

CallLogModel::~CallLogModel()
{
    // The observer holds `this`, so it must not outlast the model. A fetch already queued is
    // discarded by Qt along with its receiver.
    if (recorder_)
        recorder_->setObserver({});
}

CallLogModel::Kept CallLogModel::kept() const
{
    // Three records from a file are the places 1 to 3, so first is 1 and next is 4. The replaced
    // count stays 0, and fetch() sees no change after the first time.
    if (!recorder_)
        return {1, records_.size() + 1, dropped_};
    const CallRecorder::Kept kept = recorder_->kept();
    return {kept.first, kept.next, kept.dropped, kept.replaced};
}

template <class Visit> bool CallLogModel::read(uint64_t place, Visit visit) const
{
    if (recorder_)
        return recorder_->read(place, visit);
    // Places count from 1 and the vector from 0, so place 0 must be turned away before the
    // subtraction below.
    if (place < 1 || place > records_.size())
        return false;
    visit(records_[static_cast<std::size_t>(place - 1)]);
    return true;
}

bool CallLogModel::shows(uint64_t place) const
{
    if (filter_.isEmpty())
        return true;
    // Stays false when the record is no longer kept, so such a place gets no row.
    bool shown = false;
    read(place, [&](const calls::CallRecord& record) {
        shown = cellText(record, Function).contains(filter_, Qt::CaseInsensitive);
    });
    return shown;
}

int CallLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CallLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CallLogModel::cellText(const calls::CallRecord& record, int column)
{
    // A bench action has no library result, so the result, outputs and duration columns stay
    // empty. Number and time leave this switch and are filled in below as for a call.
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
        // Asked before the result is looked at, since a call that threw has none to show.
        if (record.threw)
            return QStringLiteral("threw, no result");
        // A negative result is a failure code: -4 shows as "-4 failed".
        return record.result < 0 ? QStringLiteral("%1 failed").arg(record.result)
                                 : QString::fromStdString(script::formatResult(record.function, record.result));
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
    // The row check keeps rows_ below from being read past its end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int column = index.column();
    QVariant value;
    // If the recorder has let the record go since the last fetch, the visitor does not run and the
    // cell is blank until its row is taken out.
    read(rows_[static_cast<std::size_t>(index.row())], [&](const calls::CallRecord& record) {
        switch (role) {
        case Qt::DisplayRole: {
            QString text = cellText(record, column);
            // A text of 500 characters shows its first 400 and an ellipsis; one of exactly 400 is
            // shown whole.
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
    // Only the horizontal titles are our own. The CSV heading is read from here too, so a renamed
    // column changes the saved files as well.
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
    // Lowered before the recorder is asked. A call recorded from here on queues another fetch;
    // lowered at the end, the flag could swallow the notice of a call that this fetch did not see.
    fetchPending_ = false;
    const Kept now = kept();
    dropped_ = now.dropped;
    if (now.replaced != replaced_) {
        // A bench action took the last record's place (a slider dragged): its row shows it.
        replaced_ = now.replaced;
        // next_ is still the value of the last fetch here, so this holds only if the bottom row is
        // the last place taken in. With a filter that place may have no row, and then nothing is
        // redrawn.
        if (!rows_.empty() && rows_.back() + 1 == next_ && rows_.back() >= now.first) {
            const int last = rowCount() - 1;
            emit dataChanged(index(last, 0), index(last, ColumnCount - 1));
        }
    }
    if (now.first == first_ && now.next == next_)
        return;
    takeIn(now);
    // Sent even if the filter hid every new call, because callCount() has changed all the same.
    emit changed();
}

void CallLogModel::takeIn(const Kept& now)
{
    // Rows at the top whose calls are no longer kept, and the new calls the filter lets through.
    std::size_t gone = 0;
    // rows_ is in ascending order, so the rows to drop are all at its front.
    while (gone < rows_.size() && rows_[gone] < now.first)
        ++gone;
    std::vector<uint64_t> coming;
    // Starts at now.first if the recorder has already dropped calls that were never fetched: with
    // next_ at 6 and now.first at 10, places 6 to 9 are skipped.
    for (uint64_t place = std::max(next_, now.first); place < now.next; ++place)
        if (shows(place))
            coming.push_back(place);
    first_ = now.first;
    next_ = now.next;

    // Rows that go at the top and rows that come at the bottom cancel out as far as they can:
    // those rows keep their places and show the next calls, so that a full log takes a new call
    // without the table moving 100000 rows.
    const std::size_t shifted = std::min(gone, coming.size());
    // For example, rows 1 to 5 with now.first 4 and now.next 9: three rows go (1 to 3) and three
    // come (6 to 8). shifted is 3, so no row is removed or inserted, and the five rows now show 4
    // to 8.
    if (gone > shifted) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(gone - shifted) - 1);
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(gone - shifted));
        endRemoveRows();
    }
    if (shifted > 0) {
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(shifted));
        rows_.insert(rows_.end(), coming.begin(), coming.begin() + static_cast<std::ptrdiff_t>(shifted));
        // Every row has moved on to another call, so all of them are redrawn.
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }
    if (coming.size() > shifted) {
        const int count = rowCount();
        beginInsertRows(QModelIndex(), count, count + static_cast<int>(coming.size() - shifted) - 1);
        rows_.insert(rows_.end(), coming.begin() + static_cast<std::ptrdiff_t>(shifted), coming.end());
        endInsertRows();
    }
}

void CallLogModel::setFilter(const QString& text)
{
    if (text == filter_)
        return;
    // Every row out, then the ones the new filter lets through in: the table keeps its columns
    // as they are, which a reset would not.
    if (!rows_.empty()) {
        beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
        rows_.clear();
        endRemoveRows();
    }
    // Set between taking out and putting in, because shows() tests against it.
    filter_ = text;
    std::vector<uint64_t> shown;
    for (uint64_t place = first_; place < next_; ++place)
        if (shows(place))
            shown.push_back(place);
    if (!shown.empty()) {
        beginInsertRows(QModelIndex(), 0, static_cast<int>(shown.size()) - 1);
        rows_.assign(shown.begin(), shown.end());
        endInsertRows();
    }
    emit changed();
}

void CallLogModel::clear()
{
    if (!recorder_)
        return;
    // Takes in calls still waiting, so that cleared_ counts them too. The second fetch, after the
    // recorder is emptied, takes the rows out and emits changed().
    fetch();
    cleared_ += callCount();
    lastClearMs_ = QDateTime::currentMSecsSinceEpoch();
    recorder_->clear();
    fetch();
}

// The row must be below rowCount(); it is not checked here. The texts are whole, not cut at
// kShownCharacters, and the list is empty if the record is no longer kept.
QStringList CallLogModel::rowTexts(int row) const
{
    QStringList texts;
    read(rows_[static_cast<std::size_t>(row)], [&](const calls::CallRecord& record) {
        for (int column = 0; column < ColumnCount; ++column)
            texts << cellText(record, column);
    });
    return texts;
}

void CallLogModel::writeScript(QTextStream& out) const
{
    // Lines beginning with '#' are the log's remarks, ahead of one line per call.
    out << "# MCP2221 library calls, " << callCount() << " of them, recorded by the test program\n";
    for (const QString& note : notes_)
        out << "# " << note << '\n';
    if (dropped_ > 0)
        out << "# " << dropped_ << " earlier calls were not kept\n";
    if (cleared_ > 0)
        out << "# " << cleared_ << " earlier calls were cleared from the log, the last time at "
            << QDateTime::fromMSecsSinceEpoch(lastClearMs_).toString(QStringLiteral("HH:mm:ss.zzz")) << '\n';
    // A place the recorder has let go of since the last fetch is passed over, as read() does not
    // visit it.
    for (uint64_t s = first_; s < next_; ++s)
        read(s, [&](const calls::CallRecord& record) {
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
        read(s, [&](const calls::CallRecord& record) {
            QStringList fields;
            for (int column = 0; column < ColumnCount; ++column)
                fields << cellText(record, column);
            csv.writeRecord(fields);
        });
}
