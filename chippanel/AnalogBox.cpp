/*
 * Builds the box for the chip's analog side and keeps it in step with the simulated chip. The
 * constructor lays out the labels and, for each ADC channel, a source list, a slider and a voltage
 * field, whose handlers pass a person's choice to the bench through setAdcInput and leave the
 * other controls alone. showLook is the way back: it writes a BenchLook into the labels and
 * controls, with the controls' signals blocked so that a refresh is not taken for an input. The
 * bench is given whole millivolts; only the voltage field counts in volts.
 */
#include "AnalogBox.h"

#include "PanelTexts.h"
#include "simulator/ChipBench.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace benchbox;

namespace {

constexpr std::size_t kChannels = mcp2221::kAdcChannelCount;
const QString kNoDacPin = QStringLiteral("no pin is a DAC output");
const QString kNoAdcPin = QStringLiteral("no ADC pin");

QString dacValueText(int32_t value)
{
    return QStringLiteral("%1 of %2").arg(value).arg(analog::kMaxDacValue);
}

QString readsText(int32_t reading)
{
    return QStringLiteral("reads %1").arg(reading);
}

// Rounds instead of cutting off, because a decimal such as 1.001 has no exact double and a product
// just below 1001 would lose a millivolt.
int32_t millivoltsOf(double volts)
{
    return static_cast<int32_t>(std::lround(volts * 1000.0));
}

} // namespace

AnalogBox::AnalogBox(ChipBench& bench, QWidget* parent)
    : BenchBox(QStringLiteral("DAC and ADC"), QStringLiteral("AnalogBox"), bench, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* settings = new QGridLayout;
    settings->addWidget(heading(QStringLiteral("In effect")), 0, 1);
    settings->addWidget(heading(QStringLiteral("At power-up")), 0, 2);
    // The text of the largest value sets the width reserved for both DAC value labels.
    const QStringList dacValues{dacValueText(analog::kMaxDacValue)};
    const QStringList references = paneltext::referenceForms();
    // Takes the two label members by reference and fills them. The power-up label's object name is
    // the current one's plus "PowerUp", as in DacValue and DacValuePowerUp.
    const auto row = [&](int at, const char* caption, QLabel*& current, QLabel*& powerUp, const char* name,
                         const QStringList& forms) {
        settings->addWidget(new QLabel(QString::fromLatin1(caption)), at, 0);
        current = valueLabel(QString::fromLatin1(name), forms);
        powerUp = valueLabel(QString::fromLatin1(name) + QStringLiteral("PowerUp"), forms);
        settings->addWidget(current, at, 1);
        settings->addWidget(powerUp, at, 2);
    };
    row(1, "DAC value:", dacValue_, dacValuePowerUp_, "DacValue", dacValues);
    row(2, "DAC reference:", dacReference_, dacReferencePowerUp_, "DacReference", references);
    row(3, "ADC reference:", adcReference_, adcReferencePowerUp_, "AdcReference", references);
    settings->addWidget(new QLabel(QStringLiteral("DAC output:")), 4, 0);
    const QString volts = paneltext::volts(device::kVddMillivolts);
    // Reserves room for both kinds of text showLook can write here, the pins that carry the output
    // or the note that there is none, each with Vdd as the voltage.
    dacOutput_ =
        valueLabel(QStringLiteral("DacOutput"), {volts + paneltext::carriedOnEverywhere(mcp2221::PinFunction::Dac),
                                                 volts + QStringLiteral(" (%1)").arg(kNoDacPin)});
    settings->addWidget(dacOutput_, 4, 1, 1, 2);
    // The empty fourth column takes the spare width, so the values stay next to their captions.
    settings->setColumnStretch(3, 1);
    layout->addLayout(settings);

    auto* inputs = new QGridLayout;
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
        const int row = static_cast<int>(channel);
        // Channels count from 0 and captions from 1: channel 0 is ADC1, in row 0.
        const int number = row + 1;
        auto* caption = new QLabel(QStringLiteral("ADC%1").arg(number));
        caption->setToolTip(
            QStringLiteral("The input of ADC%1, on %2").arg(number).arg(pinName(device::kAdcPins[channel])));
        inputs->addWidget(caption, row, 0);
        // A reference to the array slot, so that the assignment also fills the member which the
        // handlers and showLook use.
        QComboBox*& source = source_[channel];
        source = named(new QComboBox, QStringLiteral("Adc%1Source").arg(number));
        // The order matters: the handler below and showLook both take index 1 as the fixed
        // voltage.
        source->addItems({QStringLiteral("Wave"), QStringLiteral("Fixed")});
        source->setToolTip(QStringLiteral("The built-in triangle wave between 0 V and Vdd, or a fixed voltage"));
        QSlider*& slider = slider_[channel];
        slider = named(new QSlider(Qt::Horizontal), QStringLiteral("Adc%1Slider").arg(number));
        // The slider counts millivolts, so its single step of 10 equals the voltage field's step
        // of 0.01 V.
        slider->setRange(0, device::kVddMillivolts);
        slider->setSingleStep(10);
        slider->setPageStep(100);
        slider->setMinimumWidth(40);
        QDoubleSpinBox*& spin = volts_[channel];
        spin = named(new QDoubleSpinBox, QStringLiteral("Adc%1Volts").arg(number));
        spin->setRange(0.0, device::kVddMillivolts / 1000.0);
        spin->setDecimals(3);
        spin->setSingleStep(0.01);
        spin->setSuffix(QStringLiteral(" V"));
        // Reports a typed number only once it is finished; otherwise typing 2.5 would first hold
        // the input at 2 V.
        spin->setKeyboardTracking(false);
        for (QWidget* control : std::initializer_list<QWidget*>{source, slider, spin})
            takeWheelOnlyWithFocus(control);
        reads_[channel] = valueLabel(QStringLiteral("Adc%1Now").arg(number), {readsText(1023), kNoAdcPin});
        inputs->addWidget(source, row, 1);
        inputs->addWidget(slider, row, 2);
        inputs->addWidget(spin, row, 3);
        inputs->addWidget(reads_[channel], row, 4);

        // activated comes only from a person's choice, not from setCurrentIndex. Choosing Fixed
        // holds the voltage in the number field, which showLook keeps at the input's latest value
        // while the field lacks the focus, so a wave stops about where it was.
        connect(source, QOverload<int>::of(&QComboBox::activated), this, [this, channel](int index) {
            bench_.setAdcInput(channel, {index == 1, millivoltsOf(volts_[channel]->value())});
        });
        // Moving the slider or typing a voltage holds the input there.
        connect(slider, &QSlider::valueChanged, this, [this, channel](int millivolts) { holdAt(channel, millivolts); });
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, channel](double value) { holdAt(channel, millivoltsOf(value)); });
    }
    inputs->setColumnStretch(2, 1);
    layout->addLayout(inputs);
}

// Passing true makes the input fixed even if it was on the wave; the source list shows the change
// at the next showLook.
void AnalogBox::holdAt(std::size_t channel, int32_t millivolts)
{
    bench_.setAdcInput(channel, {true, millivolts});
}

void AnalogBox::showLook(const BenchLook& look)
{
    setText(dacValue_, dacValueText(look.analog.dacValue));
    setText(dacValuePowerUp_, dacValueText(look.analogPowerUp.dacValue));
    setText(dacReference_, paneltext::reference(look.analog.dacReference));
    setText(dacReferencePowerUp_, paneltext::reference(look.analogPowerUp.dacReference));
    setText(adcReference_, paneltext::reference(look.analog.adcReference));
    setText(adcReferencePowerUp_, paneltext::reference(look.analogPowerUp.adcReference));
    setText(dacOutput_, paneltext::volts(look.dacMillivolts) +
                            paneltext::carriedOn(look.pins, mcp2221::PinFunction::Dac, kNoDacPin));
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
        const int32_t millivolts = look.adcMillivolts[channel];
        {
            const QSignalBlocker quiet(source_[channel]);
            source_[channel]->setCurrentIndex(look.adcInputs[channel].fixed ? 1 : 0);
        }
        // The slider and the number follow the input, but never while a person holds them.
        if (!slider_[channel]->isSliderDown()) {
            // Without the blocker setValue would emit valueChanged, and holdAt would turn a
            // running wave into a fixed voltage at the first refresh.
            const QSignalBlocker quiet(slider_[channel]);
            slider_[channel]->setValue(millivolts);
        }
        if (!volts_[channel]->hasFocus()) {
            const QSignalBlocker quiet(volts_[channel]);
            // Three decimals show each millivolt: 1650 appears as 1.650 V, and millivoltsOf turns
            // it back into 1650.
            volts_[channel]->setValue(millivolts / 1000.0);
        }
        const std::size_t pin = device::kAdcPins[channel];
        // The function depends on the pin and its designation together. A reading is shown only
        // while the channel's own pin is set as an ADC input; otherwise the label says that there
        // is none.
        const bool adcPin = mcp2221::pinFunction(pin, look.pins.designations[pin]) == mcp2221::PinFunction::Adc;
        setText(reads_[channel], adcPin ? readsText(look.adcReadings[channel]) : kNoAdcPin);
    }
}
