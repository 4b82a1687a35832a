/*
 * Shows the state of the GP pins and lets a person choose what drives each from outside. The
 * constructor builds two grids with a row per pin, one for the present level and drive, one for
 * the settings, and reserves label widths from lists of possible texts. After that, data runs in
 * two separate directions: showLook writes a BenchLook into the widgets, and a choice in a
 * drop-down goes straight to the bench. The handler of that choice changes no label; the new state
 * appears with a later look.
 */
#include "PinsBox.h"

#include "LevelLamp.h"
#include "PanelTexts.h"
#include "simulator/ChipBench.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace benchbox;

namespace {

constexpr std::size_t kPins = mcp2221::kPinCount;

// Analog and clock pins have lamp states of their own, whatever their level field says; the other
// roles are lit when the level is not zero.
LevelLamp::State lampOf(const PinNow& pin)
{
    switch (pin.role) {
    case PinRole::AnalogInput:
    case PinRole::AnalogOutput:
        return LevelLamp::State::Analog;
    case PinRole::ClockOutput:
        return LevelLamp::State::Clock;
    default:
        return pin.level ? LevelLamp::State::Lit : LevelLamp::State::Dark;
    }
}

// Shared by showLook and levelForms, so that the text shown is also one whose width is reserved.
const QString kNoPower = QStringLiteral("no power");

QString levelText(const PinNow& pin, int32_t clockHertz)
{
    switch (pin.role) {
    case PinRole::AnalogInput:
        return paneltext::volts(pin.millivolts) + QStringLiteral(" in");
    case PinRole::AnalogOutput:
        return paneltext::volts(pin.millivolts) + QStringLiteral(" out");
    case PinRole::ClockOutput:
        return paneltext::frequency(clockHertz) + QStringLiteral(" clock");
    default:
        return paneltext::level(pin.level);
    }
}

QStringList levelForms()
{
    // Vdd stands for the other voltages here: with three fixed decimals "0.000 V" is as long as
    // "3.300 V".
    QStringList forms{kNoPower, paneltext::level(mcp2221::kLow), paneltext::level(mcp2221::kHigh),
                      paneltext::volts(device::kVddMillivolts) + QStringLiteral(" out"),
                      paneltext::volts(device::kVddMillivolts) + QStringLiteral(" in")};
    for (const QString& frequency : paneltext::clockFrequencyForms())
        forms << frequency + QStringLiteral(" clock");
    return forms;
}

// Two lines of the five status outputs' initial values, each line as wide as its longest form.
QString initialValuesText(const std::array<int32_t, analog::kInitialPinCount>& values)
{
    using analog::InitialPin;
    // The enumerator's number is the index into the array, so the order of InitialPin decides
    // which value goes with which name.
    const auto value = [&](InitialPin pin) {
        return paneltext::level(static_cast<uint8_t>(values[static_cast<std::size_t>(pin)]));
    };
    // The constructor splits this text at its line break to measure the lines one by one; the
    // break must stay a plain newline.
    return QStringLiteral("LED UART Tx %1, LED UART Rx %2, LED I2C %3,\nSSPND %4, USBCFG %5")
        .arg(value(InitialPin::LedUartTx), value(InitialPin::LedUartRx), value(InitialPin::LedI2c),
             value(InitialPin::Sspnd), value(InitialPin::Usbcfg));
}

} // namespace

PinsBox::PinsBox(ChipBench& bench, QWidget* parent)
    : BenchBox(QStringLiteral("GP pins"), QStringLiteral("PinsBox"), bench, parent)
{
    auto* layout = new QVBoxLayout(this);
    const QStringList settingsForms = paneltext::pinSettingsForms();
    const QStringList levels = levelForms();

    // What each pin does now, and what drives it from outside.
    auto* now = new QGridLayout;
    // The heading spans two columns, the lamp's and the level text's.
    now->addWidget(heading(QStringLiteral("Level")), 0, 1, 1, 2);
    now->addWidget(heading(QStringLiteral("From outside")), 0, 3);
    // Its settings, in effect and at power-up.
    auto* settings = new QGridLayout;
    settings->addWidget(heading(QStringLiteral("In effect")), 0, 1);
    settings->addWidget(heading(QStringLiteral("At power-up")), 0, 2);
    for (std::size_t pin = 0; pin < kPins; ++pin) {
        // Row 0 holds the headings, so GP0 stands in row 1.
        const int row = static_cast<int>(pin) + 1;
        const QString name = pinName(pin);
        lamp_[pin] = named(new LevelLamp, QStringLiteral("Gp%1Lamp").arg(pin));
        level_[pin] = valueLabel(QStringLiteral("Gp%1Level").arg(pin), levels);
        // A reference to the array element: the assignment below fills drive_ itself, where
        // showLook finds the drop-down.
        QComboBox*& drive = drive_[pin];
        drive = named(new QComboBox, QStringLiteral("Gp%1Drive").arg(pin));
        // The position in this list is cast to device::Drive and back, so the order must match the
        // enumeration: "High" is index 2 and reaches the bench as the Drive with value 2.
        drive->addItems({QStringLiteral("Signal"), QStringLiteral("Low"), QStringLiteral("High")});
        drive->setToolTip(QStringLiteral("What drives %1 from outside: its built-in square wave, or a level held "
                                         "low or high. A GPIO input reads it; on GP1 the interrupt pin sees its "
                                         "edges.")
                              .arg(name));
        takeWheelOnlyWithFocus(drive);
        now->addWidget(new QLabel(name), row, 0);
        now->addWidget(lamp_[pin], row, 1);
        now->addWidget(level_[pin], row, 2);
        now->addWidget(drive, row, 3);

        function_[pin] = valueLabel(QStringLiteral("Gp%1Function").arg(pin), settingsForms);
        powerUp_[pin] = valueLabel(QStringLiteral("Gp%1PowerUp").arg(pin), settingsForms);
        settings->addWidget(new QLabel(name), row, 0);
        settings->addWidget(function_[pin], row, 1);
        settings->addWidget(powerUp_[pin], row, 2);

        // activated comes only from a person's choice, not from setCurrentIndex, so showing a look
        // does not drive the pin again. The pin number is captured by value because the loop
        // variable is gone when the handler runs.
        connect(drive, QOverload<int>::of(&QComboBox::activated), this,
                [this, pin](int index) { bench_.drivePin(pin, static_cast<device::Drive>(index)); });
    }
    // The empty column after the last one takes the spare width, which keeps the used columns
    // together at the left.
    now->setColumnStretch(4, 1);
    settings->setColumnStretch(3, 1);
    // Adding the grids to the box's own layout also makes the box the parent of the widgets in
    // them, which then owns them.
    layout->addLayout(now);
    layout->addLayout(settings);

    layout->addWidget(heading(QStringLiteral("Initial pin values")));
    // "high" has a letter more than "low", so all five outputs high give the longest lines.
    std::array<int32_t, analog::kInitialPinCount> high{};
    high.fill(mcp2221::kHigh);
    initialValues_ = valueLabel(QStringLiteral("InitialValues"), initialValuesText(high).split(QLatin1Char('\n')));
    layout->addWidget(initialValues_);
}

void PinsBox::showLook(const BenchLook& look)
{
    // The frequency follows from the settings in effect, not those at power-up, and is the same
    // for all pins, so it is worked out once.
    const int32_t clock = clockHertz(look.pins);
    for (std::size_t pin = 0; pin < kPins; ++pin) {
        setText(function_[pin], paneltext::pinSettings(look.pins, pin));
        const PinNow& now = look.pinsNow[pin];
        // Without power the role and level in the look are passed over: the lamp is dark and the
        // text says so. The settings, drives and initial values are still shown.
        lamp_[pin]->setState(look.powered ? lampOf(now) : LevelLamp::State::Dark);
        setText(level_[pin], look.powered ? levelText(now, clock) : kNoPower);
        // A list a person has open keeps what they see.
        if (!drive_[pin]->view()->isVisible()) {
            // Keeps the drop-down's change signals from going out while the look is copied into
            // it; the blocker ends with this block.
            const QSignalBlocker quiet(drive_[pin]);
            drive_[pin]->setCurrentIndex(static_cast<int>(look.drives[pin]));
        }
        setText(powerUp_[pin], paneltext::pinSettings(look.pinsPowerUp, pin));
    }
    setText(initialValues_, initialValuesText(look.initialPinValues));
}
