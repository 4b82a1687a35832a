/*
 * Shows whether the chip is plugged in and started and what it reports about itself over USB, with
 * buttons to pull the cable and to restore the factory settings. The constructor creates every
 * label, and showLook then writes them all from one BenchLook without a null check. Both buttons
 * act on the bench and leave the display to the next showLook; the plug button also emits
 * plugChanged, so that others can react.
 */
#include "LinkBox.h"

#include "LevelLamp.h"
#include "PanelTexts.h"
#include "simulator/ChipBench.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace benchbox;

namespace {

const QString kUnplugged = QStringLiteral("Unplugged; the chip has no power");
const QString kUnpluggedPowered = QStringLiteral("Unplugged; the chip runs on its own power");
const QString kStarted = QStringLiteral("Plugged in; the library is started");
const QString kNotStarted = QStringLiteral("Plugged in; DLLStart not pressed yet");
const QString kUnplug = QStringLiteral("Unplug");
const QString kPlugIn = QStringLiteral("Plug in");

QString powerText(int32_t source, int32_t milliamperes)
{
    // Only 1 counts as self-powered, any other number as bus-powered: 0 and 500 give "bus-powered,
    // asks for 500 mA".
    return QStringLiteral("%1, asks for %2 mA")
        .arg(source == 1 ? QStringLiteral("self-powered") : QStringLiteral("bus-powered"))
        .arg(milliamperes);
}

} // namespace

LinkBox::LinkBox(ChipBench& bench, QWidget* parent)
    : BenchBox(QStringLiteral("USB link"), QStringLiteral("LinkBox"), bench, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* state = new QHBoxLayout;
    lamp_ = named(new LevelLamp, QStringLiteral("LinkLamp"));
    state_ = valueLabel(QStringLiteral("LinkState"), {kUnplugged, kUnpluggedPowered, kStarted, kNotStarted});
    state->addWidget(lamp_);
    state->addWidget(state_, 1);
    layout->addLayout(state);

    auto* identity = new QFormLayout;
    // The label is taken by reference to the member pointer, so one call both sets the field and
    // adds its row. A field left out here would still be null when showLook writes to it.
    const auto row = [&](const char* caption, QLabel*& label, const char* name, const QStringList& forms = {}) {
        label = valueLabel(QString::fromLatin1(name), forms);
        identity->addRow(QString::fromLatin1(caption), label);
    };
    // Not an identity, only a text with four hex digits on each side to measure the width.
    row("VID / PID:", vidPid_, "VidPid", {QStringLiteral("DDDD / DDDD")});
    row("Power:", power_, "Power", {powerText(1, 500), powerText(0, 500)});
    row("Remote wake-up:", wakeup_, "Wakeup", {paneltext::onOff(0), paneltext::onOff(1)});
    row("Serial no. enumeration:", serialEnumeration_, "SerialEnumeration", {paneltext::onOff(0), paneltext::onOff(1)});
    // From here on the texts are whatever the chip holds, with no fixed set of forms, so none are
    // given.
    row("Manufacturer:", manufacturer_, "Manufacturer");
    row("Product:", product_, "Product");
    row("Serial number:", serialNumber_, "SerialNumber");
    row("Factory serial number:", factorySerialNumber_, "FactorySerialNumber");
    row("Firmware, hardware:", versions_, "Versions");
    layout->addLayout(identity);

    // As wide as its wider caption, so that it keeps its place when its caption changes.
    plug_ = named(new QPushButton(kPlugIn), QStringLiteral("PlugButton"));
    // The size hint follows the caption of the moment, so each width must be read while its
    // caption is on the button.
    const int plugInWidth = plug_->sizeHint().width();
    plug_->setText(kUnplug);
    plug_->setMinimumWidth(std::max(plugInWidth, plug_->sizeHint().width()));
    plug_->setToolTip(QStringLiteral("Pulls the USB cable out or plugs it in; Form1 is told of the device change."));
    auto* factory = named(new QPushButton(QStringLiteral("Factory settings")), QStringLiteral("FactoryButton"));
    factory->setToolTip(QStringLiteral("Puts back the power-up settings and the USB identity the chip left the "
                                       "factory with. The settings in effect stay until a reset."));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(plug_);
    buttons->addWidget(factory);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(plug_, &QPushButton::clicked, this, [this] {
        // Asks the bench for the present state instead of reading the caption, which is only as
        // new as the last refresh.
        bench_.setPlugged(!bench_.look().plugged);
        // Emitted after the bench has changed, so whoever looks at the bench in response finds the
        // new state.
        emit plugChanged();
    });
    connect(factory, &QPushButton::clicked, this, [this] { bench_.restoreFactorySettings(); });
}

void LinkBox::showLook(const BenchLook& look)
{
    // Own power matters only while unplugged, and a started library only while plugged in; that
    // makes the four texts whose widths were reserved.
    if (!look.plugged)
        setText(state_, look.powered ? kUnpluggedPowered : kUnplugged);
    else
        setText(state_, look.started ? kStarted : kNotStarted);
    // Plugged in is green whether or not the library is started; only the text tells these two
    // apart.
    lamp_->setState(look.plugged ? LevelLamp::State::Lit : LevelLamp::State::Warning);
    // The caption names what a click will do, so it is the opposite of the present state.
    plug_->setText(look.plugged ? kUnplug : kPlugIn);

    setText(vidPid_, paneltext::hexWord(look.usb.vid) + QStringLiteral(" / ") + paneltext::hexWord(look.usb.pid));
    setText(power_, powerText(look.usb.powerSource, look.usb.currentMilliamperes));
    setText(wakeup_, paneltext::onOff(look.usb.remoteWakeup));
    setText(serialEnumeration_, paneltext::onOff(look.usb.serialNumberEnumeration));
    setText(manufacturer_, QString::fromStdString(look.manufacturer));
    setText(product_, QString::fromStdString(look.product));
    setText(serialNumber_, QString::fromStdString(look.serialNumber));
    setText(factorySerialNumber_, QString::fromStdString(look.factorySerialNumber));
    // Both versions share one label in the order of its caption: firmware "1.1" and hardware "A.6"
    // show as "1.1, A.6".
    setText(versions_, QString::fromStdString(look.firmwareVersion) + QStringLiteral(", ") +
                           QString::fromStdString(look.hardwareVersion));
}
