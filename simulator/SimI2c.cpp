#include "SimulatedChip.h"

// I2C bus: not simulated yet.

int32_t SimulatedChip::StopI2cDataTransfer() { return simulated::kNotSimulated; }

int32_t SimulatedChip::WriteI2cData(uint8_t, const uint8_t*, int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::ReadI2cData(int32_t, uint8_t*, int32_t, int32_t) { return simulated::kNotSimulated; }
