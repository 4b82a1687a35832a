/*
 * An abstract interface that separates the callers from the backend: they call through a reference
 * or a member pointer, and virtual dispatch reaches the implementation. Results travel in two
 * ways. Plain getters return the value itself, so value and failure share one number, while reads
 * with pointer parameters write their data there and leave the return value for the outcome. The
 * class holds no state.
 */
#pragma once

#include <cstdint>

// The 53 functions of the MCP2221 bridge DLL, one pure virtual member each, named and ordered
// as the DLL exports them. Every result is a 32-bit signed integer, negative meaning failure
// unless the caller's rules say otherwise. "which" is the user's number, passed unchanged.
//
// Backends: DllLibrary (the vendor's DLL, Windows) and SimulatedChip (in-process model).
class BridgeLibrary
{
public:
    // Virtual, so that deleting a backend through a BridgeLibrary pointer runs the backend's own
    // destructor.
    virtual ~BridgeLibrary() = default;

    virtual int32_t DllInit() = 0;
    virtual int32_t GetDevCount() = 0;
    virtual int32_t GetConnectionStatus() = 0;
    virtual int32_t GetUsbVid() = 0;
    virtual int32_t GetUsbPid() = 0;
    virtual int32_t SetUsbVidPid(int32_t vid, int32_t pid) = 0;
    virtual int32_t GetUsbPowerSource() = 0;
    virtual int32_t SetUsbPowerSource(int32_t source) = 0;
    virtual int32_t GetUsbRemoteWakeupEnable() = 0;
    virtual int32_t GetSerialNumberEnumerationEnable() = 0;
    virtual int32_t SetUsbRemoteWakeupEnable(uint8_t flag) = 0;
    virtual int32_t SetSerialNumberEnumerationEnable(uint8_t flag) = 0;
    virtual int32_t GetUsbCurrentRequirement() = 0;
    virtual int32_t SetUsbCurrentRequirement(int32_t milliamperes) = 0;
    // No size is passed, so the caller must provide enough room: kManufacturerSize, 51 bytes, for
    // this read. ChipFacts.h has a size for each of the string and version reads.
    virtual int32_t GetUsbStringManufacturer(uint8_t* buffer) = 0;
    virtual int32_t GetUsbStringDescriptor(uint8_t* buffer) = 0;
    virtual int32_t GetSerialNumber(uint8_t* buffer) = 0;
    virtual int32_t GetFactorySerialNumber(uint8_t* buffer) = 0;
    virtual int32_t GetFirmwareVersion(uint8_t* buffer) = 0;
    virtual int32_t GetHardwareVersion(uint8_t* buffer) = 0;
    virtual int32_t GetInterruptPinMode(int32_t which) = 0;
    virtual int32_t SetInterruptPinMode(int32_t which, int32_t mode) = 0;
    virtual int32_t GetClockPinDividerValue(int32_t which) = 0;
    virtual int32_t GetClockPinDutyCycle(int32_t which) = 0;
    virtual int32_t SetClockPinConfiguration(int32_t which, int32_t divider, int32_t dutyCycle) = 0;
    // Fills three separate arrays, one per property, rather than one array of records.
    virtual int32_t GetGpPinConfiguration(int32_t which, uint8_t* designations, uint8_t* directions,
                                          uint8_t* values) = 0;
    // Here "which" is a uint8_t, unlike in the getter, so a number above 255 does not fit.
    virtual int32_t SetGpPinConfiguration(uint8_t which, const uint8_t* designations, const uint8_t* directions,
                                          const uint8_t* values) = 0;
    virtual int32_t GetGpPinDirection(int32_t which, int32_t pin) = 0;
    virtual int32_t SetGpPinDirection(int32_t which, int32_t pin, int32_t direction) = 0;
    // The reference codes start at 0, so 0 is a valid answer and only a negative result can mean
    // failure.
    virtual int32_t GetDacVoltageReference() = 0;
    virtual int32_t GetAdcVoltageReference() = 0;
    virtual int32_t GetDacValue() = 0;
    virtual int32_t SetDacVoltageReference(int32_t which, int32_t value) = 0;
    virtual int32_t SetAdcVoltageReference(int32_t which, int32_t value) = 0;
    virtual int32_t SetDacValue(int32_t which, int32_t value) = 0;
    virtual int32_t GetInitialPinValueLedUartTx() = 0;
    virtual int32_t GetInitialPinValueLedUartRx() = 0;
    virtual int32_t GetInitialPinValueLedI2c() = 0;
    virtual int32_t GetInitialPinValueSspnd() = 0;
    virtual int32_t GetInitialPinValueUsbcfg() = 0;
    virtual int32_t SetInitialPinValueLedUartTx(int32_t value) = 0;
    virtual int32_t SetInitialPinValueLedUartRx(int32_t value) = 0;
    virtual int32_t SetInitialPinValueLedI2c(int32_t value) = 0;
    virtual int32_t SetInitialPinValueSspnd(int32_t value) = 0;
    virtual int32_t SetInitialPinValueUsbcfg(int32_t value) = 0;
    virtual int32_t ResetDevice() = 0;
    virtual int32_t ClearInterruptPinState() = 0;
    virtual int32_t StopI2cDataTransfer() = 0;
    virtual int32_t GetAdcData(uint16_t* values) = 0;
    virtual int32_t ReadGpioPinValue(int32_t pin) = 0;
    virtual int32_t WriteGpioPinValue(int32_t pin, int32_t value) = 0;
    // The address is a uint8_t here but an int32_t in ReadI2cData. The count must describe the
    // buffer behind the pointer, and kMaxI2cTransfer puts one transfer at 1024 bytes at most.
    virtual int32_t WriteI2cData(uint8_t address, const uint8_t* bytes, int32_t count, int32_t speed) = 0;
    virtual int32_t ReadI2cData(int32_t address, uint8_t* bytes, int32_t count, int32_t speed) = 0;
};
