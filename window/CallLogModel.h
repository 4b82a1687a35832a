#pragma once

// The calls the recorder keeps as a table, oldest first, one row a call: #, time, function,
// arguments, result, outputs, µs. The rows are the recorder's own records, read when shown, so
// 100000 rows cost the table nothing but their count; a new call only adds a row.
//
// A filter by function name picks the rows: each call is checked once, as it comes, so that a
// new call costs the same with a filter as without, however many rows the log holds. A filter
// typed or cleared takes rows out and puts rows in; it never resets the table, whose columns
// keep their widths.
//
// The same table shows a log read back from a file (a session of earlier, SessionLog.h): its
// calls as given, nothing to fetch and nothing to clear.
//
// New calls are recorded on the library thread; the recorder tells the model, which fetches
// them on its own (the window's) thread through a queued call, at most one waiting at a time.
// No widget and no row changes on the library thread.

#include <QAbstractTableModel>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

class CallRecorder;
class QTextStream;
namespace calls {
struct CallRecord;
}

class CallLogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Sequence,
        Time,
        Function,
        Arguments,
        Result,
        Outputs,
        Duration,
        ColumnCount
    };

    // Takes the recorder's observer; made before the first call.
    explicit CallLogModel(CallRecorder& recorder, QObject* parent = nullptr);
    // A log read back from a file: these calls, oldest first, after `dropped` older ones that are
    // not among them; `notes` are the comments a script of it begins with.
    CallLogModel(std::vector<calls::CallRecord> records, uint64_t dropped, QStringList notes,
                 QObject* parent = nullptr);
    ~CallLogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes in what the recorder has recorded since the last fetch, and lets go of rows it no
    // longer keeps.
    void fetch();
    // Lets go of every call, in the recorder too; a script of the log then says so.
    void clear();
    // Calls the recorder let go of, as it kept more than it holds.
    uint64_t dropped() const { return dropped_; }
    // Calls let go with clear(), and when the last clear() was (ms since the epoch).
    uint64_t cleared() const { return cleared_; }

    // Shows only the calls whose function's name contains `text`, in any case; every call when
    // empty.
    void setFilter(const QString& text);
    QString filter() const { return filter_; }
    // A recorder's log, which takes new calls (not one read from a file).
    bool isLive() const { return recorder_ != nullptr; }
    // Every call kept, shown or not.
    uint64_t callCount() const { return next_ - first_; }

    // The texts of a row's cells, as shown.
    QStringList rowTexts(int row) const;
    // Every call kept, shown or not, as a script (record/Script.h) or as CSV with a heading row.
    void writeScript(QTextStream& out) const;
    void writeCsv(QTextStream& out) const;

    static QString cellText(const calls::CallRecord& record, int column);

signals:
    // After a fetch that changed the rows.
    void changed();

private:
    struct Kept
    {
        uint64_t first = 1, next = 1, dropped = 0, replaced = 0;
    };
    Kept kept() const;
    // Calls `visit` with the record at that place: a recorder's sequence number, or a file's
    // call from 1 on. False when it is not kept.
    template <class Visit> bool read(uint64_t place, Visit visit) const;
    bool shows(uint64_t place) const;
    void takeIn(const Kept& kept);

    CallRecorder* recorder_ = nullptr;
    std::vector<calls::CallRecord> records_; // a file's calls, at the places 1 on
    QStringList notes_;
    QString filter_;
    // The places of the rows, in order: every place taken in, or those the filter lets through.
    std::deque<uint64_t> rows_;
    uint64_t first_ = 1; // the first place kept
    uint64_t next_ = 1;  // one after the last place taken in
    uint64_t dropped_ = 0;
    uint64_t cleared_ = 0;
    int64_t lastClearMs_ = 0;
    uint64_t replaced_ = 0; // the recorder's count of last records replaced, when last fetched
    std::atomic<bool> fetchPending_{false};
};
