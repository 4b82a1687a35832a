#pragma once

// The EEPROM's 256 bytes as a hex view: 32 rows of 8 cells, row $00 to $F8, column 0 to 7, and
// beside each row its bytes as text, as hex viewers show them (printable ASCII, "." for any
// other byte). A cell takes one or two hex digits; the cell the address pointer stands on is
// marked.

#include "simulator/I2cBus.h"

#include <QTableWidget>

#include <cstdint>

class EepromView : public QTableWidget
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
    void takeEdit(QTableWidgetItem* item);

    i2c::Eeprom256::Cells shown_{};
    int pointer_ = -1;
    bool showing_ = false;
};
