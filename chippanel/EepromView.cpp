#include "EepromView.h"

#include "PanelTexts.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

constexpr int kPerRow = 8;
constexpr int kRows = 256 / kPerRow;
constexpr int kTextColumn = kPerRow; // after the bytes

// Cells are edited as one or two hex digits.
class HexByteDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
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

// A row's bytes as text: printable ASCII as it is, any other byte as a dot.
QString rowText(const i2c::Eeprom256::Cells& cells, int row)
{
    QString text;
    for (int column = 0; column < kPerRow; ++column) {
        const uint8_t value = cells[static_cast<std::size_t>(row * kPerRow + column)];
        text += value >= 0x20 && value < 0x7F ? QChar(value) : QLatin1Char('.');
    }
    return text;
}

} // namespace

EepromView::EepromView(QWidget* parent) : QTableWidget(kRows, kPerRow + 1, parent)
{
    setObjectName(QStringLiteral("EepromView"));
    setAccessibleName(QStringLiteral("EEPROM"));
    // Tab goes on to the panel's next control; the arrow keys move among the cells.
    setTabKeyNavigation(false);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setItemDelegate(new HexByteDelegate(this));
    QStringList columns, rows;
    for (int i = 0; i < kPerRow; ++i)
        columns << QString::number(i, 16).toUpper();
    columns << QStringLiteral("Text");
    for (int row = 0; row < kRows; ++row)
        rows << cellText(static_cast<uint8_t>(row * kPerRow));
    setHorizontalHeaderLabels(columns);
    setVerticalHeaderLabels(rows);
    const QFontMetrics metrics = fontMetrics();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(metrics.horizontalAdvance(QStringLiteral("FFF")));
    horizontalHeader()->resizeSection(kTextColumn, metrics.horizontalAdvance(QString(kPerRow + 2, QLatin1Char('W'))));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int index = 0; index < kRows * kPerRow; ++index) {
        auto* item = new QTableWidgetItem(cellText(shown_[static_cast<std::size_t>(index)]));
        item->setTextAlignment(Qt::AlignCenter);
        setItem(index / kPerRow, index % kPerRow, item);
    }
    for (int row = 0; row < kRows; ++row) {
        auto* text = new QTableWidgetItem(rowText(shown_, row));
        text->setFlags(Qt::ItemIsEnabled); // shown, not edited: the bytes are typed in hex
        setItem(row, kTextColumn, text);
    }
    connect(this, &QTableWidget::itemChanged, this, &EepromView::takeEdit);
}

void EepromView::setCells(const i2c::Eeprom256::Cells& cells, uint8_t pointer)
{
    showing_ = true;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        QTableWidgetItem* cell = item(static_cast<int>(index) / kPerRow, static_cast<int>(index) % kPerRow);
        const QString text = cellText(cells[index]);
        if (cell->text() != text)
            cell->setText(text);
    }
    for (int row = 0; row < kRows; ++row) {
        const QString text = rowText(cells, row);
        if (item(row, kTextColumn)->text() != text)
            item(row, kTextColumn)->setText(text);
    }
    shown_ = cells;
    if (pointer != pointer_) {
        if (pointer_ >= 0)
            item(pointer_ / kPerRow, pointer_ % kPerRow)->setBackground(QBrush());
        item(pointer / kPerRow, pointer % kPerRow)->setBackground(QColor(0xFF, 0xE0, 0x80)); // light amber
        pointer_ = pointer;
    }
    showing_ = false;
}

QString EepromView::text(uint8_t from, int count) const
{
    QString text;
    for (int index = from; index < from + count && index < kRows * kPerRow; ++index)
        text += item(index / kPerRow, kTextColumn)->text().at(index % kPerRow);
    return text;
}

void EepromView::takeEdit(QTableWidgetItem* cell)
{
    if (showing_)
        return;
    if (cell->column() == kTextColumn)
        return;
    const int index = cell->row() * kPerRow + cell->column();
    bool ok = false;
    const unsigned value = cell->text().toUInt(&ok, 16);
    if (!ok || value > 0xFF) {
        // Not a byte: the cell shows what the EEPROM holds.
        showing_ = true;
        cell->setText(cellText(shown_[static_cast<std::size_t>(index)]));
        showing_ = false;
        return;
    }
    if (cell->text() != cellText(static_cast<uint8_t>(value))) {
        showing_ = true;
        cell->setText(cellText(static_cast<uint8_t>(value)));
        showing_ = false;
    }
    emit byteEdited(static_cast<uint8_t>(index), static_cast<uint8_t>(value));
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
    return sizeHint();
}
