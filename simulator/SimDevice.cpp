#include "SimulatedChip.h"

// Reset, ADC readings, interrupt state and GPIO values: not simulated yet.

int32_t SimulatedChip::ResetDevice() { return simulated::kNotSimulated; }

int32_t SimulatedChip::ClearInterruptPinState() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetAdcData(uint16_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::ReadGpioPinValue(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::WriteGpioPinValue(int32_t, int32_t) { return simulated::kNotSimulated; }
