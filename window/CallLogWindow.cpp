/*
 * Shows a call log in a window of its own, with a filter, copying, saving and a menu of earlier
 * sessions. The same window serves the live log of a recorder and a session read back from a file;
 * for the latter the session pointer is null and the controls that need a live log are hidden. The
 * model drives the display: its changed() signal refreshes the count and, while the bottom row is
 * in view, schedules a scroll to the newest call. The live window is reached from an action on
 * another form and is placed beside that form the first time it opens. Earlier sessions open as
 * separate windows that delete themselves when closed.
 */
#include "CallLogWindow.h"

#include "CallLogModel.h"
#include "FieldMenus.h"
#include "FileDialogFolder.h"
#include "SessionLog.h"
#include "WindowPlacement.h"
#include "record/Calls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// A count with its thousands apart, as in "4 370".
QString countText(uint64_t count)
{
    // Works from the right, so an inserted space does not shift the places still to come: 1234567
    // becomes "1234 567", then "1 234 567". With three digits or fewer the loop does not run.
    QString digits = QString::number(count);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits;
}

// Kilobytes are rounded up, so 1025 bytes show as 2 KB; megabytes get one decimal, so 1572864
// bytes show as 1.5 MB.
QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / (1024 * 1024), 'f', 1));
}

} // namespace

// The model is made without a parent; the constructor this one delegates to takes it over.
CallLogWindow::CallLogWindow(CallRecorder& recorder, SessionLog* session, QWidget* parent)
    : CallLogWindow(new CallLogModel(recorder), session, parent)
{}

// Takes ownership of `model`. `session` may be null, and is for a log read from a file.
CallLogWindow::CallLogWindow(CallLogModel* model, SessionLog* session, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), session_(session), table_(new QTableView(this)),
      filter_(new QLineEdit(this)), count_(new QLabel(this)), sessionState_(new QLabel(this)),
      sessions_(new QMenu(this))
{
    model_->setParent(this);
    setWindowTitle(QStringLiteral("Call log"));
    setObjectName(QStringLiteral("CallLog"));
    // Closing the main window still ends the program, this window open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Every row has the one height, so that 100000 rows lay out and scroll as fast as ten.
    table_->setModel(model_);
    // Whole rows are selected because selectedRows(), which copying relies on, reports only rows
    // with every column selected.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(true);
    // Columns as wide as their usual texts: the function column takes the longest name.
    const QFontMetrics metrics = table_->fontMetrics();
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    int longestName = 0;
    // Compared in pixels rather than characters, since in a proportional font the name with the
    // most letters need not be the widest.
    for (const calls::FunctionInfo& function : calls::kFunctions)
        longestName =
            std::max(longestName,
                     metrics.horizontalAdvance(QString::fromLatin1(function.name.data(), int(function.name.size()))));
    // In the order of CallLogModel::Column. Their sum also sets the window's first width, at the
    // end of this constructor.
    const int widths[CallLogModel::ColumnCount] = {
        7 * digit, 13 * digit, longestName + 2 * digit, 30 * digit, 11 * digit, 36 * digit, 7 * digit};
    for (int column = 0; column < CallLogModel::ColumnCount; ++column)
        columns->resizeSection(column, widths[column]);
    table_->setObjectName(QStringLiteral("CallLogTable"));
    table_->setAccessibleName(QStringLiteral("Library calls"));
    // Tab goes on to the next control; the arrow keys and Page Up/Down move among the rows.
    table_->setTabKeyNavigation(false);

    filter_->setObjectName(QStringLiteral("CallLogFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter by function name"));
    filter_->setAccessibleName(filter_->placeholderText());
    filter_->setClearButtonEnabled(true);
    // Never narrower than its placeholder: what the field is for stays readable however small
    // the window is placed. A line edit's size hint is 17 'x' plus its frame, margins and button.
    const QFontMetrics filterMetrics = filter_->fontMetrics();
    // With an 'x' 6 pixels wide and a hint of 140, the 17 'x' take 102 and leave 38 for frame,
    // margins and button; a placeholder of 130 pixels then gives a minimum of 168.
    filter_->setMinimumWidth(filter_->sizeHint().width() - 17 * filterMetrics.horizontalAdvance(QLatin1Char('x')) +
                             filterMetrics.horizontalAdvance(filter_->placeholderText()));
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    auto* save = new QPushButton(QStringLiteral("Save as…"), this);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    auto* sessions = new QPushButton(QStringLiteral("Sessions"), this);
    copy->setObjectName(QStringLiteral("CallLogCopy"));
    save->setObjectName(QStringLiteral("CallLogSave"));
    clear->setObjectName(QStringLiteral("CallLogClear"));
    sessions->setObjectName(QStringLiteral("CallLogSessions"));
    // The menu is still empty here; listSessions() fills it each time it is about to open.
    sessions->setMenu(sessions_);
    sessions_->setObjectName(QStringLiteral("CallLogSessionsMenu"));
    count_->setObjectName(QStringLiteral("CallLogCount"));
    sessionState_->setObjectName(QStringLiteral("CallLogSessionState"));
    sessionState_->setWordWrap(true);
    sessionState_->setStyleSheet(QStringLiteral("color: #B00000"));
    sessionState_->hide();
    // A log read from a file has nothing to clear; "Sessions" goes with a session's file.
    clear->setVisible(model_->isLive());
    sessions->setVisible(session_ != nullptr);

    auto* bar = new QHBoxLayout;
    bar->addWidget(filter_, 1);
    bar->addWidget(copy);
    bar->addWidget(save);
    bar->addWidget(clear);
    bar->addWidget(sessions);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(table_, 1);
    layout->addWidget(count_);
    layout->addWidget(sessionState_);

    // The shortcut belongs to the table and its children only, so in the filter field the same
    // keys still copy the field's own text.
    auto* copyKey = new QAction(this);
    copyKey->setShortcut(QKeySequence::Copy);
    copyKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(copyKey);

    connect(copy, &QPushButton::clicked, this, &CallLogWindow::copySelectedRows);
    connect(copyKey, &QAction::triggered, this, &CallLogWindow::copySelectedRows);
    connect(save, &QPushButton::clicked, this, &CallLogWindow::saveAs);
    connect(clear, &QPushButton::clicked, this, &CallLogWindow::clear);
    connect(sessions_, &QMenu::aboutToShow, this, &CallLogWindow::listSessions);
    if (session_)
        connect(session_, &SessionLog::stateChanged, this, &CallLogWindow::showSessionState);
    connect(filter_, &QLineEdit::textChanged, this, &CallLogWindow::filterBy);

    // Following: a new call scrolls into view while the bottom row is in view.
    QScrollBar* scroll = table_->verticalScrollBar();
    // New rows raise the maximum without changing the value, so following_ keeps its answer from
    // before they came. Comparing value and maximum only when a call arrives could find the bar
    // short of the new end and stop following.
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { following_ = value >= scroll->maximum(); });
    // The scroll waits for the event loop: a table of many rows lays itself out anew when their
    // number changes (about 0.1 ms for 50000 rows), which calls in a burst then share.
    connect(model_, &CallLogModel::changed, this, [this] {
        // followPending_ lets one scroll stand for a whole burst of calls.
        if (following_ && !followPending_) {
            followPending_ = true;
            QTimer::singleShot(0, this, [this] {
                followPending_ = false;
                // Asked again, because the user may have scrolled up while the timer was waiting.
                if (following_)
                    table_->scrollToBottom();
            });
        }
        showCount();
    });

    // The model's first fetch ran before changed() was connected, so the count and the session
    // state are filled in by hand once.
    showCount();
    showSessionState();
    resize(std::accumulate(std::begin(widths), std::end(widths), 0) + 60, 440);
}

CallLogWindow::~CallLogWindow() = default;

// Returns null, with the reason in `error`, if the file cannot be loaded. The window comes back
// hidden, and the caller places and shows it.
CallLogWindow* CallLogWindow::openSession(const QString& fileName, QWidget* parent, QString& error)
{
    SessionLog::Loaded loaded;
    if (!SessionLog::load(fileName, loaded, error))
        return nullptr;
    auto* window =
        new CallLogWindow(new CallLogModel(std::move(loaded.records), loaded.dropped, loaded.notes), nullptr, parent);
    // Each opening makes a new window, which would otherwise stay in memory, with all its records,
    // until its parent goes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("CallLogSession"));
    // A file that gives no valid start time is titled by its file name instead.
    window->setWindowTitle(loaded.begun.isValid()
                               ? QStringLiteral("Call log: the session begun %1")
                                     .arg(loaded.begun.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                               : QStringLiteral("Call log: %1").arg(QFileInfo(fileName).fileName()));
    return window;
}

namespace {

// The form owns the action. Adding it to the form is what makes the shortcut work while the form's
// window is active.
QAction* addCallLogEntry(QWidget& form)
{
    auto* open = new QAction(QStringLiteral("Call log…"), &form);
    open->setObjectName(QStringLiteral("CallLogAction"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    open->setShortcutContext(Qt::WindowShortcut);
    open->setProperty(kFieldMenuEntry, true);
    form.addAction(open);
    return open;
}

} // namespace

// For a log window that already exists: the action is connected straight to it.
void CallLogWindow::offerOn(QWidget& form)
{
    besideOf_ = &form;
    connect(addCallLogEntry(form), &QAction::triggered, this, &CallLogWindow::showAndRaise);
}

// For a log window that may not exist yet: `window` is called each time the entry is used and has
// to return one.
void CallLogWindow::offerOn(QWidget& form, std::function<CallLogWindow&()> window)
{
    QAction* open = addCallLogEntry(form);
    // The action is the connection's context object and a child of the form, so the lambda cannot
    // run after the form it refers to is gone.
    connect(open, &QAction::triggered, open, [&form, window = std::move(window)] {
        CallLogWindow& log = window();
        log.besideOf_ = &form;
        log.showAndRaise();
    });
}

// Placing comes before show(), so that the window does not appear in one spot and jump to another.
void CallLogWindow::showAndRaise()
{
    if (besideOf_)
        placeBeside(*besideOf_);
    show();
    raise();
    activateWindow();
    // Scrolled once more after show(), when the table has its real size.
    if (following_)
        table_->scrollToBottom();
}

// Works in frame sizes throughout, title bar and borders included, and turns the result back into
// a size without them only at the end.
void CallLogWindow::placeBeside(const QWidget& form)
{
    // Done once, so a window the user has moved stays where it was put. While the form is hidden
    // placed_ stays false, and the next opening tries again.
    if (placed_ || !form.isVisible())
        return;
    placed_ = true;
    // The window of its own, made now, knows its frame's margins where the system tells them
    // before the window is shown (Windows does; an X11 window manager tells them later).
    winId();
    const QRect mainFrame = form.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(mainFrame.center());
    // screenAt() finds nothing when the centre of the form lies outside every screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The other visible windows and dialogs are passed on as well; pop-up menus and tooltips are
    // top-level widgets too, but their window types leave them out.
    QList<QRect> others;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window != &form && window->isVisible() &&
            (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
            others << window->frameGeometry();
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // At least 48 digits wide and 12 lines high, or the layout's minimum where that is larger,
    // taken separately for width and height.
    const QSize least = QSize(48 * digit, 12 * fontMetrics().height()).expandedTo(minimumSizeHint()).grownBy(margins);
    // With margins of 8 left, right and bottom and 31 on top, a window of 800 by 440 is passed as
    // a frame of 816 by 479.
    const QRect frame =
        besideFrameGeometry(screen->availableGeometry(), mainFrame, size().grownBy(margins), least, others);
    // resize() takes the size without the frame, so the margins come off again.
    resize(frame.size().shrunkBy(margins));
    move(frame.topLeft()); // a window's position is its frame's
}

// One line per row with tabs between the cells and a newline after the last, ready for pasting
// into a spreadsheet. Nothing selected gives an empty string.
QString CallLogWindow::selectedRowsText() const
{
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows << index.row();
    // The selection lists its rows in no promised order; sorted, the copy reads from top to bottom
    // as the table does.
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const int row : rows)
        lines << model_->rowTexts(row).join(QLatin1Char('\t'));
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CallLogWindow::copySelectedRows() const
{
    const QString text = selectedRowsText();
    // With nothing selected the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// Writes every call kept, whatever the filter shows. On failure it returns false with the reason
// in `error`.
bool CallLogWindow::saveTo(const QString& fileName, QString& error)
{
    // Calls may have been recorded whose queued fetch has not run yet; this brings them into the
    // file.
    model_->fetch();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = file.errorString();
        return false;
    }
    QTextStream out(&file);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 would write in the system's own encoding, while Qt 6 uses UTF-8 unasked. The "µs"
    // heading alone is not plain ASCII.
    out.setCodec("UTF-8");
#endif
    // The name decides the format, not the type picked in the dialog: "calls.CSV" is written as
    // CSV, and "calls.txt" or a name without an ending as a script.
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        model_->writeCsv(out);
    else
        model_->writeScript(out);
    // The stream has a buffer of its own; without the flush its last part would miss the commit.
    out.flush();
    // Also fails if an earlier write did, so the writers need not check each line.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void CallLogWindow::saveAs()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save the call log"), QDir(fileDialogFolder()).filePath(QStringLiteral("calls.txt")),
        QStringLiteral("Script, for mcp2221-run (*.txt);;CSV (*.csv);;All files (*)"));
    // Empty when the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    rememberFileDialogFolder(fileName);
    QString error;
    // Both texts go into one arg() call, so a "%2" within the file name is not taken for the
    // second place.
    if (!saveTo(fileName, error))
        QMessageBox::critical(this, windowTitle(), QStringLiteral("%1 could not be written: %2").arg(fileName, error));
}

// The count needs no refresh here: the model's own fetch emits changed(), which leads to
// showCount().
void CallLogWindow::clear()
{
    if (session_)
        session_->noteClear();
    model_->clear();
}

void CallLogWindow::filterBy(const QString& text)
{
    model_->setFilter(text);
    if (following_)
        table_->scrollToBottom();
}

// Without a filter the text reads "4 370 calls", with one "12 of 4 370 calls shown". Singular or
// plural goes by the total, so a single hidden call gives "0 of 1 call shown".
void CallLogWindow::showCount()
{
    const int shown = model_->rowCount();
    const uint64_t calls = model_->callCount();
    QString text;
    if (model_->filter().isEmpty())
        text = calls == 1 ? QStringLiteral("1 call") : QStringLiteral("%1 calls").arg(countText(calls));
    else
        text = QStringLiteral("%1 of %2 %3 shown")
                   .arg(countText(static_cast<uint64_t>(shown)), countText(calls),
                        calls == 1 ? QStringLiteral("call") : QStringLiteral("calls"));
    if (model_->dropped() > 0)
        text += QStringLiteral("; %1 older ones dropped").arg(countText(model_->dropped()));
    count_->setText(text);
}

// Without a session the error is empty and the line stays hidden.
void CallLogWindow::showSessionState()
{
    const QString error = session_ ? session_->error() : QString();
    sessionState_->setText(
        error.isEmpty() ? QString() : QStringLiteral("This session's calls are not kept on disk: %1").arg(error));
    sessionState_->setVisible(!error.isEmpty());
}

void CallLogWindow::listSessions()
{
    // Also deletes the entries of the last opening, which the menu owns, so they do not pile up.
    sessions_->clear();
    if (!session_)
        return;
    const QList<SessionLog::Earlier> earlier = session_->earlier();
    sessions_->addSection(QStringLiteral("Earlier sessions"));
    if (earlier.isEmpty())
        sessions_->addAction(QStringLiteral("None yet"))->setEnabled(false);
    for (const SessionLog::Earlier& session : earlier) {
        const QString begun = session.begun.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QAction* open = sessions_->addAction(QStringLiteral("%1 (%2)").arg(begun, sizeText(session.size)));
        open->setToolTip(QDir::toNativeSeparators(session.fileName));
        // A copy for the lambda to hold: `session` refers into a list that is gone by the time the
        // entry is chosen.
        const QString fileName = session.fileName;
        connect(open, &QAction::triggered, this, [this, fileName] { openEarlier(fileName); });
    }
    sessions_->addSeparator();
    QAction* folder = sessions_->addAction(QStringLiteral("Open the sessions' folder"));
    folder->setToolTip(QDir::toNativeSeparators(SessionLog::folder()));
    connect(folder, &QAction::triggered, this, [] {
        // The folder may not exist before a session has been kept, and the desktop cannot open one
        // that is missing.
        QDir().mkpath(SessionLog::folder());
        QDesktopServices::openUrl(QUrl::fromLocalFile(SessionLog::folder()));
    });
}

// The opened window has this one as its parent, so it goes when the log window is destroyed, if it
// was not closed before.
void CallLogWindow::openEarlier(const QString& fileName)
{
    QString error;
    CallLogWindow* window = openSession(fileName, this, error);
    if (!window) {
        QMessageBox::critical(
            this, windowTitle(),
            QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(fileName), error));
        return;
    }
    // Set off by 32 pixels each way, so that it does not cover this window exactly.
    window->move(pos() + QPoint(32, 32));
    window->show();
    window->raise();
    window->activateWindow();
}
