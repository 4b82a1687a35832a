/*
 * Turns chip values into the words the bench panel shows, without keeping any state. The small
 * writers (hex, level, direction, designation) are the parts from which address, transfer and
 * pinSettings build longer lines. The functions ending in Forms run the same writers over whole
 * code ranges or the pin table, so that a label can reserve the width of its longest text. A
 * change of wording in a writer therefore mostly reaches the reserved widths by itself, except for
 * the GPIO forms, which are partly spelled out by hand.
 */
#include "PanelTexts.h"

#include "wrapper/ChipFacts.h"

namespace paneltext {

QString volts(int32_t millivolts)
{
    return QString::number(millivolts / 1000.0, 'f', 3) + QStringLiteral(" V");
}

QString frequency(int32_t hertz)
{
    // Four significant digits without trailing zeros: 12000000 gives "12 MHz", and 375000 stays
    // below the limit and gives "375 kHz".
    if (hertz >= 1'000'000)
        return QString::number(hertz / 1e6, 'g', 4) + QStringLiteral(" MHz");
    return QString::number(hertz / 1e3, 'g', 4) + QStringLiteral(" kHz");
}

QString hexByte(unsigned value)
{
    // Two digits are the minimum, padded with zeros: 5 gives "$05". A value above 255 is not cut
    // but takes more digits.
    return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString hexWord(int32_t value)
{
    // Through uint32_t a negative value appears as its bit pattern: -1 gives "FFFFFFFF".
    return QStringLiteral("%1").arg(static_cast<uint32_t>(value), 4, 16, QLatin1Char('0')).toUpper();
}

QString level(uint8_t level)
{
    return level == 0 ? QStringLiteral("low") : QStringLiteral("high");
}

QString direction(uint8_t direction)
{
    return direction == mcp2221::kOutput ? QStringLiteral("output") : QStringLiteral("input");
}

QString designation(std::size_t pin, uint8_t code)
{
    const std::string_view name = mcp2221::designationName(pin, code);
    // The view carries its own length and need not end in a zero byte, so the size is passed
    // along. An empty name means the table has none for this code, and the bare number is shown.
    return name.empty() ? QString::number(code) : QString::fromLatin1(name.data(), static_cast<int>(name.size()));
}

QString reference(int32_t code)
{
    // Tested before the table lookup, so this code gets the supply voltage in its text whatever
    // the table holds for it.
    if (code == mcp2221::kReferenceVdd)
        return QStringLiteral("Vdd = %1 V").arg(device::kVddMillivolts / 1000.0, 0, 'g', 3);
    // Both bounds are checked before the cast to an index; a negative code would otherwise become
    // a huge one. Codes that fail the check are shown as numbers.
    if (code > 0 && code < static_cast<int32_t>(mcp2221::kReferenceNames.size()))
        return QString::fromLatin1(mcp2221::kReferenceNames[static_cast<std::size_t>(code)]);
    return QString::number(code);
}

QString interruptMode(int32_t mode)
{
    switch (mode) {
    case device::kRisingEdge:
        return QStringLiteral("rising edges");
    case device::kFallingEdge:
        return QStringLiteral("falling edges");
    case device::kBothEdges:
        return QStringLiteral("both edges");
    default:
        return QStringLiteral("off");
    }
}

QString onOff(int32_t flag)
{
    return flag ? QStringLiteral("on") : QStringLiteral("off");
}

QString address(int32_t address)
{
    // On the bus the 7-bit address fills the upper bits and the lowest bit tells read from write:
    // $50 becomes $A0 to write and $A1 to read.
    const unsigned eightBit = static_cast<unsigned>(address) << 1;
    return QStringLiteral("%1 (%2 write, %3 read)").arg(hexByte(address), hexByte(eightBit), hexByte(eightBit | 1));
}

QString transfer(const i2c::Transfer& t)
{
    const unsigned eightBit = (static_cast<unsigned>(t.address) << 1) | (t.read ? 1 : 0);
    QString answer = QStringLiteral("ACK");
    if (!t.acknowledged)
        answer = t.bytesOnBus <= 1 ? QStringLiteral("NACK at the address") : QStringLiteral("NACK at the first byte");
    // The count is taken as microseconds: 1530 is shown as "1.53 ms".
    const double milliseconds = static_cast<double>(i2c::busTime(t).count()) / 1000.0;
    // Each single arg() fills the lowest place marker still left, so the order of the calls must
    // follow the numbering.
    return QStringLiteral("%1 %2 (%3), %4 %5 at %6 bit/s: %7, %8 ms on the bus")
        .arg(t.read ? QStringLiteral("read") : QStringLiteral("write"), hexByte(t.address), hexByte(eightBit))
        .arg(t.count)
        .arg(t.count == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"))
        .arg(t.speed)
        .arg(answer)
        .arg(QString::number(milliseconds, 'f', 2));
}

QString pinSettings(const PinSet& set, std::size_t pin)
{
    QString text = designation(pin, set.designations[pin]);
    // Direction and latch are written only for a GPIO pin, and the latch only when it is an
    // output.
    if (set.designations[pin] == mcp2221::kGpioDesignation) {
        text += QLatin1Char(' ') + direction(set.directions[pin]);
        if (set.directions[pin] == mcp2221::kOutput)
            text += QStringLiteral(", ") + level(set.latches[pin]);
    }
    return text;
}

namespace {

QString carriedOnPins(const PinSet& pins, mcp2221::PinFunction function, bool everywhere)
{
    QStringList found;
    // With `everywhere` set, the pin's current code is not looked at and each table entry with
    // this function counts.
    for (const mcp2221::PinDesignation& designation : mcp2221::kPinDesignations)
        if (designation.function == function && (everywhere || pins.designations[designation.pin] == designation.code))
            found << QStringLiteral("GP%1 (%2)")
                         .arg(designation.pin)
                         .arg(QString::fromLatin1(designation.name.data(), static_cast<int>(designation.name.size())));
    return found.isEmpty() ? QString() : QStringLiteral(" on ") + found.join(QStringLiteral(", "));
}

} // namespace

QString carriedOn(const PinSet& pins, mcp2221::PinFunction function, const QString& missing)
{
    const QString on = carriedOnPins(pins, function, false);
    return on.isEmpty() ? QStringLiteral(" (%1)").arg(missing) : on;
}

QString carriedOnEverywhere(mcp2221::PinFunction function)
{
    // The default PinSet only fills the parameter; the flag keeps it from being read.
    return carriedOnPins(PinSet{}, function, true);
}

QStringList pinSettingsForms()
{
    // Spelled out here, so it must be kept in step with the wording of pinSettings.
    QStringList forms{QStringLiteral("GPIO input")};
    for (const uint8_t latch : {mcp2221::kLow, mcp2221::kHigh})
        forms << QStringLiteral("GPIO output, ") + level(latch);
    // The loop variable hides the function of the same name, hence the qualified call.
    for (const mcp2221::PinDesignation& designation : mcp2221::kPinDesignations)
        forms << paneltext::designation(designation.pin, designation.code);
    return forms;
}

QStringList clockFrequencyForms()
{
    QStringList forms;
    // The highest divider is included. Going through clockHertz gives the same frequencies as for
    // real settings.
    for (int32_t divider = 0; divider <= pins::kMaxClockDivider; ++divider) {
        PinSet set;
        set.clockDivider = divider;
        forms << frequency(clockHertz(set));
    }
    return forms;
}

QStringList interruptModeForms()
{
    QStringList forms;
    for (int32_t mode = 0; mode <= pins::kMaxInterruptMode; ++mode)
        forms << interruptMode(mode);
    return forms;
}

QStringList referenceForms()
{
    QStringList forms;
    for (int32_t code = 0; code < static_cast<int32_t>(mcp2221::kReferenceNames.size()); ++code)
        forms << reference(code);
    return forms;
}

} // namespace paneltext
