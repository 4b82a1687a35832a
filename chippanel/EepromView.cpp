/*
 * Shows 256 bytes as an editable hex table with a text column beside them. The view owns a table
 * model that keeps two copies of the bytes: what was last handed in, which feeds the text column,
 * and what the hex cells display, which may include a byte typed since. A typed byte goes through
 * the delegate's editor into the model, which displays it and signals the edit, and the view
 * passes that signal on. The next setCells overwrites both copies, so a typed byte lasts only if
 * the cells handed in contain it.
 */
#include "EepromView.h"

#include <QColor>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kPerRow = EepromCells::kPerRow;
constexpr int kRows = EepromCells::kRows;
constexpr int kTextColumn = EepromCells::kTextColumn;

// Cells are edited as one or two hex digits.
class HexByteDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The model answers the edit role with a string, for which Qt's default editor is a line
        // edit.
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            editor->setMaxLength(2);
            editor->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,2}")), editor));
        }
        return editor;
    }
};

QString cellText(uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// A byte as the text column shows it: printable ASCII as it is, any other byte as a dot.
QChar byteChar(uint8_t value)
{
    // 0x7F (DEL) and everything from 0x80 up become dots too.
    return value >= 0x20 && value < 0x7F ? QChar(value) : QLatin1Char('.');
}

// Row 2, column 3 gives 19 (0x13). Valid only for byte columns: the text column's 8 would land on
// the next row's first byte, so callers rule it out first.
std::size_t cellIndex(const QModelIndex& index)
{
    return static_cast<std::size_t>(index.row() * kPerRow + index.column());
}

} // namespace

int EepromCells::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : kRows;
}

int EepromCells::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kPerRow + 1;
}

QVariant EepromCells::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool textColumn = index.column() == kTextColumn;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The last row starts at 31 * 8 = 248, so the cast to a byte loses nothing.
        return textColumn ? text(static_cast<uint8_t>(index.row() * kPerRow), kPerRow)
                          : cellText(typed_[cellIndex(index)]);
    case Qt::TextAlignmentRole:
        return textColumn ? QVariant() : QVariant(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // Before the first setCells the pointer is -1, which matches no cell.
        if (!textColumn && static_cast<int>(cellIndex(index)) == pointer_)
            return QColor(0xFF, 0xE0, 0x80); // light amber
        return {};
    default:
        return {};
    }
}

QVariant EepromCells::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Rows are headed by the address of their first byte: row 31 gives 248, "F8".
    if (orientation == Qt::Vertical)
        return cellText(static_cast<uint8_t>(section * kPerRow));
    return section == kTextColumn ? QStringLiteral("Text") : QString::number(section, 16).toUpper();
}

Qt::ItemFlags EepromCells::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The text column is shown, not edited: the bytes are typed in hex.
    if (index.column() == kTextColumn)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool EepromCells::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() == kTextColumn || role != Qt::EditRole)
        return false;
    const std::size_t at = cellIndex(index);
    bool ok = false;
    // Empty text fails the conversion; a single digit is enough, so "a" is stored as 0x0A and
    // shown as "0A".
    const unsigned byte = value.toString().toUInt(&ok, 16);
    if (!ok || byte > 0xFF)
        return false; // not a byte: the cell stays as it was
    // Shown as typed, in the cell's own form, until the EEPROM is shown again.
    typed_[at] = static_cast<uint8_t>(byte);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    // Emitted only here, so a refresh through setCells is never reported as an edit.
    emit byteEdited(static_cast<uint8_t>(at), static_cast<uint8_t>(byte));
    return true;
}

void EepromCells::setCells(const i2c::Eeprom256::Cells& cells, uint8_t pointer)
{
    // Both the cell the pointer leaves and the one it reaches need repainting, even when their
    // bytes are unchanged.
    const int oldPointer = pointer_;
    pointer_ = pointer;
    for (int row = 0; row < kRows; ++row) {
        // The row's changed cells, and its text when any of its bytes changed.
        int first = kPerRow, last = -1;
        bool textChanged = false;
        for (int column = 0; column < kPerRow; ++column) {
            const auto at = static_cast<std::size_t>(row * kPerRow + column);
            const int index = static_cast<int>(at);
            // Compares characters, not bytes: 0x00 turning into 0x01 is a dot both times and
            // leaves the text alone.
            textChanged = textChanged || byteChar(cells[at]) != byteChar(shown_[at]);
            // Compared with the typed copy, so a typed byte that the EEPROM does not hold is
            // repainted with the real one.
            if (cells[at] != typed_[at] || index == pointer || index == oldPointer) {
                first = std::min(first, column);
                last = std::max(last, column);
            }
        }
        const auto begin = static_cast<std::ptrdiff_t>(row * kPerRow);
        // Both copies are updated before the signals, because views read the model again when told
        // of a change.
        std::copy(cells.begin() + begin, cells.begin() + begin + kPerRow, shown_.begin() + begin);
        std::copy(cells.begin() + begin, cells.begin() + begin + kPerRow, typed_.begin() + begin);
        // One range covers the row's changes: with columns 2 and 5 changed, 2 to 5 are announced.
        if (last >= 0)
            emit dataChanged(this->index(row, first), this->index(row, last));
        if (textChanged)
            emit dataChanged(this->index(row, kTextColumn), this->index(row, kTextColumn));
    }
}

QString EepromCells::text(uint8_t from, int count) const
{
    QString text;
    // Stops at the last byte instead of wrapping: 8 bytes from 0xFC give 4 characters.
    for (int index = from; index < from + count && index < kRows * kPerRow; ++index)
        text += byteChar(shown_[static_cast<std::size_t>(index)]);
    return text;
}

EepromView::EepromView(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("EepromView"));
    setAccessibleName(QStringLiteral("EEPROM"));
    cells_ = new EepromCells(this);
    // The model must be set before the text column is resized below, as the header has no sections
    // without it.
    setModel(cells_);
    // Tab goes on to the panel's next control; the arrow keys move among the cells.
    setTabKeyNavigation(false);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setItemDelegate(new HexByteDelegate(this));
    // Measured after the fixed-width font is set, since the section sizes below depend on it.
    const QFontMetrics metrics = fontMetrics();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(metrics.horizontalAdvance(QStringLiteral("FFF")));
    horizontalHeader()->resizeSection(kTextColumn, metrics.horizontalAdvance(QString(kPerRow + 2, QLatin1Char('W'))));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // No scroll bars are needed, as the fixed size policy holds the view at a size hint that fits
    // the whole table.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(cells_, &EepromCells::byteEdited, this, &EepromView::byteEdited);
}

void EepromView::setCells(const i2c::Eeprom256::Cells& cells, uint8_t pointer)
{
    cells_->setCells(cells, pointer);
}

QString EepromView::text(uint8_t from, int count) const
{
    return cells_->text(from, count);
}

QSize EepromView::sizeHint() const
{
    // Every cell in view, none cut.
    const int width = verticalHeader()->sizeHint().width() + horizontalHeader()->length() + 2 * frameWidth();
    const int height = horizontalHeader()->sizeHint().height() + verticalHeader()->length() + 2 * frameWidth();
    return {width, height};
}

QSize EepromView::minimumSizeHint() const
{
    // Keeps a layout from squeezing the view until cells are cut off.
    return sizeHint();
}
