#pragma once

// The calls the recorder keeps as a table, oldest first, one row a call: #, time, function,
// arguments, result, outputs, µs. The rows are the recorder's own records, read when shown, so
// 100000 rows cost the table nothing but their count; a new call only adds a row.
//
// New calls are recorded on the library thread; the recorder tells the model, which fetches
// them on its own (the window's) thread through a queued call, at most one waiting at a time.
// No widget and no row changes on the library thread.

#include <QAbstractTableModel>

#include <atomic>
#include <cstdint>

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
    ~CallLogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes in what the recorder has recorded since the last fetch, and lets go of rows it no
    // longer keeps.
    void fetch();
    // Lets go of every call, in the recorder too.
    void clear();
    // Calls the recorder let go of, as it kept more than it holds.
    uint64_t dropped() const { return dropped_; }

    // The texts of a row's cells, as shown.
    QStringList rowTexts(int row) const;
    // Every call of the table, as a script (record/Script.h) or as CSV with a heading row.
    void writeScript(QTextStream& out) const;
    void writeCsv(QTextStream& out) const;

    static QString cellText(const calls::CallRecord& record, int column);

signals:
    // After a fetch that changed the rows.
    void changed();

private:
    CallRecorder& recorder_;
    uint64_t first_ = 1; // the sequence number of row 0
    uint64_t next_ = 1;  // one after the last row's
    uint64_t dropped_ = 0;
    uint64_t replaced_ = 0; // the recorder's count of last records replaced, when last fetched
    std::atomic<bool> fetchPending_{false};
};
