#pragma once

// "Call log", the window of every library call the program made: a table of the recorder's
// records (CallLogModel), newest at the bottom, that follows new calls unless the user has
// scrolled away from the bottom. A failed call's row is marked in words and colour. Above the
// table a filter by function name, "Copy" (the selected rows, tab-separated), "Save as…" (a
// script, or CSV when the name ends in .csv), "Clear" and "Sessions" (the earlier sessions'
// files, SessionLog.h, each opened in a window of its own); below it the count of calls, and a
// line in red while this session's file cannot be written.
//
// Opened with Ctrl+L on the main window, or "Call log…" in any field's or grid's right-click
// menu (offerOn); the first time beside the main window, covering neither it nor the other
// windows where the screen has room. It never calls the library: it reads what the recorder
// kept.

#include <QPointer>
#include <QWidget>

#include <functional>

class CallLogModel;
class CallRecorder;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class SessionLog;

class CallLogWindow : public QWidget
{
    Q_OBJECT

public:
    // `session`, when given, keeps the calls on disk: Clear is noted there, and "Sessions"
    // offers the earlier ones.
    explicit CallLogWindow(CallRecorder& recorder, SessionLog* session = nullptr, QWidget* parent = nullptr);
    ~CallLogWindow() override;

    // An earlier session read back from its file, in a window of its own that goes when closed
    // (a child of `parent`); nothing, with the reason, when the file cannot be read.
    static CallLogWindow* openSession(const QString& fileName, QWidget* parent, QString& error);

    // Ctrl+L on `form`, and "Call log…" in the right-click menus of its fields and grids.
    void offerOn(QWidget& form);
    // The same for a window made when first asked for: `window` makes it, or gives the one made.
    static void offerOn(QWidget& form, std::function<CallLogWindow&()> window);
    // Shown in front; the first time beside the window it was offered on.
    void showAndRaise();
    // The first time shown, the window goes beside `form` (see besideFrameGeometry).
    void placeBeside(const QWidget& form);

    // The selected rows, each cell as shown, tab-separated, one row a line.
    QString selectedRowsText() const;
    // Writes every call recorded so far: CSV when the name ends in .csv, otherwise a script.
    // False, with the reason, when the file cannot be written.
    bool saveTo(const QString& fileName, QString& error);
    // Empties the log, after noting it in the session's file.
    void clear();

    CallLogModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    // The "Sessions" menu, filled when it opens.
    QMenu& sessionsMenu() const { return *sessions_; }

private:
    CallLogWindow(CallLogModel* model, SessionLog* session, QWidget* parent);

    void copySelectedRows() const;
    void saveAs();
    void filterBy(const QString& text);
    void showCount();
    void showSessionState();
    void listSessions();
    void openEarlier(const QString& fileName);

    CallLogModel* model_;
    SessionLog* session_;
    QTableView* table_;
    QLineEdit* filter_;
    QLabel* count_;
    QLabel* sessionState_;
    QMenu* sessions_;
    QPointer<QWidget> besideOf_;
    bool placed_ = false;
    bool following_ = true;
    bool followPending_ = false;
};
