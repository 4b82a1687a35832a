#include "EepromView.h"

#include "PanelTexts.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

constexpr int kSide = 16;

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

} // namespace

EepromView::EepromView(QWidget* parent) : QTableWidget(kSide, kSide, parent)
{
    setObjectName(QStringLiteral("EepromView"));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setItemDelegate(new HexByteDelegate(this));
    QStringList columns, rows;
    for (int i = 0; i < kSide; ++i) {
        columns << QString::number(i, 16).toUpper();
        rows << cellText(static_cast<uint8_t>(i * kSide));
    }
    setHorizontalHeaderLabels(columns);
    setVerticalHeaderLabels(rows);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("FFF")));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int index = 0; index < kSide * kSide; ++index) {
        auto* item = new QTableWidgetItem(cellText(shown_[static_cast<std::size_t>(index)]));
        item->setTextAlignment(Qt::AlignCenter);
        setItem(index / kSide, index % kSide, item);
    }
    connect(this, &QTableWidget::itemChanged, this, &EepromView::takeEdit);
}

void EepromView::setCells(const i2c::Eeprom256::Cells& cells, uint8_t pointer)
{
    showing_ = true;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        QTableWidgetItem* cell = item(static_cast<int>(index) / kSide, static_cast<int>(index) % kSide);
        const QString text = cellText(cells[index]);
        if (cell->text() != text)
            cell->setText(text);
    }
    shown_ = cells;
    if (pointer != pointer_) {
        if (pointer_ >= 0)
            item(pointer_ / kSide, pointer_ % kSide)->setBackground(QBrush());
        item(pointer / kSide, pointer % kSide)->setBackground(QColor(0xFF, 0xE0, 0x80)); // light amber
        pointer_ = pointer;
    }
    showing_ = false;
}

void EepromView::takeEdit(QTableWidgetItem* cell)
{
    if (showing_)
        return;
    const int index = cell->row() * kSide + cell->column();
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
    const int width =
        verticalHeader()->sizeHint().width() + kSide * horizontalHeader()->minimumSectionSize() + 2 * frameWidth();
    const int height =
        horizontalHeader()->sizeHint().height() + kSide * verticalHeader()->defaultSectionSize() + 2 * frameWidth();
    return {width, height};
}
