#pragma once

// The simulated chip on a bench, with a USB cable between it and the program. Three faces:
//   - library(): what the program calls, the chip through its cable;
//   - look(): what a person at the bench sees now: pins, voltages, bus, USB identity, link;
//   - the controls: plug and unplug, set the ADC inputs, drive pins, make interrupt edges, edit
//     the EEPROM, plan faults, make an address deaf, let transfers take real bus time, put the
//     factory settings back.
// The bench panel (chippanel/) shows it; nothing else of the program knows that it is there.
//
// Every library call goes through the cable, in this order:
//   1. unplugged: DllInit still starts the library, GetDevCount answers 0 and every other
//      function answers simulated::kNoDevice; a planned fault waits for the plug;
//   2. a fault planned for the function answers its code in place of the chip (FaultPlan.h);
//   3. otherwise the chip answers.
// After every call and every change made here the observer is told, on the thread that made the
// call or the change; it should only note that something changed and look later. The control
// listener is told what each use of a control did (BenchControl.h), so that a session can be
// written down with its calls; use() makes such a use happen again.
//
// Safe from any thread: the program's calls come from its library thread while the panel looks
// and acts on the window's. Everything the bench and its chip hold is behind one lock, taken for
// a call's way through the cable or one look or change, never while a transfer waits out its
// real bus time: the bench can be looked at and used while a slow transfer is on the bus.

#include "BenchControl.h"
#include "FaultPlan.h"
#include "SimulatedChip.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a pin does now, as a person at the bench reads it: a digital input or output with its
// level, an analog input or output with its voltage, or the clock output.
enum class PinRole
{
    Input,
    Output,
    AnalogInput,
    AnalogOutput,
    ClockOutput,
};

struct PinNow
{
    PinRole role = PinRole::Input;
    uint8_t level = 0;      // Input, Output: 0 low, 1 high
    int32_t millivolts = 0; // AnalogInput, AnalogOutput

    friend bool operator==(const PinNow&, const PinNow&) = default;
};

// A library call with its answer.
struct LibraryCall
{
    std::string_view function;
    int32_t result = 0;

    friend bool operator==(const LibraryCall&, const LibraryCall&) = default;
};

struct BenchLook
{
    // The USB link: the cable, and whether DllInit has started the library. The chip has power
    // while plugged in, or when it is self-powered.
    bool plugged = true;
    bool started = false;
    bool powered = true;

    // The USB identity, kept in flash.
    UsbIdentity usb;
    std::string manufacturer, product, serialNumber, factorySerialNumber, firmwareVersion, hardwareVersion;

    // The pins: the settings in effect (SRAM) and those a reset restores (flash), what each pin
    // does now, and what drives each from outside.
    PinSet pins;
    PinSet pinsPowerUp;
    std::array<PinNow, mcp2221::kPinCount> pinsNow{};
    std::array<device::Drive, mcp2221::kPinCount> drives{};
    std::array<int32_t, analog::kInitialPinCount> initialPinValues{}; // by analog::InitialPin

    // The analog part: references and DAC value in effect and at power-up, the DAC's output, and
    // for each ADC channel its input, the voltage on it now and what GetAdcData would read now
    // (0 while its pin is no ADC input).
    AnalogSet analog;
    AnalogSet analogPowerUp;
    int32_t dacMillivolts = 0;
    std::array<device::AdcInput, mcp2221::kAdcChannelCount> adcInputs{};
    std::array<int32_t, mcp2221::kAdcChannelCount> adcMillivolts{};
    std::array<uint16_t, mcp2221::kAdcChannelCount> adcReadings{};

    // The interrupt state.
    bool interruptPending = false;

    // The I2C bus.
    i2c::Eeprom256::Cells eeprom{};
    uint8_t eepromPointer = 0;
    uint8_t counterNext = 0;
    std::optional<i2c::Transfer> lastTransfer;
    std::optional<int32_t> unresponsiveAddress;
    bool realBusTime = false;

    // Calls and faults.
    std::vector<FaultPlan::Fault> faults;
    std::optional<LibraryCall> lastCall;
    uint64_t calls = 0;
};

// The clock output a set of pin settings makes: 48 MHz divided by 2 to the power of the
// divider code, high for a quarter of each period per duty-cycle step.
int32_t clockHertz(const PinSet& set);
int32_t clockDutyPercent(const PinSet& set);

class ChipBench
{
public:
    // On the steady clock; transfers with real bus time sleep it out.
    ChipBench();
    // Pins that see the signals at the times `clock` answers (DeviceState.h); transfers with
    // real bus time wait with `busWait`.
    ChipBench(device::Clock clock, i2c::BusWait busWait);
    ~ChipBench();
    ChipBench(const ChipBench&) = delete;
    ChipBench& operator=(const ChipBench&) = delete;

    // What the program calls.
    BridgeLibrary& library();

    // What a person at the bench sees now, an interrupt caught up to now included. Looking
    // changes nothing.
    BenchLook look() const;
    // Told after every library call and every change made here, with the bench's lock held: it
    // must not call the bench back. Once this returns, the observer before it is not told again.
    void setObserver(std::function<void()> observer);
    // Told after each use of a control below that changed something (plugging in a cable that is
    // in changes nothing), on the thread that used it, with the lock held: it must not call the
    // bench back. `whileACallIsOnTheBus`: it came while a transfer waited out its real bus time,
    // after its call had passed the cable.
    using ControlListener = std::function<void(const BenchControl& used, bool whileACallIsOnTheBus)>;
    void setControlListener(ControlListener listener);
    // Uses a control as `used` says.
    void use(const BenchControl& used);

    // Unplugged, a bus-powered chip loses its power and a self-powered one runs on. Plugging in
    // a chip without power powers it up: it starts from its power-up settings, as after a reset;
    // one that kept its power goes on as it was.
    void setPlugged(bool plugged);
    // A fixed voltage is held between 0 and Vdd.
    void setAdcInput(std::size_t channel, device::AdcInput input);
    // A change of level on GP1 is an edge on the interrupt pin.
    void drivePin(std::size_t pin, device::Drive drive);
    // One edge on GP1, which is then held at the level after it.
    void makeInterruptEdge(bool rising);
    void setEepromByte(uint8_t index, uint8_t value);
    void planFault(std::string_view function, int32_t code, int32_t times);
    void clearFaults();
    void setUnresponsiveAddress(std::optional<int32_t> address);
    void setRealBusTime(bool on);
    // The power-up settings (pins, analog references and DAC value, initial pin values) and the
    // USB identity as the chip left the factory. The settings in effect stay until a reset, and
    // so does the power.
    void restoreFactorySettings();

private:
    class Cable;

    // A library call on its way through the cable; it takes the lock.
    template <class Call> int32_t pass(std::string_view function, Call&& call);
    // Makes a change on the bench under the lock and tells the observer.
    template <class Change> void change(Change&& makeChange);
    // Tells the observer; the lock is held.
    void changed();
    // Tells the control listener; the lock is held.
    void used(const BenchControl& control);

    // Guards chip_ to observer_. With real bus time the chip's bus adds each transfer's time
    // to owedBusTime_, and the call waits it out with busWait_ once it has let go of the lock.
    mutable std::mutex mutex_;
    SimulatedChip chip_;
    std::chrono::microseconds owedBusTime_{0};
    FaultPlan faults_;
    bool plugged_ = true;
    std::optional<LibraryCall> lastCall_;
    uint64_t calls_ = 0;
    std::function<void()> observer_;
    ControlListener controlListener_;
    int callsOnTheBus_ = 0; // calls waiting out their transfer's bus time, the lock let go

    // Set once when made.
    const BenchLook unchanging_; // the chip's strings and versions, which every look starts from
    const i2c::BusWait busWait_;
    const std::unique_ptr<Cable> cable_;
};
