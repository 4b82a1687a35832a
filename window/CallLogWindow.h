#pragma once

// "Call log", the window of every library call the program made: a table of the recorder's
// records (CallLogModel), newest at the bottom, that follows new calls unless the user has
// scrolled away from the bottom. A failed call's row is marked in words and colour. Above the
// table a filter by function name, "Copy" (the selected rows, tab-separated), "Save as…" (a
// script, or CSV when the name ends in .csv) and "Clear"; below it the count of calls.
//
// Opened with Ctrl+L on the main window, or "Call log…" in any field's or grid's right-click
// menu (offerOn). It never calls the library: it reads what the recorder kept.

#include <QWidget>

#include <functional>

class CallLogModel;
class CallRecorder;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

class CallLogWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CallLogWindow(CallRecorder& recorder, QWidget* parent = nullptr);
    ~CallLogWindow() override;

    // Ctrl+L on `form`, and "Call log…" in the right-click menus of its fields and grids.
    void offerOn(QWidget& form);
    // The same for a window made when first asked for: `window` makes it, or gives the one made.
    static void offerOn(QWidget& form, std::function<CallLogWindow&()> window);
    void showAndRaise();

    // The selected rows, each cell as shown, tab-separated, one row a line.
    QString selectedRowsText() const;
    // Writes every call recorded so far: CSV when the name ends in .csv, otherwise a script.
    // False, with the reason, when the file cannot be written.
    bool saveTo(const QString& fileName, QString& error);

    CallLogModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }

private:
    void copySelectedRows() const;
    void saveAs();
    void filterBy(const QString& text);
    void showCount();

    CallLogModel* model_;
    QSortFilterProxyModel* filtered_;
    QTableView* table_;
    QLineEdit* filter_;
    QLabel* count_;
    bool following_ = true;
    bool followPending_ = false;
};
