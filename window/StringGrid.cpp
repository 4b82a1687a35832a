#include "StringGrid.h"

#include <QHeaderView>

#include <algorithm>

namespace {

constexpr int kFixedColumnWidth = 64;

// The fixed cell of a row. QTableWidget would answer a changed text of a header item by
// searching all header items for it, which makes filling the fixed column quadratic in its
// rows. This item keeps its text to itself; StringGrid::setCellText, which knows the row,
// announces the change.
class RowHeaderItem final : public QTableWidgetItem
{
public:
    QVariant data(int role) const override
    {
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(text_) : QTableWidgetItem::data(role);
    }
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            text_ = value.toString();
        else
            QTableWidgetItem::setData(role, value);
    }

private:
    QString text_;
};

// The fixed column, as wide as it is set. QHeaderView would measure the texts of up to a
// couple of hundred rows for a size hint on every change of the numbers, only for the table
// to be held to the fixed width anyway.
class FixedColumnHeader final : public QHeaderView
{
public:
    explicit FixedColumnHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true); // as the table's own header
        setHighlightSections(true);
    }
    QSize sizeHint() const override { return {kFixedColumnWidth, StringGrid::kRowHeight}; }
};

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(kColumnCount - 1);
    // Header sections without an item show their number; the fixed cells start empty instead.
    setHorizontalHeaderItem(0, new QTableWidgetItem);

    setVerticalHeader(new FixedColumnHeader(this));
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setFixedWidth(kFixedColumnWidth);
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QHeaderView* columns = horizontalHeader();
    columns->setFixedHeight(kRowHeight);
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    setShowGrid(true);
    setTabKeyNavigation(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditableCells(false);
}

QString StringGrid::cellText(int col, int row) const
{
    if (col < 0 || col >= kColumnCount || row < 0 || row >= gridRowCount())
        return {};
    if (row == 0 && col == 0)
        return cornerText_;
    const QTableWidgetItem* cell = row == 0   ? horizontalHeaderItem(0)
                                   : col == 0 ? verticalHeaderItem(row - 1)
                                              : item(row - 1, 0);
    return cell ? cell->text() : QString();
}

void StringGrid::setCellText(int col, int row, const QString& text)
{
    if (col < 0 || col >= kColumnCount || row < 0 || row >= gridRowCount())
        return;
    if (row == 0 && col == 0) {
        cornerText_ = text;
        return;
    }
    QTableWidgetItem* cell = cellItem(col, row);
    if (cell->text() == text)
        return;
    cell->setText(text);
    // A row's fixed cell does not tell the model of its new text (RowHeaderItem); the grid does,
    // unless a bulk change announces every row when it ends.
    if (col == 0 && !model()->signalsBlocked())
        Q_EMIT model()->headerDataChanged(Qt::Vertical, row - 1, row - 1);
}

QTableWidgetItem* StringGrid::cellItem(int col, int row)
{
    // Every item exists from the start; this brings back any that QTableWidget::clear() took.
    if (row == 0) {
        if (!horizontalHeaderItem(0))
            setHorizontalHeaderItem(0, new QTableWidgetItem);
        return horizontalHeaderItem(0);
    }
    if (col == 0) {
        if (!verticalHeaderItem(row - 1))
            setVerticalHeaderItem(row - 1, new RowHeaderItem);
        return verticalHeaderItem(row - 1);
    }
    if (!item(row - 1, 0))
        setItem(row - 1, 0, newCellItem());
    return item(row - 1, 0);
}

void StringGrid::setGridRowCount(int count)
{
    const int oldRows = rowCount();
    const int newRows = std::max(count, 1) - 1;
    if (newRows == oldRows)
        return;
    // The views must hear of every row added or removed, also inside a bulk change.
    const bool blocked = model()->blockSignals(false);
    setRowCount(newRows);
    model()->blockSignals(blocked);

    const BulkChange bulk(*this);
    for (int r = oldRows; r < newRows; ++r) {
        setVerticalHeaderItem(r, new RowHeaderItem);
        setItem(r, 0, newCellItem());
    }
}

void StringGrid::setEditableCells(bool editable)
{
    editableCells_ = editable;
    // Typing, F2, a double click or a click on the current cell start editing; moving does not.
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
    const Qt::ItemFlags flags = cellFlags();
    const BulkChange bulk(*this);
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* cell = item(r, 0))
            cell->setFlags(flags);
}

StringGrid::BulkChange::BulkChange(StringGrid& grid) : grid_(grid), outermost_(!grid.model()->blockSignals(true)) {}

StringGrid::BulkChange::~BulkChange()
{
    if (!outermost_)
        return;
    grid_.model()->blockSignals(false);
    grid_.repaintAllCells();
}

void StringGrid::repaintAllCells()
{
    // What the model would have announced cell by cell, as one change of every row.
    horizontalHeader()->headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() == 0)
        return;
    verticalHeader()->headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    dataChanged(model()->index(0, 0), model()->index(rowCount() - 1, columnCount() - 1));
}

Qt::ItemFlags StringGrid::cellFlags() const
{
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return editableCells_ ? flags | Qt::ItemIsEditable : flags;
}

QTableWidgetItem* StringGrid::newCellItem() const
{
    auto* cell = new QTableWidgetItem;
    cell->setFlags(cellFlags());
    return cell;
}
