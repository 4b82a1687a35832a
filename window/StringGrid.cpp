#include "StringGrid.h"

#include "FieldMenus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <utility>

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

// A cell, named for assistive technology by its row as the fixed column numbers it ("Byte 5,
// $48"), since a screen reader reads a cell by its name.
class CellItem final : public QTableWidgetItem
{
public:
    QVariant data(int role) const override
    {
        if (role != Qt::AccessibleTextRole)
            return QTableWidgetItem::data(role);
        const QTableWidget* grid = tableWidget();
        const QString row = QStringLiteral("Byte %1").arg(grid ? grid->row(this) + 1 : 0);
        const QString shown = text();
        return shown.isEmpty() ? row : row + QStringLiteral(", ") + shown;
    }
};

bool isPageKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
           (event->modifiers() & Qt::ControlModifier);
}

// Whether the character may stand in a cell: no tab, line end or other control character.
bool isCellCharacter(QChar c)
{
    const QChar::Category category = c.category();
    return category != QChar::Other_Control && category != QChar::Separator_Line &&
           category != QChar::Separator_Paragraph;
}

// `text` as a cell holds it: a tab or a line end between other characters becomes a blank,
// one at either end goes, and so does every other control character.
QString cellTextOf(const QString& text)
{
    if (std::all_of(text.begin(), text.end(), isCellCharacter))
        return text;
    QString cleaned;
    bool blankDue = false;
    for (const QChar c : text) {
        if (isCellCharacter(c)) {
            if (blankDue && !cleaned.isEmpty())
                cleaned += QLatin1Char(' ');
            blankDue = false;
            cleaned += c;
        } else if (c.isSpace()) { // a tab, a line end
            blankDue = true;
        }
    }
    return cleaned;
}

// Keeps the editor's text fit for a cell as it changes, pasted and dropped texts included.
class CellTextValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& text, int& pos) const override
    {
        const QString cleaned = cellTextOf(text);
        if (cleaned != text) {
            pos = std::min(static_cast<int>(cellTextOf(text.left(pos)).size()), static_cast<int>(cleaned.size()));
            text = cleaned;
        }
        return Acceptable;
    }
};

// Whether the clipboard holds more than one value: a blank, tab, comma or line end stands
// between two of its characters.
bool clipboardHoldsRows()
{
    static const QRegularExpression separator(QStringLiteral("[\\s,]"));
    return QApplication::clipboard()->text().trimmed().contains(separator);
}

// Cell editors that take a text of any length, and only what a cell may hold. Ctrl+Tab and
// Ctrl+Shift+Tab in an editor end the edit, keeping the text, and go on to the page control.
// Ctrl+V with rows on the clipboard ends the edit too, keeping the text, and pastes as the grid
// does; a single value goes into the editor.
class CellDelegate final : public QStyledItemDelegate
{
public:
    CellDelegate(QObject* parent, std::function<void()> pasteRows)
        : QStyledItemDelegate(parent), pasteRows_(std::move(pasteRows))
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(std::numeric_limits<int>::max());
            line->setValidator(new CellTextValidator(line));
        }
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            model->setData(index, cellTextOf(line->text()), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isPageKey(key)) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            return false; // the editor ignores the key, which goes up to the page control
        }
        if (key->matches(QKeySequence::Paste) && clipboardHoldsRows()) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            pasteRows_();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> pasteRows_;
};

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new CellDelegate(this, [this] { Q_EMIT pasteRequested(); }));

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
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab and Shift+Tab go on to the window's next or previous control; the arrow keys, Page Up
    // and Page Down move among the cells.
    setTabKeyNavigation(false);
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
    auto* cell = new CellItem;
    cell->setFlags(cellFlags());
    return cell;
}

QString StringGrid::selectedCellsText() const
{
    QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid())
        cells << currentIndex();
    std::map<int, std::map<int, QString>> rows; // by row, then column
    for (const QModelIndex& cell : cells)
        rows[cell.row()][cell.column()] = cell.data().toString();
    QStringList lines;
    for (const auto& [row, columns] : rows) {
        QStringList line{cellText(0, row + 1)};
        for (const auto& [column, text] : columns)
            line << text;
        lines << line.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void StringGrid::copySelectedCells() const
{
    const QString text = selectedCellsText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab in an editor end the edit, keeping the text, and leave the grid as they
    // do outside an edit; Enter ends it and goes on to the next row.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
    QTableWidget::closeEditor(editor, tab || enter ? QAbstractItemDelegate::NoHint : hint);
    if (tab) {
        setFocus(); // the focus chain goes on from the grid, not from its closing editor
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
    } else if (enter) {
        moveToNextRow();
    }
}

void StringGrid::moveToNextRow()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() + 1 < rowCount())
        setCurrentIndex(model()->index(current.row() + 1, current.column()));
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    if (isPageKey(event)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelectedCells();
        event->accept();
        return;
    }
    if (editableCells_ && event->matches(QKeySequence::Paste)) {
        Q_EMIT pasteRequested();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // In an edit, the editor's end goes on to the next row (closeEditor).
        if (state() != EditingState)
            moveToNextRow();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on a cell outside the selection selects that cell first; one on the fixed
    // row or column keeps the selection.
    const QModelIndex clicked = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (clicked.isValid() && !selectionModel()->isSelected(clicked))
        selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect);
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copy"), this, &StringGrid::copySelectedCells)
        ->setEnabled(!selectedCellsText().isEmpty());
    Q_EMIT addingMenuEntries(&menu);
    addWindowEntries(menu, *this);
    menu.exec(event->globalPos());
    event->accept();
}
