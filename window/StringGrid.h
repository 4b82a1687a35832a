#pragma once

// A two-column string grid with one fixed header row and one fixed first column, addressed by
// column and row counting those fixed ones: cell (0, r) is the fixed cell of row r, cell (1, 0)
// the fixed cell of column 1, and cells (1, 1) onwards hold the texts. The fixed row and column
// are the table's headers, so they stay in view while the cells scroll, and the user cannot
// edit them. Rows are 24 pixels high.
//
// The keyboard: Tab and Shift+Tab go on to the window's next or previous control, from any cell
// and from a cell's editor (keeping what was typed), so the keyboard is never held in the grid;
// the arrow keys, Page Up and Page Down move among the cells, and Enter ends an edit and goes on
// to the next row (outside an edit, too). Ctrl+Tab and Ctrl+Shift+Tab are left to the
// page control, which changes pages. Ctrl+C, or "Copy" on a right click, puts the selected
// cells on the clipboard (selectedCellsText). Where the user may type, Ctrl+V asks for a paste
// (pasteRequested), which the grid leaves to whoever fills it (the I2C page's grids take the
// clipboard's rows); the right-click menu has room for such entries too (addingMenuEntries).
// Ctrl+V in a cell's editor asks for the same paste, ending the edit with its text kept, unless
// the clipboard holds a single value (no blank, tab, comma or line end between its characters),
// which goes into the editor as typed. A cell's editor takes a text of any length, but no tab,
// line end or other control character: a tab or line end between texts becomes a blank, and
// the others are dropped as they come, so that an edited cell never holds one.
//
// Every cell has its item from the moment its row exists, so filling a grid only changes texts.
// Many texts are changed best inside a StringGrid::BulkChange, which repaints the grid once.

#include <QString>
#include <QTableWidget>

class QMenu;

class StringGrid : public QTableWidget
{
    Q_OBJECT
    Q_PROPERTY(int gridRowCount READ gridRowCount WRITE setGridRowCount)
    Q_PROPERTY(bool editableCells READ editableCells WRITE setEditableCells)

public:
    static constexpr int kColumnCount = 2;
    static constexpr int kRowHeight = 24;

    explicit StringGrid(QWidget* parent = nullptr);

    // While one lives, changed texts are not announced one by one (so neither cellChanged nor
    // itemChanged is emitted for them); when the outermost one ends, the grid repaints once.
    class BulkChange
    {
    public:
        explicit BulkChange(StringGrid& grid);
        ~BulkChange();
        BulkChange(const BulkChange&) = delete;
        BulkChange& operator=(const BulkChange&) = delete;

    private:
        StringGrid& grid_;
        bool outermost_;
    };

    // Empty outside the grid.
    QString cellText(int col, int row) const;
    // Ignored outside the grid.
    void setCellText(int col, int row, const QString& text);

    // Counting the fixed row; at least 1. New rows start empty; removed rows lose their texts.
    int gridRowCount() const { return rowCount() + 1; }
    void setGridRowCount(int count);

    // Whether the user may type into the cells of column 1 (the fixed column never).
    bool editableCells() const { return editableCells_; }
    void setEditableCells(bool editable);

    // The selected cells (or, without a selection, the current one) as a spreadsheet takes
    // them: one line per row, top to bottom, each the row's fixed cell and its selected cells,
    // separated by tabs. Empty when no cell is selected or current.
    QString selectedCellsText() const;
    void copySelectedCells() const;

signals:
    // Ctrl+V, or the platform's other paste key, where the user may type into the cells.
    void pasteRequested();
    // The right-click menu, after "Copy" and before the window's own entries.
    void addingMenuEntries(QMenu* menu);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The current cell moves one row down, in its column, where there is a row below.
    void moveToNextRow();

    QTableWidgetItem* cellItem(int col, int row); // (col, row) inside the grid, not (0, 0)
    void repaintAllCells();
    Qt::ItemFlags cellFlags() const;
    QTableWidgetItem* newCellItem() const;

    bool editableCells_ = false;
    QString cornerText_; // cell (0, 0)
};
