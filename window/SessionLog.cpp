/*
 * Turns the recorder's call records into lines of a script file and reads such files back into
 * records. Text on its way to disk goes through flush(), noteClear() or close() into write(),
 * which queues it in pending_ and empties that queue only when the whole of it has gone in, so a
 * failed write keeps the text and its order. written_ is the next sequence number to fetch from
 * the recorder and moves on whether or not the disk took the text. load() depends on the exact
 * wording and time formats the writing side uses, so the two must change together.
 */
#include "SessionLog.h"

#include "record/CallRecorder.h"
#include "record/Script.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <string>

namespace {

const QString kPrefix = QStringLiteral("session-");
const QString kSuffix = QStringLiteral(".txt");
// parseName() cuts the time out by this pattern's length, so every field must print as many
// characters as it has letters here: the pattern and "2026-12-21_21-52-56" both have 19.
const QString kNameTime = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// What may wait in memory while the file cannot be written; beyond it the calls are counted,
// not kept (the recorder still shows them).
constexpr qsizetype kMostPending = 16 * 1024 * 1024;

// Local time of day. load() reads the same format back, and kClear expects exactly three digits of
// milliseconds.
QString timeOfDay(int64_t msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toString(QStringLiteral("HH:mm:ss.zzz"));
}

// A session file's name: its beginning, and a number after it when two began in one second.
struct SessionName
{
    QDateTime begun;
    int number = 1;
    bool valid = false;
};

// "session-2026-12-21_21-52-56_2.txt" gives the begin time 21:52:56 and number 2; without the "_2"
// the number stays 1. With any other ending `valid` stays false, though `begun` may already be
// set.
SessionName parseName(const QString& fileName)
{
    SessionName name;
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix))
        return name;
    // The prefix ends in "-" and the suffix begins with ".", so the two cannot overlap and the
    // length is never negative. "session-.txt" gives an empty middle, which the date check then
    // turns down.
    const QString middle = fileName.mid(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    const QString time = middle.left(kNameTime.size());
    name.begun = QDateTime::fromString(time, kNameTime);
    if (!name.begun.isValid())
        return name;
    const QString rest = middle.mid(kNameTime.size());
    if (!rest.isEmpty()) {
        bool number = false;
        name.number = rest.startsWith(QLatin1Char('_')) ? rest.mid(1).toInt(&number) : 0;
        // fileName() numbers from 2 on, so "_1", "_0" or a rest that is no number is not one of
        // its names.
        if (!number || name.number < 2)
            return name;
    }
    name.valid = true;
    return name;
}

// The session files in `folder`, oldest first.
QList<QFileInfo> sessionFiles(const QString& folder)
{
    QList<QFileInfo> files;
    if (folder.isEmpty())
        return files;
    // The pattern is only a first sieve: "session-notes.txt" passes it and is dropped by
    // parseName(), which keeps it out of deleteOldSessions() too.
    const QFileInfoList entries =
        QDir(folder).entryInfoList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (parseName(entry.fileName()).valid)
            files << entry;
    // Compares the parsed number, not the name: as text "_10" would come before "_2".
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const SessionName x = parseName(a.fileName()), y = parseName(b.fileName());
        return x.begun != y.begun ? x.begun < y.begun : x.number < y.number;
    });
    return files;
}

// The comment after each call: "17 at 21:52:56.123, 12 µs".
const QRegularExpression kCallNote(QStringLiteral("#\\s*(\\d+) at (\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d), (\\d+) µs\\s*$"));
// Not tied to the start of the line, because in the heading that write() makes these words follow
// others.
const QRegularExpression kBegun(QStringLiteral("session begun (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)"));
const QRegularExpression kClear(QStringLiteral("^#\\s*Clear at (\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)"));
const QRegularExpression kNotWritten(QStringLiteral("^#\\s*(\\d+) calls? (?:was|were) not written"));

} // namespace

SessionLog::SessionLog(CallRecorder& recorder, QObject* parent)
    : QObject(parent), recorder_(recorder), begunMs_(QDateTime::currentMSecsSinceEpoch())
{
    // flush() counts from here: calls with lower numbers are neither written nor reported as lost.
    written_ = recorder_.firstSequence();
    timer_.setInterval(kFlushIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SessionLog::flush);
    timer_.start();
    if (auto* application = QCoreApplication::instance()) {
        // Quitting closes the log before the destructor does; closed_ makes the second close() do
        // nothing.
        connect(application, &QCoreApplication::aboutToQuit, this, &SessionLog::close);
        // A desktop that logs out asks the program to save its data first.
        if (auto* gui = qobject_cast<QGuiApplication*>(application))
            connect(gui, &QGuiApplication::commitDataRequest, this, &SessionLog::flush);
    }
}

// close() still reads from recorder_, so the recorder must outlive this object unless the log was
// closed before.
SessionLog::~SessionLog()
{
    close();
}

QString SessionLog::folder()
{
    // Never a folder of the working directory's, which may be the program's own.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("sessions"));
}

QString SessionLog::fileName() const
{
    // The name is looked for once and then kept, since after the file is made the search below
    // would find it taken and move on to the next number. Without a data folder the name stays
    // empty, and the next call asks again.
    if (fileName_.isEmpty() && !folder().isEmpty()) {
        const QDir dir(folder());
        const QString stem = kPrefix + QDateTime::fromMSecsSinceEpoch(begunMs_).toString(kNameTime);
        fileName_ = dir.filePath(stem + kSuffix);
        // Two programs begun in the same second each have their own.
        for (int number = 2; QFileInfo::exists(fileName_); ++number)
            fileName_ = dir.filePath(stem + QStringLiteral("_%1").arg(number) + kSuffix);
    }
    return fileName_;
}

void SessionLog::flush()
{
    if (closed_)
        return;
    const CallRecorder::Kept kept = recorder_.kept();
    QByteArray text;
    if (kept.first > written_) {
        // With written_ at 5 and the recorder's oldest call now 8, calls 5, 6 and 7 are gone: lost
        // is 3, and writing goes on from 8.
        const uint64_t lost = kept.first - written_;
        text += QStringLiteral("# %1 %2 not written: the log let %3 go before %4 could be\n")
                    .arg(lost)
                    .arg(lost == 1 ? QStringLiteral("call was") : QStringLiteral("calls were"))
                    .arg(lost == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                    .arg(lost == 1 ? QStringLiteral("it") : QStringLiteral("they"))
                    .toUtf8();
        written_ = kept.first;
    }
    const auto append = [&](const calls::CallRecord& record) {
        text += QByteArray::fromStdString(script::formatCall(record));
        text += QStringLiteral("  # %1 at %2, %3 µs\n")
                    .arg(record.sequence)
                    .arg(timeOfDay(record.timeOfDayMs))
                    .arg(record.durationUs)
                    .toUtf8();
    };
    // A bench action that took the place of the last line written (the same setting set again,
    // a slider dragged) is written once more: the line after it sets what it set.
    if (kept.replaced != replaced_ && written_ == kept.next && written_ > kept.first)
        recorder_.read(written_ - 1, append);
    // Taken over even when nothing was rewritten: if newer calls still wait, the loop below writes
    // the last one in its replaced form anyway. The line written again does not count in
    // callsWritten_, as it is the same call.
    replaced_ = kept.replaced;
    for (; written_ < kept.next; ++written_)
        recorder_.read(written_, [&](const calls::CallRecord& record) {
            append(record);
            ++callsWritten_;
        });
    // Text left from a failed write is reason enough to call write(), even with no new call; this
    // is how the timer tries again.
    if (!text.isEmpty() || !pending_.isEmpty())
        write(text);
}

void SessionLog::noteClear()
{
    if (closed_)
        return;
    // Has to come before the note, so that the calls made before the Clear stand above it in the
    // file.
    flush();
    if (callsWritten_ == 0 && pending_.isEmpty())
        return; // nothing was there to clear
    write(QStringLiteral("# Clear at %1: the call log was emptied here; the calls above stay in this file\n")
              .arg(timeOfDay(QDateTime::currentMSecsSinceEpoch()))
              .toUtf8());
}

void SessionLog::close()
{
    if (closed_)
        return;
    flush();
    if (callsWritten_ > 0 || !pending_.isEmpty())
        write(QStringLiteral("# End of the session at %1, %2 %3\n")
                  .arg(timeOfDay(QDateTime::currentMSecsSinceEpoch()))
                  .arg(callsWritten_)
                  .arg(callsWritten_ == 1 ? QStringLiteral("call") : QStringLiteral("calls"))
                  .toUtf8());
    // Set only after the last writes, because flush() returns at once when it is set.
    closed_ = true;
    timer_.stop();
    file_.close();
}

// The filter only watches: the window still gets its close event, and if it refuses to close, the
// log simply stays open.
void SessionLog::flushOnClose(QWidget& window)
{
    window.installEventFilter(this);
}

bool SessionLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close)
        flush();
    return QObject::eventFilter(watched, event);
}

bool SessionLog::write(const QByteArray& text)
{
    // New text joins the end of what still waits, so lines reach the file in the order they were
    // made, also after failures.
    pending_ += text;
    if (!file_.isOpen()) {
        if (folder().isEmpty()) {
            fail(QStringLiteral("the system names no folder for the program's data"));
            return false;
        }
        // Asked before open(), which makes the file. After a failed first write the file exists,
        // so the heading, still in pending_, is not put in front a second time.
        const bool first = !QFileInfo::exists(fileName());
        if (!QDir().mkpath(folder())) {
            fail(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder())));
            return false;
        }
        file_.setFileName(fileName());
        // Unbuffered, so write() below hands the bytes to the system at once and its count tells
        // what was really taken.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            fail(file_.errorString());
            return false;
        }
        if (first && file_.size() == 0) {
            pending_.prepend(
                QStringLiteral("# MCP2221 test program, the library calls of the session begun %1\n"
                               "# After each call: its number, time of day and duration in µs.\n")
                    .arg(QDateTime::fromMSecsSinceEpoch(begunMs_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                    .toUtf8());
            // Runs once this session's file exists, so that it counts as one of the kept ones.
            deleteOldSessions();
        }
    }
    // The length before the write, to cut the file back to if only part of the text goes in.
    const qint64 size = file_.size();
    const qint64 done = file_.write(pending_);
    if (done != pending_.size()) {
        const QString reason = file_.errorString();
        // What went in of it goes out again, so that the next try writes whole lines.
        if (done > 0 && !file_.resize(size))
            pending_.prepend('\n');
        // Closed so that the next try goes through the folder check and open() again.
        file_.close();
        fail(reason.isEmpty() ? QStringLiteral("it took %1 of %2 bytes").arg(done).arg(pending_.size()) : reason);
        return false;
    }
    pending_.clear();
    if (!error_.isEmpty()) {
        error_.clear();
        emit stateChanged();
    }
    return true;
}

void SessionLog::fail(const QString& reason)
{
    const QString message =
        QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(fileName()), reason);
    if (pending_.size() > kMostPending) {
        // Each line ends in one line end, so counting these counts the lines given up; the single
        // line that replaces them starts the queue anew.
        const auto lost = static_cast<uint64_t>(pending_.count('\n'));
        pending_ = QStringLiteral("# %1 lines were not written: the disk took none of them\n").arg(lost).toUtf8();
    }
    // The timer fails the same way every second; only a changed reason is signalled, and only the
    // first failure after a good state goes to standard error.
    if (message == error_)
        return;
    const bool first = error_.isEmpty();
    error_ = message;
    if (first)
        qWarning("The session's calls are not kept on disk: %s", qPrintable(message));
    emit stateChanged();
}

void SessionLog::deleteOldSessions() const
{
    QList<QFileInfo> files = sessionFiles(folder());
    // With 23 files and 20 to keep, i runs over 0, 1 and 2, the oldest three. This session's own
    // file is passed over even if a clock set back makes it sort among them.
    for (qsizetype i = 0; i + kKeptSessions < files.size(); ++i)
        if (files[i].absoluteFilePath() != QFileInfo(fileName()).absoluteFilePath())
            QFile::remove(files[i].absoluteFilePath());
}

QList<SessionLog::Earlier> SessionLog::earlier() const
{
    QList<Earlier> sessions;
    const QString own = QFileInfo(fileName()).absoluteFilePath();
    const QList<QFileInfo> files = sessionFiles(folder());
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        if (file->absoluteFilePath() != own)
            sessions.append({file->absoluteFilePath(), parseName(file->fileName()).begun, file->size()});
    return sessions;
}

// If the file cannot be opened, `loaded` is left as it was; if reading fails later, it holds the
// begin time but no records or notes.
bool SessionLog::load(const QString& fileName, Loaded& loaded, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    loaded = Loaded();
    loaded.begun = parseName(QFileInfo(fileName).fileName()).begun;
    std::deque<calls::CallRecord> records;
    QStringList clears;
    uint64_t notWritten = 0, unreadable = 0, lineNumber = 0, previousMs = 0;
    QDate day = loaded.begun.date();
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine();
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
            error = file.errorString();
            return false;
        }
        ++lineNumber;
        const QString text = QString::fromUtf8(bytes).trimmed();
        if (text.startsWith(QLatin1Char('#'))) {
            // The heading's time replaces the one from the file name, so a renamed file still gets
            // its dates; the same words in a later comment are ignored.
            if (const QRegularExpressionMatch begun = kBegun.match(text); begun.hasMatch() && lineNumber == 1) {
                loaded.begun = QDateTime::fromString(begun.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                day = loaded.begun.date();
            } else if (const QRegularExpressionMatch clear = kClear.match(text); clear.hasMatch()) {
                clears << clear.captured(1);
            } else if (const QRegularExpressionMatch lost = kNotWritten.match(text); lost.hasMatch()) {
                notWritten += lost.captured(1).toULongLong();
            }
            continue;
        }
        std::string message;
        const std::string line = text.toUtf8().toStdString();
        const std::optional<script::Line> call = script::readLine(line, lineNumber, message);
        if (!call) {
            // No call and no message means the line held nothing to read, which is not counted as
            // unreadable.
            if (!message.empty())
                ++unreadable;
            continue;
        }
        calls::CallRecord record;
        if (call->isBench()) // what was done on the bench: a row of its own
            record.bench = call->bench;
        record.function = call->function;
        record.arguments = call->arguments;
        // The log writes each result and array exactly: what it expects is what the call gave.
        record.threw = !call->result && !call->isBench();
        record.result = call->result ? static_cast<int32_t>(call->result->low) : 0;
        // The line lists only the outputs; places[i] is the parameter position of the i-th one,
        // which says which array it fills.
        const std::vector<std::size_t> places = script::outputPlaces(call->function);
        for (std::size_t i = 0; i < places.size() && i < call->outputs.size(); ++i)
            if (call->outputs[i]) {
                const bool words = calls::info(call->function).parameters[places[i]].kind == calls::Kind::Words &&
                                   !call->outputs[i]->text;
                std::vector<uint8_t>& bytes = record.arguments.arrays[places[i]];
                for (const script::Expected& element : call->outputs[i]->elements) {
                    // An element of a words array becomes two bytes, low byte first: 0x1234 is
                    // stored as 34 12. Other elements, and outputs written as text, give one byte
                    // each.
                    bytes.push_back(static_cast<uint8_t>(element.low & 0xFF));
                    if (words)
                        bytes.push_back(static_cast<uint8_t>((element.low >> 8) & 0xFF));
                }
            }
        // Stands only for a line without a call note: after call 17 it becomes 18.
        record.sequence = records.empty() ? 1 : records.back().sequence + 1;
        if (const QRegularExpressionMatch note = kCallNote.match(text); note.hasMatch()) {
            record.sequence = note.captured(1).toULongLong();
            record.durationUs = note.captured(3).toUInt();
            const QTime time = QTime::fromString(note.captured(2), QStringLiteral("HH:mm:ss.zzz"));
            if (day.isValid() && time.isValid()) {
                // A session that went past midnight goes on on the next day.
                auto ms = static_cast<uint64_t>(QDateTime(day, time).toMSecsSinceEpoch());
                // Notes carry no date, so a time more than an hour behind the previous one is
                // taken as the next day: 23:59:59.900 followed by 00:00:00.100. The hour's margin
                // lets a clock set back by a few seconds stay on the same day.
                if (ms + 60 * 60 * 1000 < previousMs) {
                    day = day.addDays(1);
                    ms = static_cast<uint64_t>(QDateTime(day, time).toMSecsSinceEpoch());
                }
                record.timeOfDayMs = static_cast<int64_t>(ms);
                previousMs = ms;
            }
        }
        records.push_back(std::move(record));
        // Drops from the front, so the last calls of a long file remain, as in the recorder
        // itself.
        if (records.size() > CallRecorder::kCapacity) {
            records.pop_front();
            ++loaded.dropped;
        }
    }
    loaded.records.assign(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    if (loaded.begun.isValid())
        loaded.notes << QStringLiteral("from the session begun %1")
                            .arg(loaded.begun.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!clears.isEmpty())
        loaded.notes << QStringLiteral("the call log was cleared in it at %1; the calls before each Clear are here too")
                            .arg(clears.join(QStringLiteral(", ")));
    if (notWritten > 0)
        loaded.notes << QStringLiteral("%1 calls of the session were not written to its file").arg(notWritten);
    if (unreadable > 0)
        loaded.notes << QStringLiteral("%1 lines of its file could not be read and are left out").arg(unreadable);
    return true;
}
