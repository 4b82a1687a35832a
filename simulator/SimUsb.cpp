#include "SimulatedChip.h"

// USB settings: not simulated yet.

int32_t SimulatedChip::GetUsbVid() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetUsbPid() { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetUsbVidPid(int32_t, int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetUsbPowerSource() { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetUsbPowerSource(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetUsbRemoteWakeupEnable() { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetSerialNumberEnumerationEnable() { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetUsbRemoteWakeupEnable(uint8_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetSerialNumberEnumerationEnable(uint8_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetUsbCurrentRequirement() { return simulated::kNotSimulated; }

int32_t SimulatedChip::SetUsbCurrentRequirement(int32_t) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetUsbStringManufacturer(uint8_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetUsbStringDescriptor(uint8_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetSerialNumber(uint8_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetFactorySerialNumber(uint8_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetFirmwareVersion(uint8_t*) { return simulated::kNotSimulated; }

int32_t SimulatedChip::GetHardwareVersion(uint8_t*) { return simulated::kNotSimulated; }
