#include "SimulatedChip.h"

// Analog references, DAC value and initial pin values (AnalogSettings.h). The setters of the
// references and the DAC value write the set their selector names, the getters read the current
// set: a power-up setting shows only after a reset. A value out of range or a selector other
// than 0 or 1 is refused with kInvalidArgument and changes nothing.

namespace {

using analog::InitialPin;

int32_t setSetting(AnalogSettings& settings, int32_t which, int32_t AnalogSettings::Set::*setting, int32_t value,
                   int32_t maxValue)
{
    AnalogSettings::Set* set = settings.select(which);
    if (set == nullptr || value < 0 || value > maxValue)
        return simulated::kInvalidArgument;
    set->*setting = value;
    return 0;
}

int32_t setInitialPinValue(AnalogSettings& settings, InitialPin pin, int32_t value)
{
    if (value < 0 || value > analog::kMaxInitialPinValue)
        return simulated::kInvalidArgument;
    settings.initialPinValue(pin) = value;
    return 0;
}

} // namespace

int32_t SimulatedChip::GetDacVoltageReference()
{
    return analog_.current.dacReference;
}

int32_t SimulatedChip::GetAdcVoltageReference()
{
    return analog_.current.adcReference;
}

int32_t SimulatedChip::GetDacValue()
{
    return analog_.current.dacValue;
}

int32_t SimulatedChip::SetDacVoltageReference(int32_t which, int32_t value)
{
    return setSetting(analog_, which, &AnalogSettings::Set::dacReference, value, analog::kMaxReferenceCode);
}

int32_t SimulatedChip::SetAdcVoltageReference(int32_t which, int32_t value)
{
    return setSetting(analog_, which, &AnalogSettings::Set::adcReference, value, analog::kMaxReferenceCode);
}

int32_t SimulatedChip::SetDacValue(int32_t which, int32_t value)
{
    return setSetting(analog_, which, &AnalogSettings::Set::dacValue, value, analog::kMaxDacValue);
}

int32_t SimulatedChip::GetInitialPinValueLedUartTx()
{
    return analog_.initialPinValue(InitialPin::LedUartTx);
}

int32_t SimulatedChip::GetInitialPinValueLedUartRx()
{
    return analog_.initialPinValue(InitialPin::LedUartRx);
}

int32_t SimulatedChip::GetInitialPinValueLedI2c()
{
    return analog_.initialPinValue(InitialPin::LedI2c);
}

int32_t SimulatedChip::GetInitialPinValueSspnd()
{
    return analog_.initialPinValue(InitialPin::Sspnd);
}

int32_t SimulatedChip::GetInitialPinValueUsbcfg()
{
    return analog_.initialPinValue(InitialPin::Usbcfg);
}

int32_t SimulatedChip::SetInitialPinValueLedUartTx(int32_t value)
{
    return setInitialPinValue(analog_, InitialPin::LedUartTx, value);
}

int32_t SimulatedChip::SetInitialPinValueLedUartRx(int32_t value)
{
    return setInitialPinValue(analog_, InitialPin::LedUartRx, value);
}

int32_t SimulatedChip::SetInitialPinValueLedI2c(int32_t value)
{
    return setInitialPinValue(analog_, InitialPin::LedI2c, value);
}

int32_t SimulatedChip::SetInitialPinValueSspnd(int32_t value)
{
    return setInitialPinValue(analog_, InitialPin::Sspnd, value);
}

int32_t SimulatedChip::SetInitialPinValueUsbcfg(int32_t value)
{
    return setInitialPinValue(analog_, InitialPin::Usbcfg, value);
}
