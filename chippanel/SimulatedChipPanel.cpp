#include "SimulatedChipPanel.h"

#include "EepromView.h"
#include "LevelLamp.h"
#include "PanelTexts.h"
#include "simulator/ChipBench.h"
#include "wrapper/ChipFacts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t kPins = mcp2221::kPinCount;
constexpr std::size_t kChannels = mcp2221::kAdcChannelCount;
constexpr int kGap = 8;

// A label whose text a refresh sets; its name is how the tests find it.
QLabel* valueLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void setText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

template <class Widget> Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QString pinName(std::size_t pin)
{
    return QStringLiteral("GP%1").arg(pin);
}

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

QString initialValuesText(const BenchLook& look)
{
    using analog::InitialPin;
    const auto value = [&](InitialPin pin) {
        return paneltext::level(static_cast<uint8_t>(look.initialPinValues[static_cast<std::size_t>(pin)]));
    };
    return QStringLiteral("LED UART Tx %1, LED UART Rx %2, LED I2C %3, SSPND %4, USBCFG %5")
        .arg(value(InitialPin::LedUartTx), value(InitialPin::LedUartRx), value(InitialPin::LedI2c),
             value(InitialPin::Sspnd), value(InitialPin::Usbcfg));
}

// Where a function comes out: " on GP2 (DAC1), GP3 (DAC2)", or what is missing for it.
QString carriedOn(const PinSet& pins, bool (*carries)(std::string_view), const QString& missing)
{
    QStringList found;
    for (std::size_t pin = 0; pin < kPins; ++pin) {
        const std::string_view name = mcp2221::designationName(pin, pins.designations[pin]);
        if (carries(name))
            found << QStringLiteral("%1 (%2)").arg(pinName(pin), paneltext::designation(pin, pins.designations[pin]));
    }
    return found.isEmpty() ? QStringLiteral(" (%1)").arg(missing) : QStringLiteral(" on ") + found.join(", ");
}

bool isDac(std::string_view name)
{
    return name.starts_with("DAC");
}
bool isClock(std::string_view name)
{
    return name == "CLK_OUT";
}
bool isInterrupt(std::string_view name)
{
    return name == "IOC";
}

} // namespace

struct SimulatedChipPanel::Widgets
{
    QScrollArea* scroll = nullptr;
    QWidget* content = nullptr;
    QHBoxLayout* columns = nullptr;
    QLabel* hint = nullptr;
    QVBoxLayout* left = nullptr;
    QVBoxLayout* right = nullptr;
    std::vector<QWidget*> leftBoxes, rightBoxes;

    // USB link and identity
    LevelLamp* linkLamp = nullptr;
    QLabel *linkState = nullptr, *vidPid = nullptr, *power = nullptr, *wakeup = nullptr, *serialEnumeration = nullptr,
           *manufacturer = nullptr, *product = nullptr, *serialNumber = nullptr, *factorySerialNumber = nullptr,
           *versions = nullptr;
    QPushButton *plug = nullptr, *factory = nullptr;

    // GP pins
    std::array<QLabel*, kPins> function{}, level{}, powerUp{};
    std::array<LevelLamp*, kPins> lamp{};
    std::array<QComboBox*, kPins> drive{};
    QLabel* initialValues = nullptr;

    // DAC and ADC
    QLabel *dacOutput = nullptr, *dacValue = nullptr, *dacValuePowerUp = nullptr, *dacReference = nullptr,
           *dacReferencePowerUp = nullptr, *adcReference = nullptr, *adcReferencePowerUp = nullptr;
    std::array<QComboBox*, kChannels> adcSource{};
    std::array<QSlider*, kChannels> adcSlider{};
    std::array<QDoubleSpinBox*, kChannels> adcVolts{};
    std::array<QLabel*, kChannels> adcNow{};

    // Clock output and interrupt
    QLabel *clock = nullptr, *clockPowerUp = nullptr, *interruptMode = nullptr, *interruptPending = nullptr;
    LevelLamp* interruptLamp = nullptr;
    QPushButton *risingEdge = nullptr, *fallingEdge = nullptr;

    // I2C bus
    QLabel *devices = nullptr, *lastTransfer = nullptr, *eepromTitle = nullptr;
    QCheckBox *realBusTime = nullptr, *deaf = nullptr;
    QSpinBox* deafAddress = nullptr;
    EepromView* eeprom = nullptr;

    // Faults
    QComboBox* faultFunction = nullptr;
    QSpinBox *faultCode = nullptr, *faultTimes = nullptr;
    QPushButton *planFault = nullptr, *clearFaults = nullptr;
    QLabel *plannedFaults = nullptr, *lastCall = nullptr;
};

QKeySequence SimulatedChipPanel::showShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
}

SimulatedChipPanel::SimulatedChipPanel(ChipBench& bench, QWidget* parent)
    : QWidget(parent), bench_(bench), w_(std::make_unique<Widgets>())
{
    setObjectName(QStringLiteral("SimulatedChipPanel"));
    setWindowTitle(QStringLiteral("Simulated MCP2221"));
    // Closing the main window ends the program, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    w_->content = new QWidget;
    w_->columns = new QHBoxLayout(w_->content);
    w_->columns->setSpacing(kGap);
    w_->left = new QVBoxLayout;
    w_->left->setSpacing(kGap);
    w_->right = new QVBoxLayout;
    w_->right->setSpacing(kGap);
    w_->columns->addLayout(w_->left, 1);
    w_->columns->addLayout(w_->right, 1);
    w_->leftBoxes = {buildLink(), buildPins(), buildAnalog(), buildClockAndInterrupt()};
    w_->rightBoxes = {buildBus(), buildFaults()};

    w_->scroll = new QScrollArea;
    w_->scroll->setWidgetResizable(true);
    w_->scroll->setFrameShape(QFrame::NoFrame);
    w_->scroll->setWidget(w_->content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(w_->scroll);
    w_->hint = new QLabel(
        QStringLiteral("%1 on Form1 shows this window again.").arg(showShortcut().toString(QKeySequence::NativeText)));
    w_->hint->setContentsMargins(kGap, 0, kGap, kGap / 2);
    outer->addWidget(w_->hint);
    arrangeColumns();

    auto* timer = new QTimer(this);
    timer->setInterval(static_cast<int>(kRefreshInterval.count()));
    connect(timer, &QTimer::timeout, this, &SimulatedChipPanel::refresh);
    timer->start();
    // Told on whichever thread made the call: only a refresh is queued, at most one at a time.
    bench_.setObserver([this] {
        if (!refreshQueued_.exchange(true))
            QMetaObject::invokeMethod(this, &SimulatedChipPanel::refresh, Qt::QueuedConnection);
    });
}

SimulatedChipPanel::~SimulatedChipPanel()
{
    bench_.setObserver(nullptr);
}

QWidget* SimulatedChipPanel::buildLink()
{
    auto* box = named(new QGroupBox(QStringLiteral("USB link")), QStringLiteral("LinkBox"));
    auto* layout = new QVBoxLayout(box);
    auto* state = new QHBoxLayout;
    w_->linkLamp = named(new LevelLamp, QStringLiteral("LinkLamp"));
    w_->linkState = valueLabel(QStringLiteral("LinkState"));
    w_->linkState->setWordWrap(true);
    w_->plug = named(new QPushButton(QStringLiteral("Unplug")), QStringLiteral("PlugButton"));
    state->addWidget(w_->linkLamp);
    state->addWidget(w_->linkState, 1);
    state->addWidget(w_->plug);
    layout->addLayout(state);

    auto* identity = new QFormLayout;
    const auto row = [&](const char* caption, QLabel*& label, const char* name) {
        label = valueLabel(QString::fromLatin1(name));
        identity->addRow(QString::fromLatin1(caption), label);
    };
    row("VID / PID:", w_->vidPid, "VidPid");
    row("Power:", w_->power, "Power");
    row("Remote wake-up:", w_->wakeup, "Wakeup");
    row("Serial number enumeration:", w_->serialEnumeration, "SerialEnumeration");
    row("Manufacturer:", w_->manufacturer, "Manufacturer");
    row("Product:", w_->product, "Product");
    row("Serial number:", w_->serialNumber, "SerialNumber");
    row("Factory serial number:", w_->factorySerialNumber, "FactorySerialNumber");
    row("Firmware, hardware:", w_->versions, "Versions");
    layout->addLayout(identity);

    w_->factory = named(new QPushButton(QStringLiteral("Factory settings")), QStringLiteral("FactoryButton"));
    w_->factory->setToolTip(QStringLiteral("Puts back the power-up settings and the USB identity the chip left the "
                                           "factory with. The settings in effect stay until a reset."));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(w_->factory);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(w_->plug, &QPushButton::clicked, this, &SimulatedChipPanel::togglePlug);
    connect(w_->factory, &QPushButton::clicked, this, [this] { bench_.restoreFactorySettings(); });
    return box;
}

QWidget* SimulatedChipPanel::buildPins()
{
    auto* box = named(new QGroupBox(QStringLiteral("GP pins")), QStringLiteral("PinsBox"));
    auto* grid = new QGridLayout(box);
    const QStringList headers{QString(),
                              QStringLiteral("In effect"),
                              QString(),
                              QStringLiteral("Level"),
                              QStringLiteral("From outside"),
                              QStringLiteral("At power-up")};
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = new QLabel(headers[column]);
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
        grid->addWidget(header, 0, column);
    }
    for (std::size_t pin = 0; pin < kPins; ++pin) {
        const int row = static_cast<int>(pin) + 1;
        const QString name = pinName(pin);
        grid->addWidget(new QLabel(name), row, 0);
        w_->function[pin] = valueLabel(QStringLiteral("Gp%1Function").arg(pin));
        w_->lamp[pin] = named(new LevelLamp, QStringLiteral("Gp%1Lamp").arg(pin));
        w_->level[pin] = valueLabel(QStringLiteral("Gp%1Level").arg(pin));
        w_->drive[pin] = named(new QComboBox, QStringLiteral("Gp%1Drive").arg(pin));
        w_->drive[pin]->addItems({QStringLiteral("Signal"), QStringLiteral("Low"), QStringLiteral("High")});
        w_->drive[pin]->setToolTip(QStringLiteral("What drives %1 from outside: its built-in square wave, or a level "
                                                  "held low or high. A GPIO input reads it; on GP1 the interrupt "
                                                  "pin sees its edges.")
                                       .arg(name));
        w_->powerUp[pin] = valueLabel(QStringLiteral("Gp%1PowerUp").arg(pin));
        grid->addWidget(w_->function[pin], row, 1);
        grid->addWidget(w_->lamp[pin], row, 2);
        grid->addWidget(w_->level[pin], row, 3);
        grid->addWidget(w_->drive[pin], row, 4);
        grid->addWidget(w_->powerUp[pin], row, 5);
        connect(w_->drive[pin], QOverload<int>::of(&QComboBox::activated), this,
                [this, pin](int index) { bench_.drivePin(pin, static_cast<device::Drive>(index)); });
    }
    grid->setColumnStretch(5, 1);
    auto* initial = new QLabel(QStringLiteral("Initial pin values:"));
    w_->initialValues = valueLabel(QStringLiteral("InitialValues"));
    w_->initialValues->setWordWrap(true);
    const int last = static_cast<int>(kPins) + 1;
    grid->addWidget(initial, last, 0, 1, 2);
    grid->addWidget(w_->initialValues, last, 2, 1, 4);
    return box;
}

QWidget* SimulatedChipPanel::buildAnalog()
{
    auto* box = named(new QGroupBox(QStringLiteral("DAC and ADC")), QStringLiteral("AnalogBox"));
    auto* layout = new QVBoxLayout(box);
    auto* settings = new QGridLayout;
    const auto heading = [&](const char* text, int column) {
        auto* label = new QLabel(QString::fromLatin1(text));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        settings->addWidget(label, 0, column);
    };
    heading("In effect", 1);
    heading("At power-up", 2);
    const auto row = [&](int at, const char* caption, QLabel*& current, QLabel*& powerUp, const char* name) {
        settings->addWidget(new QLabel(QString::fromLatin1(caption)), at, 0);
        current = valueLabel(QString::fromLatin1(name));
        powerUp = valueLabel(QString::fromLatin1(name) + QStringLiteral("PowerUp"));
        settings->addWidget(current, at, 1);
        settings->addWidget(powerUp, at, 2);
    };
    row(1, "DAC value:", w_->dacValue, w_->dacValuePowerUp, "DacValue");
    row(2, "DAC reference:", w_->dacReference, w_->dacReferencePowerUp, "DacReference");
    row(3, "ADC reference:", w_->adcReference, w_->adcReferencePowerUp, "AdcReference");
    settings->addWidget(new QLabel(QStringLiteral("DAC output:")), 4, 0);
    w_->dacOutput = valueLabel(QStringLiteral("DacOutput"));
    settings->addWidget(w_->dacOutput, 4, 1, 1, 2);
    settings->setColumnStretch(2, 1);
    layout->addLayout(settings);

    auto* grid = new QGridLayout;
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
        const int row = static_cast<int>(channel);
        const int number = row + 1;
        grid->addWidget(new QLabel(QStringLiteral("ADC%1 (%2)").arg(number).arg(pinName(device::kAdcPins[channel]))),
                        row, 0);
        QComboBox*& source = w_->adcSource[channel];
        source = named(new QComboBox, QStringLiteral("Adc%1Source").arg(number));
        source->addItems({QStringLiteral("Wave"), QStringLiteral("Fixed")});
        source->setToolTip(QStringLiteral("The built-in triangle wave between 0 V and Vdd, or a fixed voltage"));
        QSlider*& slider = w_->adcSlider[channel];
        slider = named(new QSlider(Qt::Horizontal), QStringLiteral("Adc%1Slider").arg(number));
        slider->setRange(0, device::kVddMillivolts);
        slider->setSingleStep(10);
        slider->setPageStep(100);
        slider->setMinimumWidth(60);
        QDoubleSpinBox*& volts = w_->adcVolts[channel];
        volts = named(new QDoubleSpinBox, QStringLiteral("Adc%1Volts").arg(number));
        volts->setRange(0.0, device::kVddMillivolts / 1000.0);
        volts->setDecimals(3);
        volts->setSingleStep(0.01);
        volts->setSuffix(QStringLiteral(" V"));
        volts->setKeyboardTracking(false);
        w_->adcNow[channel] = valueLabel(QStringLiteral("Adc%1Now").arg(number));
        grid->addWidget(source, row, 1);
        grid->addWidget(slider, row, 2);
        grid->addWidget(volts, row, 3);
        grid->addWidget(w_->adcNow[channel], row, 4);

        connect(source, QOverload<int>::of(&QComboBox::activated), this, [this, channel](int index) {
            const auto millivolts = static_cast<int32_t>(std::lround(w_->adcVolts[channel]->value() * 1000.0));
            bench_.setAdcInput(channel, {index == 1, millivolts});
        });
        // Moving the slider or typing a voltage holds the input there.
        connect(slider, &QSlider::valueChanged, this,
                [this, channel](int millivolts) { setAdcFixed(channel, millivolts); });
        connect(volts, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, channel](double value) {
            setAdcFixed(channel, static_cast<int32_t>(std::lround(value * 1000.0)));
        });
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    return box;
}

QWidget* SimulatedChipPanel::buildClockAndInterrupt()
{
    auto* box = named(new QGroupBox(QStringLiteral("Clock output and interrupt")), QStringLiteral("ClockBox"));
    auto* layout = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    w_->clock = valueLabel(QStringLiteral("ClockOutput"));
    w_->interruptMode = valueLabel(QStringLiteral("InterruptMode"));
    w_->clockPowerUp = valueLabel(QStringLiteral("ClockPowerUp"));
    for (QLabel* label : {w_->clock, w_->interruptMode, w_->clockPowerUp})
        label->setWordWrap(true);
    form->addRow(QStringLiteral("Clock output:"), w_->clock);
    form->addRow(QStringLiteral("Interrupt detection:"), w_->interruptMode);
    form->addRow(QStringLiteral("At power-up:"), w_->clockPowerUp);
    layout->addLayout(form);

    auto* pending = new QHBoxLayout;
    w_->interruptLamp = named(new LevelLamp, QStringLiteral("InterruptLamp"));
    w_->interruptPending = valueLabel(QStringLiteral("InterruptPending"));
    w_->risingEdge = named(new QPushButton(QStringLiteral("Rising edge")), QStringLiteral("RisingEdgeButton"));
    w_->fallingEdge = named(new QPushButton(QStringLiteral("Falling edge")), QStringLiteral("FallingEdgeButton"));
    const QString edgeTip = QStringLiteral("One edge on GP1 from outside; GP1 is then held at the level after it.");
    w_->risingEdge->setToolTip(edgeTip);
    w_->fallingEdge->setToolTip(edgeTip);
    pending->addWidget(w_->interruptLamp);
    pending->addWidget(w_->interruptPending, 1);
    pending->addWidget(w_->risingEdge);
    pending->addWidget(w_->fallingEdge);
    layout->addLayout(pending);

    connect(w_->risingEdge, &QPushButton::clicked, this, [this] { bench_.makeInterruptEdge(true); });
    connect(w_->fallingEdge, &QPushButton::clicked, this, [this] { bench_.makeInterruptEdge(false); });
    return box;
}

QWidget* SimulatedChipPanel::buildBus()
{
    auto* box = named(new QGroupBox(QStringLiteral("I2C bus")), QStringLiteral("BusBox"));
    auto* layout = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    w_->devices = valueLabel(QStringLiteral("I2cDevices"));
    w_->devices->setWordWrap(true);
    w_->lastTransfer = valueLabel(QStringLiteral("LastTransfer"));
    w_->lastTransfer->setWordWrap(true);
    form->addRow(QStringLiteral("Devices:"), w_->devices);
    form->addRow(QStringLiteral("Last transfer:"), w_->lastTransfer);
    layout->addLayout(form);

    w_->realBusTime = named(new QCheckBox(QStringLiteral("Transfers take their real bus time (9 bit times a byte)")),
                            QStringLiteral("RealBusTime"));
    layout->addWidget(w_->realBusTime);
    auto* deaf = new QHBoxLayout;
    w_->deaf =
        named(new QCheckBox(QStringLiteral("Nothing acknowledges at address")), QStringLiteral("DeafAddressCheck"));
    w_->deafAddress = named(new QSpinBox, QStringLiteral("DeafAddress"));
    w_->deafAddress->setRange(0, 0x7F);
    w_->deafAddress->setDisplayIntegerBase(16);
    w_->deafAddress->setPrefix(QStringLiteral("$"));
    w_->deafAddress->setValue(i2c::kEepromAddress);
    deaf->addWidget(w_->deaf);
    deaf->addWidget(w_->deafAddress);
    deaf->addStretch();
    layout->addLayout(deaf);

    w_->eepromTitle = valueLabel(QStringLiteral("EepromTitle"));
    w_->eeprom = new EepromView;
    layout->addWidget(w_->eepromTitle);
    layout->addWidget(w_->eeprom);

    connect(w_->realBusTime, &QCheckBox::toggled, this, [this](bool on) { bench_.setRealBusTime(on); });
    connect(w_->deaf, &QCheckBox::toggled, this, &SimulatedChipPanel::takeDeafAddress);
    connect(w_->deafAddress, QOverload<int>::of(&QSpinBox::valueChanged), this, &SimulatedChipPanel::takeDeafAddress);
    connect(w_->eeprom, &EepromView::byteEdited, this,
            [this](uint8_t index, uint8_t value) { bench_.setEepromByte(index, value); });
    return box;
}

QWidget* SimulatedChipPanel::buildFaults()
{
    auto* box = named(new QGroupBox(QStringLiteral("Faults")), QStringLiteral("FaultsBox"));
    auto* layout = new QVBoxLayout(box);
    auto* plan = new QFormLayout;
    w_->faultFunction = named(new QComboBox, QStringLiteral("FaultFunction"));
    for (const std::string_view name : ChipBench::functionNames())
        w_->faultFunction->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    w_->faultCode = named(new QSpinBox, QStringLiteral("FaultCode"));
    w_->faultCode->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    w_->faultCode->setValue(simulated::kNoAcknowledge);
    w_->faultCode->setToolTip(QStringLiteral("The simulated chip's own codes: -2 a value it cannot take, -3 the wrong "
                                             "pin function, -4 not stored, -5 no acknowledge, -6 no device"));
    w_->faultTimes = named(new QSpinBox, QStringLiteral("FaultTimes"));
    w_->faultTimes->setRange(1, 9999);
    w_->planFault = named(new QPushButton(QStringLiteral("Plan")), QStringLiteral("PlanFaultButton"));
    plan->addRow(QStringLiteral("Function:"), w_->faultFunction);
    plan->addRow(QStringLiteral("Answers:"), w_->faultCode);
    auto* times = new QHBoxLayout;
    times->addWidget(w_->faultTimes);
    times->addWidget(w_->planFault);
    times->addStretch();
    plan->addRow(QStringLiteral("Calls:"), times);
    layout->addLayout(plan);

    auto* planned = new QHBoxLayout;
    w_->plannedFaults = valueLabel(QStringLiteral("PlannedFaults"));
    w_->plannedFaults->setWordWrap(true);
    w_->clearFaults = named(new QPushButton(QStringLiteral("Clear all")), QStringLiteral("ClearFaultsButton"));
    planned->addWidget(w_->plannedFaults, 1);
    planned->addWidget(w_->clearFaults, 0, Qt::AlignTop);
    layout->addLayout(planned);
    w_->lastCall = valueLabel(QStringLiteral("LastCall"));
    w_->lastCall->setWordWrap(true);
    layout->addWidget(w_->lastCall);
    layout->addStretch();

    connect(w_->planFault, &QPushButton::clicked, this, [this] {
        bench_.planFault(w_->faultFunction->currentText().toStdString(), w_->faultCode->value(),
                         w_->faultTimes->value());
    });
    connect(w_->clearFaults, &QPushButton::clicked, this, [this] { bench_.clearFaults(); });
    return box;
}

int SimulatedChipPanel::columnWidth(const std::vector<QWidget*>& boxes)
{
    int width = 0;
    for (const QWidget* box : boxes)
        width = std::max(width, box->sizeHint().width());
    return width;
}

int SimulatedChipPanel::columnHeight(const std::vector<QWidget*>& boxes)
{
    int height = 0;
    for (const QWidget* box : boxes)
        height += box->sizeHint().height() + kGap;
    return height;
}

QSize SimulatedChipPanel::sizeHint() const
{
    // Both columns in full, and the hint below them.
    const QMargins margins = w_->columns->contentsMargins();
    const int columns = std::max(columnHeight(w_->leftBoxes), columnHeight(w_->rightBoxes));
    return {twoColumnWidth(), margins.top() + columns + margins.bottom() + w_->hint->sizeHint().height()};
}

int SimulatedChipPanel::oneColumnWidth() const
{
    const QMargins margins = w_->columns->contentsMargins();
    return margins.left() + std::max(columnWidth(w_->leftBoxes), columnWidth(w_->rightBoxes)) + margins.right() +
           w_->scroll->verticalScrollBar()->sizeHint().width();
}

int SimulatedChipPanel::twoColumnWidth() const
{
    const QMargins margins = w_->columns->contentsMargins();
    return margins.left() + columnWidth(w_->leftBoxes) + w_->columns->spacing() + columnWidth(w_->rightBoxes) +
           margins.right() + w_->scroll->verticalScrollBar()->sizeHint().width();
}

void SimulatedChipPanel::arrangeColumns()
{
    const int columns = width() >= twoColumnWidth() ? 2 : 1;
    if (columns == columns_)
        return;
    columns_ = columns;
    for (QVBoxLayout* column : {w_->left, w_->right})
        while (QLayoutItem* item = column->takeAt(0))
            delete item; // the boxes themselves stay
    for (QWidget* box : w_->leftBoxes)
        w_->left->addWidget(box);
    for (QWidget* box : w_->rightBoxes)
        (columns == 2 ? w_->right : w_->left)->addWidget(box);
    w_->left->addStretch();
    w_->right->addStretch();
}

void SimulatedChipPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeColumns();
}

void SimulatedChipPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void SimulatedChipPanel::showAndRaise()
{
    show();
    raise();
    activateWindow();
}

void SimulatedChipPanel::placeBeside(const QRect& frame)
{
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : frame.adjusted(0, 0, twoColumnWidth(), 0);
    const int height = std::min(sizeHint().height(), area.height());
    const int rightRoom = area.right() - frame.right() - kGap;
    const int leftRoom = frame.left() - area.left() - kGap;
    // Both columns beside the window if they fit, else one column, else one column over its edge.
    int width = std::min(oneColumnWidth(), area.width());
    int x = rightRoom >= leftRoom ? area.right() + 1 - width : area.left();
    for (const int wanted : {twoColumnWidth(), oneColumnWidth()}) {
        if (rightRoom >= wanted) {
            width = wanted;
            x = frame.right() + kGap;
            break;
        }
        if (leftRoom >= wanted) {
            width = wanted;
            x = frame.left() - kGap - wanted;
            break;
        }
    }
    // The sizes are of the whole window; its frame, once known, takes its part.
    const QSize frameExtra = frameGeometry().size() - size();
    resize(width - frameExtra.width(), height - frameExtra.height());
    move(x, std::clamp(frame.top(), area.top(), area.bottom() + 1 - height));
}

void SimulatedChipPanel::refresh()
{
    refreshQueued_ = false;
    if (!isVisible())
        return;
    const BenchLook look = bench_.look();
    showLink(look);
    showPins(look);
    showAnalog(look);
    showClockAndInterrupt(look);
    showBus(look);
    showFaults(look);
}

void SimulatedChipPanel::showLink(const BenchLook& look)
{
    QString state;
    if (!look.plugged)
        state = look.powered ? QStringLiteral("Unplugged; self-powered, the chip keeps running")
                             : QStringLiteral("Unplugged; the chip has no power");
    else if (look.started)
        state = QStringLiteral("Plugged in; the library is started");
    else
        state = QStringLiteral("Plugged in; the library is not started yet (DLLStart)");
    setText(w_->linkState, state);
    w_->linkLamp->setState(look.plugged ? LevelLamp::State::Lit : LevelLamp::State::Warning);
    w_->plug->setText(look.plugged ? QStringLiteral("Unplug") : QStringLiteral("Plug in"));

    setText(w_->vidPid, paneltext::hexWord(look.usb.vid) + QStringLiteral(" / ") + paneltext::hexWord(look.usb.pid));
    setText(w_->power,
            QStringLiteral("%1, asks for %2 mA")
                .arg(look.usb.powerSource == 1 ? QStringLiteral("self-powered") : QStringLiteral("bus-powered"))
                .arg(look.usb.currentMilliamperes));
    setText(w_->wakeup, paneltext::onOff(look.usb.remoteWakeup));
    setText(w_->serialEnumeration, paneltext::onOff(look.usb.serialNumberEnumeration));
    setText(w_->manufacturer, QString::fromStdString(look.manufacturer));
    setText(w_->product, QString::fromStdString(look.product));
    setText(w_->serialNumber, QString::fromStdString(look.serialNumber));
    setText(w_->factorySerialNumber, QString::fromStdString(look.factorySerialNumber));
    setText(w_->versions, QString::fromStdString(look.firmwareVersion) + QStringLiteral(", ") +
                              QString::fromStdString(look.hardwareVersion));
}

void SimulatedChipPanel::showPins(const BenchLook& look)
{
    for (std::size_t pin = 0; pin < kPins; ++pin) {
        setText(w_->function[pin], paneltext::pinSettings(look.pins, pin));
        const PinNow& now = look.pinsNow[pin];
        w_->lamp[pin]->setState(look.powered ? lampOf(now) : LevelLamp::State::Dark);
        setText(w_->level[pin], look.powered ? levelText(now, clockHertz(look.pins)) : QStringLiteral("no power"));
        if (!w_->drive[pin]->view()->isVisible()) {
            const QSignalBlocker quiet(w_->drive[pin]);
            w_->drive[pin]->setCurrentIndex(static_cast<int>(look.drives[pin]));
        }
        setText(w_->powerUp[pin], paneltext::pinSettings(look.pinsPowerUp, pin));
    }
    setText(w_->initialValues, initialValuesText(look));
}

void SimulatedChipPanel::showAnalog(const BenchLook& look)
{
    const auto dacValue = [](int32_t value) { return QStringLiteral("%1 of %2").arg(value).arg(analog::kMaxDacValue); };
    setText(w_->dacValue, dacValue(look.analog.dacValue));
    setText(w_->dacValuePowerUp, dacValue(look.analogPowerUp.dacValue));
    setText(w_->dacReference, paneltext::reference(look.analog.dacReference));
    setText(w_->dacReferencePowerUp, paneltext::reference(look.analogPowerUp.dacReference));
    setText(w_->adcReference, paneltext::reference(look.analog.adcReference));
    setText(w_->adcReferencePowerUp, paneltext::reference(look.analogPowerUp.adcReference));
    setText(w_->dacOutput, paneltext::volts(look.dacMillivolts) +
                               carriedOn(look.pins, isDac, QStringLiteral("no pin is a DAC output")));
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
        const device::AdcInput& input = look.adcInputs[channel];
        const int32_t millivolts = look.adcMillivolts[channel];
        {
            const QSignalBlocker quiet(w_->adcSource[channel]);
            w_->adcSource[channel]->setCurrentIndex(input.fixed ? 1 : 0);
        }
        // The slider and the number follow the input, but never while a person holds them.
        if (!w_->adcSlider[channel]->isSliderDown()) {
            const QSignalBlocker quiet(w_->adcSlider[channel]);
            w_->adcSlider[channel]->setValue(millivolts);
        }
        if (!w_->adcVolts[channel]->hasFocus()) {
            const QSignalBlocker quiet(w_->adcVolts[channel]);
            w_->adcVolts[channel]->setValue(millivolts / 1000.0);
        }
        const std::size_t pin = device::kAdcPins[channel];
        const bool adcPin = look.pins.designations[pin] == mcp2221::kAdcDesignation;
        setText(w_->adcNow[channel],
                adcPin ? QStringLiteral("reads %1").arg(look.adcReadings[channel]) : QStringLiteral("no ADC pin"));
    }
}

void SimulatedChipPanel::showClockAndInterrupt(const BenchLook& look)
{
    const PinSet& powerUp = look.pinsPowerUp;
    const auto clockText = [](const PinSet& set) {
        return QStringLiteral("%1, duty cycle %2 %")
            .arg(paneltext::frequency(clockHertz(set)))
            .arg(clockDutyPercent(set));
    };
    setText(w_->clock, clockText(look.pins) + carriedOn(look.pins, isClock, QStringLiteral("GP1 is no CLK_OUT pin")));
    setText(w_->interruptMode, paneltext::interruptMode(look.pins.interruptMode) +
                                   carriedOn(look.pins, isInterrupt, QStringLiteral("GP1 is no IOC pin")));
    setText(w_->clockPowerUp, QStringLiteral("clock %1; interrupt detection %2")
                                  .arg(clockText(powerUp), paneltext::interruptMode(powerUp.interruptMode)));
    w_->interruptLamp->setState(look.interruptPending ? LevelLamp::State::Warning : LevelLamp::State::Dark);
    setText(w_->interruptPending,
            look.interruptPending ? QStringLiteral("Interrupt pending") : QStringLiteral("No interrupt pending"));
}

void SimulatedChipPanel::showBus(const BenchLook& look)
{
    QStringList devices;
    for (const i2c::TargetLabel& target : i2c::kTargetLabels) {
        QString line = paneltext::address(target.address) + QStringLiteral(": ") +
                       QString::fromLatin1(target.description.data(), static_cast<int>(target.description.size()));
        if (target.address == i2c::kCounterAddress)
            line += QStringLiteral(", next byte %1").arg(look.counterNext);
        if (look.unresponsiveAddress == target.address)
            line += QStringLiteral(" (made deaf)");
        devices << line;
    }
    setText(w_->devices, devices.join(QLatin1Char('\n')));
    setText(w_->lastTransfer, look.lastTransfer ? paneltext::transfer(*look.lastTransfer) : QStringLiteral("none yet"));
    {
        const QSignalBlocker quiet(w_->realBusTime);
        w_->realBusTime->setChecked(look.realBusTime);
    }
    {
        const QSignalBlocker quiet(w_->deaf);
        w_->deaf->setChecked(look.unresponsiveAddress.has_value());
    }
    if (look.unresponsiveAddress && !w_->deafAddress->hasFocus()) {
        const QSignalBlocker quiet(w_->deafAddress);
        w_->deafAddress->setValue(*look.unresponsiveAddress);
    }
    setText(w_->eepromTitle, QStringLiteral("EEPROM at %1, address pointer at %2")
                                 .arg(paneltext::hexByte(i2c::kEepromAddress), paneltext::hexByte(look.eepromPointer)));
    w_->eeprom->setCells(look.eeprom, look.eepromPointer);
}

void SimulatedChipPanel::showFaults(const BenchLook& look)
{
    QStringList planned;
    for (const FaultPlan::Fault& fault : look.faults)
        planned << QStringLiteral("%1 answers %2 on its next %3")
                       .arg(QString::fromStdString(fault.function))
                       .arg(fault.code)
                       .arg(fault.remaining == 1 ? QStringLiteral("call")
                                                 : QStringLiteral("%1 calls").arg(fault.remaining));
    setText(w_->plannedFaults,
            planned.isEmpty() ? QStringLiteral("No fault planned") : planned.join(QLatin1Char('\n')));
    setText(w_->lastCall, look.lastCall
                              ? QStringLiteral("Last library call: %1 answered %2 (%3 calls so far)")
                                    .arg(QString::fromLatin1(look.lastCall->function.data(),
                                                             static_cast<int>(look.lastCall->function.size())))
                                    .arg(look.lastCall->result)
                                    .arg(look.calls)
                              : QStringLiteral("No library call yet"));
}

void SimulatedChipPanel::togglePlug()
{
    bench_.setPlugged(!bench_.look().plugged);
    emit deviceChanged(kDevicesChanged);
}

void SimulatedChipPanel::setAdcFixed(std::size_t channel, int32_t millivolts)
{
    bench_.setAdcInput(channel, {true, millivolts});
}

void SimulatedChipPanel::takeDeafAddress()
{
    bench_.setUnresponsiveAddress(w_->deaf->isChecked() ? std::optional<int32_t>(w_->deafAddress->value())
                                                        : std::nullopt);
}
