#pragma once

// An in-process model of the MCP2221 that stands in for the vendor DLL on every machine: a
// chip with settings that read back what was set, pins, an ADC and an I2C bus. What each
// function does, what "which" selects, its defaults and its error codes: simulator/README.md.

#include "AnalogSettings.h"
#include "DeviceState.h"
#include "I2cBus.h"
#include "PinSettings.h"
#include "UsbIdentity.h"
#include "wrapper/BridgeLibrary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

// Result codes of the simulated chip. Success is 0 (or the value read); failures are negative.
namespace simulated {
inline constexpr int32_t kInvalidArgument = -2;  // a value, selector or pin the chip cannot take
inline constexpr int32_t kWrongPinFunction = -3; // the pin is not designated for this function
inline constexpr int32_t kWriteRefused = -4;     // a setting could not be stored
inline constexpr int32_t kNoAcknowledge = -5;    // no I2C target answered at the address
inline constexpr int32_t kNoDevice = -6;         // no chip on the cable: unplugged on the bench (ChipBench.h)

// Directions, output latches and the USB settings' flags are single bits.
constexpr bool isBit(int32_t value)
{
    return value == 0 || value == 1;
}
} // namespace simulated

class SimulatedChip : public BridgeLibrary
{
public:
    SimulatedChip() = default;
    // A chip whose pins see the signals at the times `clock` answers (DeviceState.h).
    explicit SimulatedChip(device::Clock clock) { device_.clock = std::move(clock); }

    // Connection (SimulatedChip.cpp)
    int32_t DllInit() override;
    int32_t GetDevCount() override;
    int32_t GetConnectionStatus() override;

    // USB settings (SimUsb.cpp)
    int32_t GetUsbVid() override;
    int32_t GetUsbPid() override;
    int32_t SetUsbVidPid(int32_t vid, int32_t pid) override;
    int32_t GetUsbPowerSource() override;
    int32_t SetUsbPowerSource(int32_t source) override;
    int32_t GetUsbRemoteWakeupEnable() override;
    int32_t GetSerialNumberEnumerationEnable() override;
    int32_t SetUsbRemoteWakeupEnable(uint8_t flag) override;
    int32_t SetSerialNumberEnumerationEnable(uint8_t flag) override;
    int32_t GetUsbCurrentRequirement() override;
    int32_t SetUsbCurrentRequirement(int32_t milliamperes) override;
    int32_t GetUsbStringManufacturer(uint8_t* buffer) override;
    int32_t GetUsbStringDescriptor(uint8_t* buffer) override;
    int32_t GetSerialNumber(uint8_t* buffer) override;
    int32_t GetFactorySerialNumber(uint8_t* buffer) override;
    int32_t GetFirmwareVersion(uint8_t* buffer) override;
    int32_t GetHardwareVersion(uint8_t* buffer) override;

    // Interrupt pin, clock output, GP pin configuration (SimPins.cpp)
    int32_t GetInterruptPinMode(int32_t which) override;
    int32_t SetInterruptPinMode(int32_t which, int32_t mode) override;
    int32_t GetClockPinDividerValue(int32_t which) override;
    int32_t GetClockPinDutyCycle(int32_t which) override;
    int32_t SetClockPinConfiguration(int32_t which, int32_t divider, int32_t dutyCycle) override;
    int32_t GetGpPinConfiguration(int32_t which, uint8_t* designations, uint8_t* directions, uint8_t* values) override;
    int32_t SetGpPinConfiguration(uint8_t which, const uint8_t* designations, const uint8_t* directions,
                                  const uint8_t* values) override;
    int32_t GetGpPinDirection(int32_t which, int32_t pin) override;
    int32_t SetGpPinDirection(int32_t which, int32_t pin, int32_t direction) override;

    // Analog references, DAC value, initial pin values (SimAnalog.cpp)
    int32_t GetDacVoltageReference() override;
    int32_t GetAdcVoltageReference() override;
    int32_t GetDacValue() override;
    int32_t SetDacVoltageReference(int32_t which, int32_t value) override;
    int32_t SetAdcVoltageReference(int32_t which, int32_t value) override;
    int32_t SetDacValue(int32_t which, int32_t value) override;
    int32_t GetInitialPinValueLedUartTx() override;
    int32_t GetInitialPinValueLedUartRx() override;
    int32_t GetInitialPinValueLedI2c() override;
    int32_t GetInitialPinValueSspnd() override;
    int32_t GetInitialPinValueUsbcfg() override;
    int32_t SetInitialPinValueLedUartTx(int32_t value) override;
    int32_t SetInitialPinValueLedUartRx(int32_t value) override;
    int32_t SetInitialPinValueLedI2c(int32_t value) override;
    int32_t SetInitialPinValueSspnd(int32_t value) override;
    int32_t SetInitialPinValueUsbcfg(int32_t value) override;

    // Device actions (SimDevice.cpp)
    int32_t ResetDevice() override;
    int32_t ClearInterruptPinState() override;
    int32_t GetAdcData(uint16_t* values) override;
    int32_t ReadGpioPinValue(int32_t pin) override;
    int32_t WriteGpioPinValue(int32_t pin, int32_t value) override;

    // I2C (SimI2c.cpp)
    int32_t StopI2cDataTransfer() override;
    int32_t WriteI2cData(uint8_t address, const uint8_t* bytes, int32_t count, int32_t speed) override;
    int32_t ReadI2cData(int32_t address, uint8_t* bytes, int32_t count, int32_t speed) override;

    // From outside the chip (SimOutside.cpp): what a bench (ChipBench.h) sees of it and does to
    // it beside the library's calls. It holds no lock: whoever shares a chip between threads
    // serialises every call, these and the library's alike.

    using AdcReadings = std::array<uint16_t, mcp2221::kAdcChannelCount>;

    // The time on the chip's clock now; what depends on time is read at a time given.
    device::Elapsed now() const { return device_.elapsed(); }

    // Power. The USB cable brings the bus supply; a self-powered chip (power source 1) has its
    // own as well. A chip that gets power starts from its power-up settings, as after a reset;
    // one that has power goes on as it was, whatever is plugged in or set.
    bool powered() const { return powered_; }
    void setBusSupply(bool present);

    // What the chip holds: whether DllInit has started the library, the USB identity and both
    // sets of pin and analog settings.
    bool started() const { return started_; }
    const UsbIdentity& usbIdentity() const { return usb_; }
    const PinSettings& pinSettings() const { return pins_; }
    const AnalogSettings& analogSettings() const { return analog_; }
    // What the ADC channels read at a time, under the current settings.
    AdcReadings adcReadings(device::Elapsed now) const;
    // Whether an interrupt is pending at a time: the chip catches each edge as it comes.
    bool interruptPending(device::Elapsed now) const;

    // What the world outside puts on the pins (DeviceState.h). A fixed voltage is held between 0
    // and Vdd; a change of level on GP1 is an edge for the interrupt pin, and so is the one edge
    // makeInterruptEdge makes, after which GP1 is held at the level it reached.
    const device::OutsideSignals& outsideSignals() const { return device_.outside; }
    void setAdcInput(std::size_t channel, device::AdcInput input);
    void drivePin(std::size_t pin, device::Drive drive);
    void makeInterruptEdge(bool rising);

    // The I2C bus with its targets (I2cBus.h): an EEPROM cell written from outside the bus (its
    // pointer stays), a deaf address, and how transfers wait out their bus time.
    const i2c::I2cBus& bus() const { return i2cBus_; }
    void setEepromByte(uint8_t index, uint8_t value);
    void setUnresponsiveAddress(std::optional<int32_t> address);
    void setBusWait(i2c::BusWait wait);

    // The power-up settings (pins, analog references and DAC value, initial pin values) and the
    // USB identity as the chip left the factory. The settings in effect stay until a reset.
    void restoreFactorySettings();

private:
    // Each group of functions is defined in its own source file and keeps its state here.

    // Connection (SimulatedChip.cpp): whether DllInit has started the library.
    bool started_ = false;

    // From outside (SimOutside.cpp): whether the chip has power.
    bool powered_ = true;

    // USB settings (SimUsb.cpp)
    UsbIdentity usb_;

    // Interrupt pin, clock output, GP pin configuration (SimPins.cpp), in power-up and
    // current settings (PinSettings.h)
    PinSettings pins_;

    // Analog references, DAC value, initial pin values (SimAnalog.cpp)
    AnalogSettings analog_;

    // Reset, ADC readings, interrupt state, GPIO values (SimDevice.cpp): the signals on the
    // pins as functions of the time since start, and the interrupt state (DeviceState.h)
    DeviceState device_;
    // Catches the edges on the interrupt pin up to now, before a change of what decides them;
    // the time now.
    device::Elapsed catchInterruptEdges();

    // I2C bus (SimI2c.cpp): an EEPROM at $50 and a read-only counter at $48 (I2cBus.h)
    i2c::I2cBus i2cBus_;
};
