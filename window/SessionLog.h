#pragma once

// Every call of this session kept on disk as it is made, so that neither Clear, nor closing the
// program, nor a crash loses what a person pressed: a file of its own in the user's data folder
// (QStandardPaths::AppDataLocation, folder "sessions"), named for the moment the session began,
// session-2026-12-21_21-52-56.txt. A timer on the window's thread writes the calls recorded
// since the last time once a second, and the close of the main window and the end of the
// program write the rest; the recorder's calls themselves do nothing more. The newest
// kKeptSessions files are kept, the older ones deleted as a new session's file begins.
//
// The file is a script (record/Script.h) that mcp2221-run replays:
//
//     # MCP2221 test program, the library calls of the session begun 2026-12-21 21:52:56
//     # After each call: its number, time of day and duration in µs.
//     DllInit() -> 0  # 1 at 21:52:57.012, 310 µs
//     GetUsbVid() -> 1240  # 2 at 21:52:58.440, 12 µs
//     # Clear at 21:55:01.234: the call log was emptied here; the calls above stay in this file
//     # 3 calls were not written: the log let them go before they could be
//     # End of the session at 22:10:00.000, 4370 calls
//
// A file that cannot be written (no data folder, a full disk) is reported through error() and
// stateChanged(), and on standard error; the program goes on, and each second tries again with
// every call the recorder still keeps.

#include "record/Calls.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <vector>

class CallRecorder;
class QWidget;

class SessionLog : public QObject
{
    Q_OBJECT

public:
    static constexpr int kKeptSessions = 20;
    static constexpr int kFlushIntervalMs = 1000;

    // Writes nothing until the first call: a session without calls leaves no file.
    explicit SessionLog(CallRecorder& recorder, QObject* parent = nullptr);
    ~SessionLog() override; // close()

    // The folder of the session files.
    static QString folder();
    // This session's file (chosen when first asked for; made with the first call written).
    QString fileName() const;

    // Writes the calls recorded since the last time. The timer calls it once a second.
    void flush();
    // Writes the calls so far, then that the call log was cleared; before the recorder clears.
    void noteClear();
    // Writes the rest and the session's end; nothing more is written after it.
    void close();
    // Writes the calls so far when `window` is closed.
    void flushOnClose(QWidget& window);

    // Why the file could not be written the last time it was tried; empty while it is written.
    QString error() const { return error_; }

    struct Earlier
    {
        QString fileName;
        QDateTime begun;
        qint64 size = 0;
    };
    // The files of earlier sessions, newest first; this session's own is not among them.
    QList<Earlier> earlier() const;

    // A session's file read back: its last calls (as many as a recorder keeps), and notes on
    // what is not among them.
    struct Loaded
    {
        QDateTime begun;
        std::vector<calls::CallRecord> records;
        uint64_t dropped = 0; // calls of the file before those kept
        QStringList notes;
    };
    static bool load(const QString& fileName, Loaded& loaded, QString& error);

signals:
    // The file could not be written, or can be again: see error().
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool write(const QByteArray& text);
    void fail(const QString& reason);
    void deleteOldSessions() const;

    CallRecorder& recorder_;
    QTimer timer_;
    const qint64 begunMs_; // the clock read alone: the local time waits for the first call
    mutable QString fileName_;
    QFile file_;
    uint64_t written_ = 1;  // the recorder's next call to write
    uint64_t replaced_ = 0; // the recorder's count of last records replaced, when last written
    uint64_t callsWritten_ = 0;
    QByteArray pending_; // written but not yet on disk (the file could not be written)
    QString error_;
    bool closed_ = false;
};
