#include "SimulatedChip.h"

// Analog references, DAC value and initial pin values: not simulated yet.

int32_t SimulatedChip::GetDacVoltageReference() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetAdcVoltageReference() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetDacValue() { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetDacVoltageReference(int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetAdcVoltageReference(int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetDacValue(int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetInitialPinValueLedUartTx() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetInitialPinValueLedUartRx() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetInitialPinValueLedI2c() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetInitialPinValueSspnd() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetInitialPinValueUsbcfg() { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetInitialPinValueLedUartTx(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetInitialPinValueLedUartRx(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetInitialPinValueLedI2c(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetInitialPinValueSspnd(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetInitialPinValueUsbcfg(int32_t) { return simulated::kNotSimulated; }
