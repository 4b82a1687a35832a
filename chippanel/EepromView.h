#pragma once

// The EEPROM's 256 bytes as a hex view: 32 rows of 8 cells, row $00 to $F8, column 0 to 7, and
// beside each row its bytes as text, as hex viewers show them (printable ASCII, "." for any
// other byte). A cell takes one or two hex digits; the cell the address pointer stands on is
// marked.
//
// The cells are a small model over the 256 bytes (EepromCells) rather than an item each, so
// that making the view, which comes with the panel's first frame, makes no object per cell.

#include "simulator/I2cBus.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <cstdint>

class EepromCells final : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    static constexpr int kPerRow = 8;
    static constexpr int kRows = 256 / kPerRow;
    static constexpr int kTextColumn = kPerRow; // after the bytes

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A byte typed into a cell: one or two hex digits. Anything else is not taken, and the
    // cell stays as it was.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Shows the cells and the pointer; only cells that changed are announced.
    void setCells(const i2c::Eeprom256::Cells& cells, uint8_t pointer);
    QString text(uint8_t from, int count) const;

signals:
    void byteEdited(uint8_t index, uint8_t value);

private:
    i2c::Eeprom256::Cells shown_{}; // what the EEPROM held when last shown
    i2c::Eeprom256::Cells typed_{}; // what the byte cells show: that, or a byte typed since
    int pointer_ = -1;
};

class EepromView : public QTableView
{
    Q_OBJECT

public:
    explicit EepromView(QWidget* parent = nullptr);

    // Shows the cells and the pointer; only cells that changed are written.
    void setCells(const i2c::Eeprom256::Cells& cells, uint8_t pointer);

    // The text column's characters of `count` bytes from `from` on.
    QString text(uint8_t from, int count) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A person typed a new value into a cell.
    void byteEdited(uint8_t index, uint8_t value);

private:
    EepromCells* cells_ = nullptr;
};
