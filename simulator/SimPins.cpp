#include "SimulatedChip.h"

// Interrupt pin, clock output and GP pin configuration: not simulated yet.

int32_t SimulatedChip::GetInterruptPinMode(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetInterruptPinMode(int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetClockPinDividerValue(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetClockPinDutyCycle(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetClockPinConfiguration(int32_t, int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetGpPinConfiguration(int32_t, uint8_t*, uint8_t*, uint8_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetGpPinConfiguration(uint8_t, const uint8_t*, const uint8_t*, const uint8_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetGpPinDirection(int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetGpPinDirection(int32_t, int32_t, int32_t) { return simulated::kNotSimulated; }
