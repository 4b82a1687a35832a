/*
 * Shows the bus state of a BenchLook and passes what a person changes on to the bench. Input goes
 * straight out: a toggled check box, a new address or an edited cell calls bench_ and stores
 * nothing here. State comes back through showLook, which writes the same controls the person uses.
 * It therefore blocks the signals of the check boxes and the number box while it writes, or a
 * refresh would reach the bench as if someone had clicked.
 */
#include "BusBox.h"

#include "EepromView.h"
#include "PanelTexts.h"
#include "simulator/ChipBench.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace benchbox;

namespace {

const QString kMadeDeaf = QStringLiteral(" (made deaf)");

// One line per target on the bus; with `widest`, each line with the most it can say.
QString devicesText(uint8_t counterNext, std::optional<int32_t> deaf, bool widest = false)
{
    QStringList lines;
    for (const i2c::TargetLabel& target : i2c::kTargetLabels) {
        QString line = paneltext::hexByte(static_cast<unsigned>(target.address)) + QStringLiteral(": ") +
                       QString::fromLatin1(target.description.data(), static_cast<int>(target.description.size()));
        // Only the counter's line has a part that changes with its state; the number is printed in
        // decimal, 0 to 255.
        if (target.address == i2c::kCounterAddress)
            line += QStringLiteral(", next byte %1").arg(counterNext);
        // An empty optional equals no address, so without a deaf address no line gets the ending.
        if (widest || deaf == target.address)
            line += kMadeDeaf;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The targets' addresses as the bus sees them, with the read/write bit.
QString devicesTip()
{
    QStringList lines;
    for (const i2c::TargetLabel& target : i2c::kTargetLabels)
        lines << paneltext::address(target.address);
    return lines.join(QLatin1Char('\n'));
}

QString eepromTitle(uint8_t pointer)
{
    return QStringLiteral("EEPROM at %1, address pointer at %2")
        .arg(paneltext::hexByte(i2c::kEepromAddress), paneltext::hexByte(pointer));
}

} // namespace

BusBox::BusBox(ChipBench& bench, QWidget* parent)
    : BenchBox(QStringLiteral("I2C bus"), QStringLiteral("BusBox"), bench, parent)
{
    auto* layout = new QVBoxLayout(this);
    // 255 gives the longest counter text. The lines are split because each one is a form of its
    // own when the width is measured.
    devices_ = valueLabel(QStringLiteral("I2cDevices"), devicesText(255, std::nullopt, true).split(QLatin1Char('\n')));
    devices_->setToolTip(devicesTip());
    layout->addWidget(devices_);
    auto* last = new QHBoxLayout;
    last->addWidget(new QLabel(QStringLiteral("Last transfer:")));
    lastTransfer_ = new ElidedText(QStringLiteral("LastTransfer"), QStringLiteral("read $50 ($A1), 16 bytes: ACK"));
    last->addWidget(lastTransfer_, 1);
    layout->addLayout(last);

    realBusTime_ =
        named(new QCheckBox(QStringLiteral("Transfers take their real bus time")), QStringLiteral("RealBusTime"));
    realBusTime_->setToolTip(QStringLiteral("Each transfer then lasts as long as on the wire: 9 bit times a byte, "
                                            "the address byte included."));
    layout->addWidget(realBusTime_);
    auto* deaf = new QHBoxLayout;
    deaf_ = named(new QCheckBox(QStringLiteral("Nothing acknowledges at address")), QStringLiteral("DeafAddressCheck"));
    deafAddress_ = named(new QSpinBox, QStringLiteral("DeafAddress"));
    // Seven-bit addresses, without the read/write bit: $50 stands for $A0 and $A1 on the wire.
    deafAddress_->setRange(0, 0x7F);
    deafAddress_->setDisplayIntegerBase(16);
    deafAddress_->setPrefix(QStringLiteral("$"));
    // Set before the signals are connected, so this first value does not reach the bench.
    deafAddress_->setValue(i2c::kEepromAddress);
    takeWheelOnlyWithFocus(deafAddress_);
    deaf->addWidget(deaf_);
    deaf->addWidget(deafAddress_);
    deaf->addStretch();
    layout->addLayout(deaf);

    eepromTitle_ = valueLabel(QStringLiteral("EepromTitle"), {eepromTitle(0xDD)});
    eeprom_ = new EepromView;
    takeWheelOnlyWithFocus(eeprom_);
    layout->addWidget(eepromTitle_);
    layout->addWidget(eeprom_);

    connect(realBusTime_, &QCheckBox::toggled, this, [this](bool on) { bench_.setRealBusTime(on); });
    // Both signals lead to one slot; Qt drops their arguments, and the slot reads the two controls
    // itself.
    connect(deaf_, &QCheckBox::toggled, this, &BusBox::takeDeafAddress);
    connect(deafAddress_, QOverload<int>::of(&QSpinBox::valueChanged), this, &BusBox::takeDeafAddress);
    connect(eeprom_, &EepromView::byteEdited, this,
            [this](uint8_t index, uint8_t value) { bench_.setEepromByte(index, value); });
}

// Sends check box and address together, whichever of them changed. While the box is unchecked the
// bench gets no address, so turning the number then makes nothing deaf.
void BusBox::takeDeafAddress()
{
    bench_.setUnresponsiveAddress(deaf_->isChecked() ? std::optional<int32_t>(deafAddress_->value()) : std::nullopt);
}

void BusBox::showLook(const BenchLook& look)
{
    setText(devices_, devicesText(look.counterNext, look.unresponsiveAddress));
    lastTransfer_->setText(look.lastTransfer ? paneltext::transfer(*look.lastTransfer) : QStringLiteral("none yet"));
    {
        // Without the blocker, setChecked would emit toggled and call the bench from inside its
        // own refresh.
        const QSignalBlocker quiet(realBusTime_);
        realBusTime_->setChecked(look.realBusTime);
    }
    {
        const QSignalBlocker quiet(deaf_);
        deaf_->setChecked(look.unresponsiveAddress.has_value());
    }
    // A focused number box is left alone, as a refresh would overwrite what is being typed.
    // Without a deaf address the last number stays, ready for the next check.
    if (look.unresponsiveAddress && !deafAddress_->hasFocus()) {
        const QSignalBlocker quiet(deafAddress_);
        deafAddress_->setValue(*look.unresponsiveAddress);
    }
    setText(eepromTitle_, eepromTitle(look.eepromPointer));
    // No blocker is needed: the view itself tells its own writes from typed ones.
    eeprom_->setCells(look.eeprom, look.eepromPointer);
}
