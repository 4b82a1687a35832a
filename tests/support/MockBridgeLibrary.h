/*
 * Stands in for the bridge library so that a test can state which calls it expects, with which
 * arguments, and what they return or write. Code under test reaches these methods through the
 * BridgeLibrary interface, and GoogleMock matches each call against the expectations the test has
 * set. Those must be in place before the code makes its calls, and they are verified at the latest
 * when the mock is destroyed.
 */
#pragma once

// A GoogleMock double of every bridge library function, for tests that state strict
// expectations of the calls.

#include "wrapper/BridgeLibrary.h"

#include <gmock/gmock.h>

// Used as it is, a call without an expectation only prints a warning and returns 0, which callers
// read as success. To make such calls fail, a test has to wrap the class in testing::StrictMock.
class MockBridgeLibrary : public BridgeLibrary
{
public:
    // The override qualifier makes the compiler reject a method whose signature no longer matches
    // the interface.
    MOCK_METHOD(int32_t, DllInit, (), (override));
    MOCK_METHOD(int32_t, GetDevCount, (), (override));
    MOCK_METHOD(int32_t, GetConnectionStatus, (), (override));
    MOCK_METHOD(int32_t, GetUsbVid, (), (override));
    MOCK_METHOD(int32_t, GetUsbPid, (), (override));
    MOCK_METHOD(int32_t, SetUsbVidPid, (int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, GetUsbPowerSource, (), (override));
    MOCK_METHOD(int32_t, SetUsbPowerSource, (int32_t), (override));
    MOCK_METHOD(int32_t, GetUsbRemoteWakeupEnable, (), (override));
    MOCK_METHOD(int32_t, GetSerialNumberEnumerationEnable, (), (override));
    MOCK_METHOD(int32_t, SetUsbRemoteWakeupEnable, (uint8_t), (override));
    MOCK_METHOD(int32_t, SetSerialNumberEnumerationEnable, (uint8_t), (override));
    MOCK_METHOD(int32_t, GetUsbCurrentRequirement, (), (override));
    MOCK_METHOD(int32_t, SetUsbCurrentRequirement, (int32_t), (override));
    // The default action writes nothing through the pointer, so a test that needs text must supply
    // an action such as SetArrayArgument. No size is passed, so that action must itself keep
    // within the caller's buffer.
    MOCK_METHOD(int32_t, GetUsbStringManufacturer, (uint8_t*), (override));
    MOCK_METHOD(int32_t, GetUsbStringDescriptor, (uint8_t*), (override));
    MOCK_METHOD(int32_t, GetSerialNumber, (uint8_t*), (override));
    MOCK_METHOD(int32_t, GetFactorySerialNumber, (uint8_t*), (override));
    MOCK_METHOD(int32_t, GetFirmwareVersion, (uint8_t*), (override));
    MOCK_METHOD(int32_t, GetHardwareVersion, (uint8_t*), (override));
    MOCK_METHOD(int32_t, GetInterruptPinMode, (int32_t), (override));
    MOCK_METHOD(int32_t, SetInterruptPinMode, (int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, GetClockPinDividerValue, (int32_t), (override));
    MOCK_METHOD(int32_t, GetClockPinDutyCycle, (int32_t), (override));
    MOCK_METHOD(int32_t, SetClockPinConfiguration, (int32_t, int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, GetGpPinConfiguration, (int32_t, uint8_t*, uint8_t*, uint8_t*), (override));
    // The selector is a byte here but an int32_t in the getter, so -1 arrives as 255 and matchers
    // must expect that.
    MOCK_METHOD(int32_t, SetGpPinConfiguration, (uint8_t, const uint8_t*, const uint8_t*, const uint8_t*), (override));
    MOCK_METHOD(int32_t, GetGpPinDirection, (int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, SetGpPinDirection, (int32_t, int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, GetDacVoltageReference, (), (override));
    MOCK_METHOD(int32_t, GetAdcVoltageReference, (), (override));
    MOCK_METHOD(int32_t, GetDacValue, (), (override));
    MOCK_METHOD(int32_t, SetDacVoltageReference, (int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, SetAdcVoltageReference, (int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, SetDacValue, (int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, GetInitialPinValueLedUartTx, (), (override));
    MOCK_METHOD(int32_t, GetInitialPinValueLedUartRx, (), (override));
    MOCK_METHOD(int32_t, GetInitialPinValueLedI2c, (), (override));
    MOCK_METHOD(int32_t, GetInitialPinValueSspnd, (), (override));
    MOCK_METHOD(int32_t, GetInitialPinValueUsbcfg, (), (override));
    MOCK_METHOD(int32_t, SetInitialPinValueLedUartTx, (int32_t), (override));
    MOCK_METHOD(int32_t, SetInitialPinValueLedUartRx, (int32_t), (override));
    MOCK_METHOD(int32_t, SetInitialPinValueLedI2c, (int32_t), (override));
    MOCK_METHOD(int32_t, SetInitialPinValueSspnd, (int32_t), (override));
    MOCK_METHOD(int32_t, SetInitialPinValueUsbcfg, (int32_t), (override));
    MOCK_METHOD(int32_t, ResetDevice, (), (override));
    MOCK_METHOD(int32_t, ClearInterruptPinState, (), (override));
    MOCK_METHOD(int32_t, StopI2cDataTransfer, (), (override));
    MOCK_METHOD(int32_t, GetAdcData, (uint16_t*), (override));
    MOCK_METHOD(int32_t, ReadGpioPinValue, (int32_t), (override));
    MOCK_METHOD(int32_t, WriteGpioPinValue, (int32_t, int32_t), (override));
    // The address is a byte here but an int32_t in ReadI2cData: 0x150 would arrive as 0x50 in a
    // write and unchanged in a read. The count comes before the speed in both.
    MOCK_METHOD(int32_t, WriteI2cData, (uint8_t, const uint8_t*, int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, ReadI2cData, (int32_t, uint8_t*, int32_t, int32_t), (override));
};
