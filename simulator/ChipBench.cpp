/*
 * Puts a simulated chip behind a cable and on a bench. The program's calls run through Cable into
 * pass, where a pulled plug or a planned fault can answer instead of chip_; the bench's controls
 * change the chip or the faults and report to the control listener first, then to the observer.
 * Calls, controls and look() share mutex_, which pass gives up just while it waits out bus time.
 * Observer and listener therefore run with the lock held.
 */
#include "ChipBench.h"

#include "wrapper/BridgeFunctions.h"

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

namespace {

// What a function answers while the cable is out: the library itself starts without a chip and
// finds none; everything else needs the chip.
std::optional<int32_t> unpluggedAnswer(std::string_view function)
{
    if (function == "DllInit")
        return std::nullopt;
    if (function == "GetDevCount")
        return 0;
    return simulated::kNoDevice;
}

// A string as the chip reads it out: 16-bit characters, low byte first, up to a zero one.
std::string wideText(const uint8_t* bytes, std::size_t size)
{
    std::string text;
    // It takes two zero bytes to end the text, and the low byte of a character is kept: 4D 00 43
    // 00 00 00 gives "MC".
    for (std::size_t at = 0; at + 1 < size && (bytes[at] != 0 || bytes[at + 1] != 0); at += 2)
        text += static_cast<char>(bytes[at]);
    return text;
}

// 8-bit characters up to a zero one.
std::string narrowText(const uint8_t* bytes, std::size_t size)
{
    const auto end = std::find(bytes, bytes + size, uint8_t{0});
    return std::string(bytes, end);
}

// Large enough for every string and version the chip reads out.
using ReadBuffer = std::array<uint8_t, 64>;

template <class Read> std::string readText(Read read, std::string (*decode)(const uint8_t*, std::size_t))
{
    // Zeroed, so that a string shorter than the buffer has its end even where the chip writes
    // none.
    ReadBuffer buffer{};
    read(buffer.data());
    return decode(buffer.data(), buffer.size());
}

// A look with only the chip's fixed strings and versions in it, read as the library reads them
// (no call through the cable).
BenchLook fixedTexts(SimulatedChip& chip)
{
    BenchLook look;
    look.manufacturer = readText([&](uint8_t* b) { chip.GetUsbStringManufacturer(b); }, wideText);
    look.product = readText([&](uint8_t* b) { chip.GetUsbStringDescriptor(b); }, wideText);
    look.serialNumber = readText([&](uint8_t* b) { chip.GetSerialNumber(b); }, wideText);
    look.factorySerialNumber = readText([&](uint8_t* b) { chip.GetFactorySerialNumber(b); }, narrowText);
    look.firmwareVersion = readText([&](uint8_t* b) { chip.GetFirmwareVersion(b); }, narrowText);
    look.hardwareVersion = readText([&](uint8_t* b) { chip.GetHardwareVersion(b); }, narrowText);
    return look;
}

constexpr int32_t kDacSteps = analog::kMaxDacValue + 1;
constexpr int64_t kClockSourceHertz = 48'000'000;
constexpr int32_t kPercentPerDutyStep = 25;

// The status outputs among the pins' functions, each with the initial pin value that is its
// level while idle.
struct StatusOutput
{
    mcp2221::PinFunction function;
    analog::InitialPin idleLevel;
};
// pinNow searches this by function, so the order of the entries does not matter.
constexpr std::array<StatusOutput, analog::kInitialPinCount> kStatusOutputs{{
    {mcp2221::PinFunction::Sspnd, analog::InitialPin::Sspnd},
    {mcp2221::PinFunction::LedUartRx, analog::InitialPin::LedUartRx},
    {mcp2221::PinFunction::LedUartTx, analog::InitialPin::LedUartTx},
    {mcp2221::PinFunction::Usbcfg, analog::InitialPin::Usbcfg},
    {mcp2221::PinFunction::LedI2c, analog::InitialPin::LedI2c},
}};

// The ADC channel read on a pin (GP1 is channel 0).
std::size_t adcChannelOf(std::size_t pin)
{
    // The position in kAdcPins is the channel. A pin that is not in it would give the number of
    // entries, which is no valid index, so pinNow asks just for a pin whose function is Adc.
    return static_cast<std::size_t>(std::find(device::kAdcPins.begin(), device::kAdcPins.end(), pin) -
                                    device::kAdcPins.begin());
}

// What a pin does now under the current settings, with what drives it from outside.
PinNow pinNow(std::size_t pin, const PinSet& pins, const BenchLook& look, uint8_t outsideLevel)
{
    using mcp2221::PinFunction;
    // `look` must already hold the ADC and DAC voltages and the initial pin values, which the
    // branches below read.
    const PinFunction function = mcp2221::pinFunction(pin, pins.designations[pin]);
    if (function == PinFunction::Gpio)
        return pins.directions[pin] == mcp2221::kOutput ? PinNow{PinRole::Output, pins.latches[pin], 0}
                                                        : PinNow{PinRole::Input, outsideLevel, 0};
    if (function == PinFunction::Interrupt)
        return {PinRole::Input, outsideLevel, 0};
    if (function == PinFunction::Adc)
        return {PinRole::AnalogInput, 0, look.adcMillivolts[adcChannelOf(pin)]};
    if (function == PinFunction::ClockOut)
        return {PinRole::ClockOutput, 0, 0};
    if (function == PinFunction::Dac)
        return {PinRole::AnalogOutput, 0, look.dacMillivolts};
    for (const StatusOutput& status : kStatusOutputs)
        if (status.function == function)
            return {PinRole::Output,
                    static_cast<uint8_t>(look.initialPinValues[static_cast<std::size_t>(status.idleLevel)]), 0};
    return {};
}

} // namespace

// The program's side of the cable: every function passes the bench on its way to the chip.
class ChipBench::Cable final : public BridgeLibrary
{
public:
    explicit Cable(ChipBench& bench) : bench_(bench) {}

// Writes one override per library function: #name gives pass the name that faults and
// unpluggedAnswer go by, and the lambda holds the chip's call back until pass decides to make it.
#define CHIP_BENCH_CABLE(name, arity, types)                                                                           \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        return bench_.pass(#name, [&] { return bench_.chip_.name(BRIDGE_ARGS(arity)); });                              \
    }
    BRIDGE_LIBRARY_FUNCTIONS(CHIP_BENCH_CABLE)
#undef CHIP_BENCH_CABLE

private:
    ChipBench& bench_;
};

int32_t clockHertz(const PinSet& set)
{
    // 48 MHz halved clockDivider times: 2 gives 12 MHz, and 0 the full 48 MHz, which still fits
    // into 32 bits.
    return static_cast<int32_t>(kClockSourceHertz >> set.clockDivider);
}

int32_t clockDutyPercent(const PinSet& set)
{
    return set.clockDutyCycle * kPercentPerDutyStep;
}

ChipBench::ChipBench()
    : ChipBench(device::steadyClockFromNow(), [](std::chrono::microseconds time) { std::this_thread::sleep_for(time); })
{}

// chip_ must be built before unchanging_, which is read from it; the class's declaration sets that
// order, not this list. The Cable keeps a reference to this object, so the bench must stay at its
// address.
ChipBench::ChipBench(device::Clock clock, i2c::BusWait busWait)
    : chip_(std::move(clock)), unchanging_(fixedTexts(chip_)), busWait_(std::move(busWait)),
      cable_(std::make_unique<Cable>(*this))
{}

// Defined here, where Cable is a complete type, as the unique_ptr needs for deleting it.
ChipBench::~ChipBench() = default;

BridgeLibrary& ChipBench::library()
{
    return *cable_;
}

template <class Call> int32_t ChipBench::pass(std::string_view function, Call&& call)
{
    std::unique_lock lock(mutex_);
    // Unplugged, a planned fault waits for the chip like the call does.
    const std::optional<int32_t> answer = plugged_ ? faults_.take(function) : unpluggedAnswer(function);
    // An answer from a fault or a pulled plug keeps the call from the chip, whose state then stays
    // as it was.
    const int32_t result = answer ? *answer : call();
    // call() may have added bus time through the wait set in setRealBusTime. Taking it and leaving
    // zero, still under the lock, keeps a call on another thread from waiting for the same
    // transfer.
    if (const std::chrono::microseconds busTime = std::exchange(owedBusTime_, {}); busTime.count() > 0) {
        // The transfer is on the bus; meanwhile the bench can be looked at and used.
        ++callsOnTheBus_;
        lock.unlock();
        busWait_(busTime);
        lock.lock();
        --callsOnTheBus_;
    }
    // Noted after the wait, so calls from several threads count in the order they finish.
    lastCall_ = LibraryCall{function, result};
    ++calls_;
    changed();
    return result;
}

// Makes the change and tells the observer under one lock, so no call sees a change half made. If
// makeChange throws, the observer is not told.
template <class Change> void ChipBench::change(Change&& makeChange)
{
    const std::lock_guard lock(mutex_);
    makeChange();
    changed();
}

// The caller must hold mutex_, as pass, change and setPlugged do.
void ChipBench::changed()
{
    if (observer_)
        observer_();
}

void ChipBench::setObserver(std::function<void()> observer)
{
    // The observer runs under this same lock, so once another thread has replaced it here, the old
    // one is neither running nor called again.
    const std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void ChipBench::setControlListener(ControlListener listener)
{
    const std::lock_guard lock(mutex_);
    controlListener_ = std::move(listener);
}

void ChipBench::used(const BenchControl& control)
{
    if (controlListener_)
        controlListener_(control, callsOnTheBus_ > 0);
}

namespace {
// Merges the lambdas into one callable for std::visit; a BenchControl alternative that no lambda
// takes then fails to compile.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

// Takes no lock of its own, since the control methods take mutex_ themselves. A replayed control
// goes the same way as a fresh one and so reaches the listener again.
void ChipBench::use(const BenchControl& used)
{
    std::visit(Overloaded{
                   [this](const control::Plug& c) { setPlugged(c.plugged); },
                   [this](const control::AdcInput& c) { setAdcInput(c.channel, c.input); },
                   [this](const control::DrivePin& c) { drivePin(c.pin, c.drive); },
                   [this](const control::InterruptEdge& c) { makeInterruptEdge(c.rising); },
                   [this](const control::EepromByte& c) { setEepromByte(c.index, c.value); },
                   [this](const control::PlanFault& c) { planFault(c.function, c.code, c.times); },
                   [this](const control::ClearFaults&) { clearFaults(); },
                   [this](const control::UnresponsiveAddress& c) { setUnresponsiveAddress(c.address); },
                   [this](const control::RealBusTime& c) { setRealBusTime(c.on); },
                   [this](const control::FactorySettings&) { restoreFactorySettings(); },
               },
               used);
}

BenchLook ChipBench::look() const
{
    const std::lock_guard lock(mutex_);
    const SimulatedChip& chip = chip_;
    // One point in time for the whole look, so that levels, voltages and readings that change with
    // time agree.
    const device::Elapsed now = chip.now();
    const PinSettings& pinSettings = chip.pinSettings();
    const AnalogSettings& analogSettings = chip.analogSettings();
    const PinSet& pins = pinSettings.current;
    const device::OutsideSignals& outside = chip.outsideSignals();
    BenchLook look = unchanging_;

    look.plugged = plugged_;
    look.started = chip.started();
    look.powered = chip.powered();

    look.usb = chip.usbIdentity();

    look.pins = pins;
    look.pinsPowerUp = pinSettings.powerUp;
    look.drives = outside.drives;
    look.initialPinValues = analogSettings.initialPinValues;

    look.analog = analogSettings.current;
    look.analogPowerUp = analogSettings.powerUp;
    // A reference of 4096 mV and a value of 16 give 4096 * 16 / 32 = 2048 mV before the cap;
    // dividing first would give 0. A code that names no reference gives -1, which the division
    // brings to 0.
    const int32_t dacReference = analog::referenceMillivolts(look.analog.dacReference, device::kVddMillivolts);
    // The output cannot rise above the supply, whatever the reference.
    look.dacMillivolts = std::min(dacReference * look.analog.dacValue / kDacSteps, device::kVddMillivolts);
    look.adcInputs = outside.adcInputs;
    for (std::size_t channel = 0; channel < mcp2221::kAdcChannelCount; ++channel)
        look.adcMillivolts[channel] = outside.adcMillivolts(channel, now);
    look.adcReadings = chip.adcReadings(now);

    // Has to follow the voltages and initial pin values above, as pinNow reads them from `look`.
    for (std::size_t pin = 0; pin < mcp2221::kPinCount; ++pin)
        look.pinsNow[pin] = pinNow(pin, pins, look, outside.level(pin, now));

    look.interruptPending = chip.interruptPending(now);

    const i2c::I2cBus& bus = chip.bus();
    look.eeprom = bus.eeprom().cells();
    look.eepromPointer = bus.eeprom().pointer();
    look.counterNext = bus.counter().next();
    look.lastTransfer = bus.lastTransfer();
    look.unresponsiveAddress = bus.unresponsive();
    look.realBusTime = bus.takesBusTime();

    look.faults = faults_.planned();
    look.lastCall = lastCall_;
    look.calls = calls_;
    return look;
}

void ChipBench::setPlugged(bool plugged)
{
    const std::lock_guard lock(mutex_);
    // Nothing changes, so neither listener nor observer is told; change could not skip the
    // observer like this.
    if (plugged == plugged_)
        return;
    plugged_ = plugged;
    chip_.setBusSupply(plugged);
    used(control::Plug{plugged});
    changed();
}

void ChipBench::setAdcInput(std::size_t channel, device::AdcInput input)
{
    change([&] {
        chip_.setAdcInput(channel, input);
        // Reports the input as the chip now holds it, not as it was asked for, so that a replay
        // sets the held value.
        used(control::AdcInput{channel, chip_.outsideSignals().adcInputs.at(channel)});
    });
}

void ChipBench::drivePin(std::size_t pin, device::Drive drive)
{
    change([&] {
        chip_.drivePin(pin, drive);
        used(control::DrivePin{pin, drive});
    });
}

void ChipBench::makeInterruptEdge(bool rising)
{
    change([&] {
        chip_.makeInterruptEdge(rising);
        used(control::InterruptEdge{rising});
    });
}

void ChipBench::setEepromByte(uint8_t index, uint8_t value)
{
    change([&] {
        chip_.setEepromByte(index, value);
        used(control::EepromByte{index, value});
    });
}

void ChipBench::planFault(std::string_view function, int32_t code, int32_t times)
{
    change([&] {
        faults_.plan(function, code, times);
        // faults_ gets the number as given, while the listener is told nothing below 0: -1 is
        // reported as 0.
        used(control::PlanFault{std::string(function), code, std::max(times, 0)});
    });
}

void ChipBench::clearFaults()
{
    change([&] {
        faults_.clear();
        used(control::ClearFaults{});
    });
}

void ChipBench::setUnresponsiveAddress(std::optional<int32_t> address)
{
    change([&] {
        chip_.setUnresponsiveAddress(address);
        used(control::UnresponsiveAddress{address});
    });
}

void ChipBench::setRealBusTime(bool on)
{
    // The bus only notes what it owes; the call that made the transfer waits it out.
    change([&] {
        // Runs while pass makes the call, with mutex_ held. Times add up: two transfers of 300
        // microseconds in one call make it wait 600.
        chip_.setBusWait(on ? i2c::BusWait([this](std::chrono::microseconds time) { owedBusTime_ += time; })
                            : i2c::BusWait{});
        used(control::RealBusTime{on});
    });
}

void ChipBench::restoreFactorySettings()
{
    change([&] {
        // Goes to the chip alone: planned faults, the plug and the count of calls are the bench's
        // own and stay.
        chip_.restoreFactorySettings();
        used(control::FactorySettings{});
    });
}
