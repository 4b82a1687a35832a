/*
 * Shows the clock output and the interrupt detection twice, in effect and at power-up, and sends
 * edges on GP1 to the bench. The constructor reserves each label's width from the same text
 * helpers and constants that showLook uses later, so a new wording must reach both or the label
 * may change its width. The buttons change nothing in the box; a pending interrupt appears only
 * when the next showLook brings it.
 */
#include "ClockBox.h"

#include "LevelLamp.h"
#include "PanelTexts.h"
#include "simulator/ChipBench.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace benchbox;
using mcp2221::PinFunction;

namespace {

const QString kNoClockPin = QStringLiteral("GP1 is no CLK_OUT pin");
const QString kNoInterruptPin = QStringLiteral("GP1 is no IOC pin");
const QString kPending = QStringLiteral("Interrupt pending");
const QString kNotPending = QStringLiteral("No interrupt pending");

QString clockText(const QString& frequency, int32_t dutyPercent)
{
    // A percent sign without a digit after it is no place marker for arg, so the last one stays:
    // "12 MHz" and 50 give "12 MHz, duty cycle 50 %".
    return QStringLiteral("%1, duty cycle %2 %").arg(frequency).arg(dutyPercent);
}

// Takes both values from one pin set, so the settings in effect and those at power-up go through
// the same code.
QString clockText(const PinSet& set)
{
    return clockText(paneltext::frequency(clockHertz(set)), clockDutyPercent(set));
}

// Each form followed by each ending.
QStringList combined(const QStringList& forms, const QStringList& endings)
{
    QStringList texts;
    // The result has one text for each pair: three forms and two endings give six. Nothing is put
    // between them, so an ending brings its own leading space.
    for (const QString& form : forms)
        for (const QString& ending : endings)
            texts << form + ending;
    return texts;
}

// The pin that carries a function ("on GP1 (CLK_OUT)"), or why none does ("(GP1 is no CLK_OUT
// pin)"); with `everywhere`, the text with every pin that can carry it.
QString pinText(const PinSet& pins, PinFunction function, const QString& missing, bool everywhere = false)
{
    const QString on =
        everywhere ? paneltext::carriedOnEverywhere(function) : paneltext::carriedOn(pins, function, missing);
    // In the interrupt row the same kind of text directly follows the mode; here it stands alone
    // in its row, so the blanks around it go.
    return on.trimmed();
}

} // namespace

ClockBox::ClockBox(ChipBench& bench, QWidget* parent)
    : BenchBox(QStringLiteral("Clock output and interrupt"), QStringLiteral("ClockBox"), bench, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // A default pin set with only the duty cycle raised to its maximum; its percentage is then
    // joined to every frequency form to measure the label.
    PinSet widestDuty;
    widestDuty.clockDutyCycle = pins::kMaxDutyCycle;
    QStringList clocks;
    for (const QString& frequency : paneltext::clockFrequencyForms())
        clocks << clockText(frequency, clockDutyPercent(widestDuty));
    const QStringList modes = paneltext::interruptModeForms();
    clock_ = valueLabel(QStringLiteral("ClockOutput"), clocks);
    const PinSet allGpio; // carries no clock
    // Two forms are measured: the one naming every possible pin, and the one saying that no pin
    // carries the clock.
    clockPin_ = valueLabel(QStringLiteral("ClockPin"), {pinText(allGpio, PinFunction::ClockOut, kNoClockPin, true),
                                                        pinText(allGpio, PinFunction::ClockOut, kNoClockPin)});
    // Mode and pin change independently, so each mode is measured with both endings.
    interruptMode_ = valueLabel(QStringLiteral("InterruptMode"),
                                combined(modes, {paneltext::carriedOnEverywhere(PinFunction::Interrupt),
                                                 QStringLiteral(" (%1)").arg(kNoInterruptPin)}));
    clockPowerUp_ = valueLabel(QStringLiteral("ClockPowerUp"), clocks);
    // The power-up row shows the mode without a pin, so the bare modes are enough.
    interruptPowerUp_ = valueLabel(QStringLiteral("InterruptPowerUp"), modes);
    form->addRow(QStringLiteral("Clock output:"), clock_);
    // The empty caption puts the pin under the clock text as its second line.
    form->addRow(QString(), clockPin_);
    form->addRow(QStringLiteral("Interrupt detection:"), interruptMode_);
    form->addRow(QStringLiteral("Clock at power-up:"), clockPowerUp_);
    form->addRow(QStringLiteral("Interrupt at power-up:"), interruptPowerUp_);
    layout->addLayout(form);

    auto* pending = new QHBoxLayout;
    pendingLamp_ = named(new LevelLamp, QStringLiteral("InterruptLamp"));
    pending_ = valueLabel(QStringLiteral("InterruptPending"), {kPending, kNotPending});
    pending->addWidget(pendingLamp_);
    pending->addWidget(pending_, 1);
    layout->addLayout(pending);
    auto* edges = new QHBoxLayout;
    auto* rising = named(new QPushButton(QStringLiteral("Rising edge")), QStringLiteral("RisingEdgeButton"));
    auto* falling = named(new QPushButton(QStringLiteral("Falling edge")), QStringLiteral("FallingEdgeButton"));
    const QString edgeTip = QStringLiteral("One edge on GP1 from outside; GP1 is then held at the level after it.");
    rising->setToolTip(edgeTip);
    falling->setToolTip(edgeTip);
    edges->addWidget(rising);
    edges->addWidget(falling);
    edges->addStretch();
    layout->addLayout(edges);

    // The argument is the direction: true for a rising edge, false for a falling one.
    connect(rising, &QPushButton::clicked, this, [this] { bench_.makeInterruptEdge(true); });
    connect(falling, &QPushButton::clicked, this, [this] { bench_.makeInterruptEdge(false); });
}

void ClockBox::showLook(const BenchLook& look)
{
    setText(clock_, clockText(look.pins));
    setText(clockPin_, pinText(look.pins, PinFunction::ClockOut, kNoClockPin));
    setText(interruptMode_, paneltext::interruptMode(look.pins.interruptMode) +
                                paneltext::carriedOn(look.pins, PinFunction::Interrupt, kNoInterruptPin));
    // From here the values come from pinsPowerUp, which may differ from the pins in effect shown
    // above.
    setText(clockPowerUp_, clockText(look.pinsPowerUp));
    setText(interruptPowerUp_, paneltext::interruptMode(look.pinsPowerUp.interruptMode));
    // Lamp and text follow the same flag, so they cannot disagree.
    pendingLamp_->setState(look.interruptPending ? LevelLamp::State::Warning : LevelLamp::State::Dark);
    setText(pending_, look.interruptPending ? kPending : kNotPending);
}
