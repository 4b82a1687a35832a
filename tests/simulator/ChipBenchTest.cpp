// The chip on its bench: the cable (unplugged answers, plugging in, power), planned faults, a
// deaf address, bus time, the outside signals (ADC inputs, driven pins, interrupt edges), the
// factory settings, what a look shows, and the bench used from two threads at once.

#include "simulator/ChipBench.h"
#include "support/SimulatorTestSupport.h"
#include "wrapper/BridgeFunctions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using std::chrono::microseconds;

// A bench whose clock stands still and whose bus notes the times it would wait.
struct BenchFixture : testing::Test
{
    // Declared before the bench, whose wait function writes to it, so it is built earlier and
    // destroyed later. `library` refers into the bench and therefore comes after it.
    std::vector<microseconds> waits;
    ChipBench bench{[] { return device::Elapsed{100}; }, [this](microseconds time) { waits.push_back(time); }};
    BridgeLibrary& library = bench.library();

    // GP1 to GP3 as ADC inputs, in the current settings.
    void designateAdcPins()
    {
        // Code 2 makes GP1 to GP3 analog inputs while GP0 stays a GPIO; the other two arrays are
        // directions, with 1 for input, and output values. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_EQ(library.SetGpPinConfiguration(1, Bytes4{0, 2, 2, 2}.data(), Bytes4{1, 1, 1, 1}.data(),
                                                Bytes4{0, 0, 0, 0}.data()),
                  0);
    }
    // GP1 as the interrupt pin (IOC) detecting `mode`.
    void makeInterruptPin(int32_t mode)
    {
        ASSERT_EQ(library.SetGpPinConfiguration(1, Bytes4{0, 4, 0, 0}.data(), Bytes4{1, 1, 1, 1}.data(),
                                                Bytes4{0, 0, 0, 0}.data()),
                  0);
        // The mode is set after the pin has become the interrupt pin. The edges it detects are 1
        // for rising, 2 for falling, 3 for both and 0 for none.
        ASSERT_EQ(library.SetInterruptPinMode(1, mode), 0);
    }
    std::array<uint16_t, 3> readAdc()
    {
        std::array<uint16_t, 3> values{};
        // An ASSERT needs a function without a return value, so a failure is only noted here and
        // the values are returned anyway.
        EXPECT_EQ(library.GetAdcData(values.data()), 0);
        return values;
    }
};

// Calls `function` with a zero or null for every argument.
template <class... Arguments>
int32_t callWithZeros(BridgeLibrary& library, int32_t (BridgeLibrary::*function)(Arguments...))
{
    // The argument types are deduced from the member pointer, and `Arguments{}` makes a zero of
    // each number and a null of each pointer.
    return (library.*function)(Arguments{}...);
}

// Every library function by name, called with zeros.
std::vector<std::pair<std::string, std::function<int32_t(BridgeLibrary&)>>> everyFunction()
{
// Turns each entry of the library's function list into its name and a call with zeros. A function
// added to that list joins the tests that use this without further work.
#define BENCH_TEST_CALL(name, arity, types)                                                                            \
    {#name, [](BridgeLibrary& library) { return callWithZeros(library, &BridgeLibrary::name); }},
    return {BRIDGE_LIBRARY_FUNCTIONS(BENCH_TEST_CALL)};
#undef BENCH_TEST_CALL
}

using ChipBenchCable = BenchFixture;

TEST_F(ChipBenchCable, UnpluggedOnlyTheLibraryStartsAndItFindsNoChip)
{
    bench.setPlugged(false);
    for (const auto& [name, call] : everyFunction()) {
        // Both exceptions answer 0 with different meanings: DllInit succeeds, while GetDevCount
        // counts no devices. The other functions must report the missing chip even though their
        // arguments are zeros and nulls.
        const int32_t expected = name == "DllInit" ? 0 : name == "GetDevCount" ? 0 : simulated::kNoDevice;
        EXPECT_EQ(call(library), expected) << name;
    }
    // DllInit started the library without a chip; plugged in, the chip is found and connected.
    bench.setPlugged(true);
    EXPECT_EQ(library.GetDevCount(), 1);
    EXPECT_EQ(library.GetConnectionStatus(), 1);
}

TEST_F(ChipBenchCable, ConnectedOnlyWhenPluggedInAndStarted)
{
    // The chip is plugged in from the start, but without DllInit the library does not count it as
    // connected.
    EXPECT_EQ(library.GetConnectionStatus(), 0);
    EXPECT_EQ(library.DllInit(), 0);
    EXPECT_EQ(library.GetConnectionStatus(), 1);
    bench.setPlugged(false);
    EXPECT_EQ(library.GetConnectionStatus(), simulated::kNoDevice);
    EXPECT_NE(simulated::kNoDevice & 0xFF, 1) << "the wrapper would read the code as connected";
    bench.setPlugged(true);
    EXPECT_EQ(library.GetConnectionStatus(), 1);
}

TEST_F(ChipBenchCable, PluggingInPowersUpABusPoweredChipOnly)
{
    for (const int32_t powerSource : {0, 1}) {
        ASSERT_EQ(library.SetUsbPowerSource(powerSource), 0);
        // The current and the power-up settings get different values, so the value read after
        // replugging tells whether the chip started afresh. Source 0 is bus power: the supply goes
        // with the cable and 3 is loaded. Source 1 is self-powered: the chip runs on and 7 stays.
        ASSERT_EQ(library.SetDacValue(simulated::kCurrentSettings, 7), 0);
        ASSERT_EQ(library.SetDacValue(simulated::kPowerUpSettings, 3), 0);
        bench.setPlugged(false);
        EXPECT_EQ(bench.look().powered, powerSource == 1);
        bench.setPlugged(true);
        EXPECT_EQ(library.GetDacValue(), powerSource == 0 ? 3 : 7) << "power source " << powerSource;
    }
}

TEST_F(ChipBenchCable, FactorySettingsLeaveAnUnpluggedChipItsPower)
{
    // Self-powered, the chip runs on unplugged; putting back the factory's power source
    // (bus-powered) is a setting for the next start, not a cut in its supply.
    ASSERT_EQ(library.SetUsbPowerSource(1), 0);
    ASSERT_EQ(library.SetDacValue(simulated::kCurrentSettings, 7), 0);
    bench.setPlugged(false);
    bench.restoreFactorySettings();
    // The power state is not worked out again from the new setting. The source already reads as
    // bus-powered, yet the chip still runs.
    EXPECT_TRUE(bench.look().powered);
    EXPECT_EQ(bench.look().usb.powerSource, 0);

    // It never lost power, so plugging in does not start it afresh.
    bench.setPlugged(true);
    EXPECT_EQ(library.GetDacValue(), 7);
    // Bus-powered now, it goes dark once unplugged, and starts from its power-up settings.
    bench.setPlugged(false);
    EXPECT_FALSE(bench.look().powered);
    bench.setPlugged(true);
    // The 7 was put in the current settings only, so reading 0 shows that they were loaded anew
    // from the power-up settings.
    EXPECT_EQ(library.GetDacValue(), 0);
}

using ChipBenchFaults = BenchFixture;

TEST_F(ChipBenchFaults, EveryPlannedFaultWaitsForThePlug)
{
    for (const auto& [name, call] : everyFunction()) {
        SCOPED_TRACE(name);
        // Planned while plugged in, so the fault is in place before the cable is pulled. The
        // unplugged call must neither answer it nor use it up, which is why the count is still 1
        // afterwards.
        bench.planFault(name, -77, 1);
        bench.setPlugged(false);
        EXPECT_NE(call(library), -77) << "no chip to answer the planned code";
        EXPECT_EQ(bench.look().faults, (std::vector<FaultPlan::Fault>{{name, -77, 1}}));
        bench.setPlugged(true);
        EXPECT_EQ(call(library), -77);
        // The one planned answer has been given, so the plan is gone. Each round ends plugged in
        // and without faults, as the next one expects.
        EXPECT_TRUE(bench.look().faults.empty());
    }
}

TEST_F(ChipBenchFaults, APlannedCodeIsAnsweredSoManyTimesInPlaceOfTheChip)
{
    bench.planFault("SetDacValue", -4, 2);
    EXPECT_EQ(library.SetDacValue(1, 5), -4);
    // GetDacValue has no plan of its own, so it reads the chip. The 5 never got there.
    EXPECT_EQ(library.GetDacValue(), 0) << "a planned fault does not reach the chip";
    EXPECT_EQ(library.SetDacValue(1, 6), -4);
    // The third call finds the two planned answers used up and reaches the chip.
    EXPECT_EQ(library.SetDacValue(1, 7), 0);
    EXPECT_EQ(library.GetDacValue(), 7);
    EXPECT_TRUE(bench.look().faults.empty());
}

TEST_F(ChipBenchFaults, PlansReplaceClearAndWaitWhileUnplugged)
{
    bench.planFault("GetUsbVid", 5, 3);
    bench.planFault("GetUsbVid", -7, 1); // replaces the first
    bench.planFault("GetUsbPid", -1, 1);
    // A new plan for the same function takes the old one's place in the list instead of adding an
    // entry, so GetUsbVid still stands first and its code and count are the new ones.
    EXPECT_EQ(bench.look().faults, (std::vector<FaultPlan::Fault>{{"GetUsbVid", -7, 1}, {"GetUsbPid", -1, 1}}));

    bench.setPlugged(false);
    EXPECT_EQ(library.GetUsbVid(), simulated::kNoDevice);
    bench.setPlugged(true);
    EXPECT_EQ(library.GetUsbVid(), -7) << "the call without a chip left the plan as it was";
    EXPECT_EQ(library.GetUsbVid(), 0x04D8);

    // Planning zero answers removes the plan, so the next call gets the chip's own answer.
    bench.planFault("GetUsbPid", -1, 0);
    EXPECT_EQ(library.GetUsbPid(), 0x00DD);
    bench.planFault("GetUsbPid", -1, 1);
    bench.clearFaults();
    EXPECT_EQ(library.GetUsbPid(), 0x00DD);
}

TEST_F(ChipBenchFaults, TheLastCallAndTheObserverFollowEveryCallAndChange)
{
    int told = 0;
    bench.setObserver([&] { ++told; });
    library.GetUsbVid();
    bench.planFault("GetUsbPid", -9, 1);
    library.GetUsbPid();
    bench.setEepromByte(0, 1);
    // Two library calls and two changes at the bench make four. The call answered by a planned
    // fault counts like the other, and the last call shows the planned -9 as its result.
    EXPECT_EQ(told, 4);
    const BenchLook look = bench.look();
    EXPECT_EQ(look.calls, 2u);
    EXPECT_EQ(look.lastCall, (LibraryCall{"GetUsbPid", -9}));
}

using ChipBenchBus = BenchFixture;

TEST(ChipBenchBusWait, TheBenchCanBeLookedAtAndUsedWhileATransferIsOnTheBus)
{
    // While the transfer waits out its bus time, another thread (the panel's) looks and acts.
    std::optional<BenchLook> seen;
    bool doneDuringTheWait = false;
    // Kept outside the wait function so that it can be joined after the call has returned. Joining
    // during the wait would hang if the bench stayed locked, where this test should fail with a
    // message.
    std::thread panel;
    ChipBench* benchInWait = nullptr;
    ChipBench bench{[] { return device::Elapsed{100}; },
                    [&](microseconds) {
                        std::promise<void> done;
                        panel = std::thread([&] {
                            seen = benchInWait->look();
                            benchInWait->setEepromByte(0x80, 0x42);
                            done.set_value();
                        });
                        // Waits up to five seconds for the other thread to look and edit. A bench
                        // locked through the bus time would let this run out, and the flag would
                        // stay false.
                        doneDuringTheWait =
                            done.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
                    }};
    benchInWait = &bench;
    bench.setRealBusTime(true);
    std::array<uint8_t, 8> bytes{};
    EXPECT_EQ(bench.library().ReadI2cData(kEeprom, bytes.data(), 8, kSpeed), 0);
    panel.join();

    EXPECT_TRUE(doneDuringTheWait) << "the bench stayed locked through the bus time";
    ASSERT_TRUE(seen);
    // The transfer is already visible while it is waited out. Its last number counts bytes on the
    // bus: the address byte and 8 data bytes make 9.
    EXPECT_EQ(seen->lastTransfer, (i2c::Transfer{kEeprom, true, 8, kSpeed, true, 9})) << "on the bus now";
    EXPECT_EQ(seen->calls, 0u) << "the call has not returned yet";
    const BenchLook after = bench.look();
    EXPECT_EQ(after.calls, 1u);
    EXPECT_EQ(after.lastCall, (LibraryCall{"ReadI2cData", 0}));
    EXPECT_EQ(after.eeprom[0x80], 0x42);
}

TEST(ChipBenchThreads, CallsOnOneThreadAndTheBenchOnAnotherLoseNothing)
{
    // The program's calls on one thread, a person at the bench on another; under
    // ThreadSanitizer any access outside the bench's lock shows as a race.
    ChipBench bench;
    BridgeLibrary& library = bench.library();
    bench.setRealBusTime(true);
    // The observer runs on whichever thread made the call or the change, so the counter has to be
    // atomic.
    std::atomic<int> told{0};
    bench.setObserver([&] { ++told; });
    constexpr int kCalls = 400;
    std::thread program([&] {
        std::array<uint8_t, 2> bytes{0x10, 0x5A};
        std::array<uint16_t, 3> adc{};
        // A hundred rounds of four calls make the 400. Results are not checked, because the other
        // thread keeps unplugging the chip and planning faults.
        for (int k = 0; k < kCalls / 4; ++k) {
            library.WriteI2cData(kEeprom, bytes.data(), 2, 400000);
            library.GetAdcData(adc.data());
            library.ClearInterruptPinState();
            // GP1 alternates between interrupt pin and analog input, so the settings that the
            // bench's edges and voltages depend on change under them.
            library.SetGpPinConfiguration(1, Bytes4{0, uint8_t(k % 2 ? 4 : 2), 2, 3}.data(), Bytes4{1, 1, 1, 1}.data(),
                                          Bytes4{0, 0, 0, 0}.data());
        }
    });
    int changes = 0; // each one the observer is told of
    for (int k = 0; k < 200; ++k) {
        const BenchLook look = bench.look();
        bench.drivePin(k % 4, static_cast<device::Drive>(k % 3));
        bench.makeInterruptEdge(k % 2 == 0);
        bench.setAdcInput(k % 3, {k % 2 == 0, 1000 + k});
        bench.setEepromByte(static_cast<uint8_t>(k), look.eepromPointer);
        bench.planFault("GetAdcData", -1, k % 2);
        bench.setUnresponsiveAddress(k % 5 == 0 ? std::optional<int32_t>(kCounter) : std::nullopt);
        bench.setRealBusTime(k % 2 == 0);
        bench.restoreFactorySettings();
        // The eight controls above are told to the observer each time, even when they set what is
        // already there. A control added to the loop has to be added to this number.
        changes += 8;
        const bool plug = k % 7 != 0;
        // Plugging is told only when it changes something. The look from the start of the round is
        // still right here, as no other thread touches the cable.
        if (plug != look.plugged)
            ++changes;
        bench.setPlugged(plug);
    }
    program.join();
    // Read after the join, when no more calls can come. Calls made while unplugged and calls
    // answered by a planned fault are counted as well.
    EXPECT_EQ(bench.look().calls, uint64_t{kCalls});
    EXPECT_EQ(told, kCalls + changes);
}

TEST_F(ChipBenchBus, ADeafAddressAcknowledgesNothing)
{
    std::array<uint8_t, 4> bytes{};
    bench.setUnresponsiveAddress(kEeprom);
    EXPECT_EQ(library.ReadI2cData(kEeprom, bytes.data(), 4, kSpeed), simulated::kNoAcknowledge);
    // A write of no bytes still puts the address on the bus. The transfer therefore shows one byte
    // sent and no acknowledgement.
    EXPECT_EQ(library.WriteI2cData(kEeprom, bytes.data(), 0, kSpeed), simulated::kNoAcknowledge);
    EXPECT_EQ(bench.look().lastTransfer, (i2c::Transfer{kEeprom, false, 0, kSpeed, false, 1}));
    EXPECT_EQ(library.ReadI2cData(kCounter, bytes.data(), 1, kSpeed), 0) << "other addresses answer";

    bench.setUnresponsiveAddress(std::nullopt);
    EXPECT_EQ(library.ReadI2cData(kEeprom, bytes.data(), 4, kSpeed), 0);
    // Once the address answers again, the address byte and 4 data bytes make the 5 counted.
    EXPECT_EQ(bench.look().lastTransfer, (i2c::Transfer{kEeprom, true, 4, kSpeed, true, 5}));
}

struct BusTimeCase
{
    const char* name;
    bool read;
    uint8_t address;
    int32_t count;
    int32_t speed;
    std::vector<microseconds> waits; // 9 bit times for every byte on the bus, the address byte included
};

class ChipBenchBusTime : public BenchFixture, public testing::WithParamInterface<BusTimeCase>
{
};

TEST_P(ChipBenchBusTime, NineBitTimesAByteOnTheBus)
{
    const BusTimeCase& c = GetParam();
    bench.setRealBusTime(true);
    // Large enough for the longest transfer in the table. The results are not checked, since some
    // of the cases are meant to be refused or not acknowledged.
    std::vector<uint8_t> bytes(1024, 0);
    if (c.read)
        library.ReadI2cData(c.address, bytes.data(), c.count, c.speed);
    else
        library.WriteI2cData(c.address, bytes.data(), c.count, c.speed);
    EXPECT_EQ(waits, c.waits);
}

// A bit at 100000 Hz lasts 10 µs, so 3 data bytes and the address give 4 x 9 x 10 = 360 µs. 1025
// bytes at 50000 Hz give 184500 µs. An absent target costs the address byte alone, 90 µs. The
// counter refuses its first data byte, so two bytes at 2.5 µs a bit give 45 µs. A refused speed
// never reaches the bus and waits not at all.
INSTANTIATE_TEST_SUITE_P(Transfers, ChipBenchBusTime,
                         testing::Values(BusTimeCase{"write3", false, kEeprom, 3, 100000, {microseconds{360}}},
                                         BusTimeCase{"read1024", true, kEeprom, 1024, 50000, {microseconds{184500}}},
                                         BusTimeCase{"absentTarget", true, 0x20, 16, 100000, {microseconds{90}}},
                                         BusTimeCase{
                                             "dataNotAcknowledged", false, kCounter, 8, 400000, {microseconds{45}}},
                                         BusTimeCase{"refusedSpeed", true, kEeprom, 16, 1000, {}}),
                         [](const testing::TestParamInfo<BusTimeCase>& info) { return std::string(info.param.name); });

TEST_F(ChipBenchBus, WithoutRealBusTimeNothingWaitsAndEepromEditsAreRead)
{
    // Switched on and off again, so the test shows that switching off works and not just that the
    // bench starts without waiting.
    bench.setRealBusTime(true);
    bench.setRealBusTime(false);
    bench.setEepromByte(0x20, 0x5A);
    const std::array<uint8_t, 1> pointer{0x20};
    std::array<uint8_t, 2> bytes{};
    // Writing one byte only sets the EEPROM's address pointer. The read then starts at 0x20 and
    // gives the edited 0x5A and the untouched 0xFF after it, which leaves the pointer at 0x22.
    ASSERT_EQ(library.WriteI2cData(kEeprom, pointer.data(), 1, kSpeed), 0);
    ASSERT_EQ(library.ReadI2cData(kEeprom, bytes.data(), 2, kSpeed), 0);
    EXPECT_EQ(bytes, (std::array<uint8_t, 2>{0x5A, 0xFF}));
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(bench.look().eepromPointer, 0x22);
}

struct AdcCase
{
    int32_t reference; // code
    int32_t millivolts;
    uint16_t reading;
};

class ChipBenchAdc : public BenchFixture, public testing::WithParamInterface<AdcCase>
{
};

TEST_P(ChipBenchAdc, AFixedVoltageReadsAsAFractionOfTheReference)
{
    const AdcCase& c = GetParam();
    designateAdcPins();
    ASSERT_EQ(library.SetAdcVoltageReference(simulated::kCurrentSettings, c.reference), 0);
    // Input 1 belongs to GP2, as the inputs count from GP1. The reading must be the same through
    // the library and in a look.
    bench.setAdcInput(1, {true, c.millivolts});
    EXPECT_EQ(readAdc()[1], c.reading);
    EXPECT_EQ(bench.look().adcReadings[1], c.reading);
}

// The reading is the voltage times 1024 over the reference, rounded down. 1000 mV gives 310 of
// 3300 mV, 1000 of 1024 mV, 500 of 2048 mV and 250 of 4096 mV. It stops at 1023. A voltage is
// first held between 0 and 3300 mV, so 9999 reads as 3300 x 1024 / 4096 = 825, and -5 reads as 0.
INSTANTIATE_TEST_SUITE_P(References, ChipBenchAdc,
                         testing::Values(AdcCase{0, 1000, 310}, AdcCase{1, 1000, 1000}, AdcCase{2, 1000, 500},
                                         AdcCase{3, 1000, 250}, AdcCase{1, 3300, 1023}, AdcCase{3, 9999, 825},
                                         AdcCase{0, -5, 0}));

TEST_F(ChipBenchAdc, OtherChannelsKeepTheirWaveAndAPinServingAnotherFunctionReadsZero)
{
    designateAdcPins();
    // The clock stands still, so the waves have the same value at each reading and can be compared
    // exactly.
    const std::array<uint16_t, 3> before = readAdc();
    bench.setAdcInput(0, {true, 3300});
    const std::array<uint16_t, 3> after = readAdc();
    EXPECT_EQ(after[0], 1023);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    // With the first member false the input follows its wave again, and the 3300 beside it has no
    // effect.
    bench.setAdcInput(0, {false, 3300});
    EXPECT_EQ(readAdc(), before);
    // GP1 is a GPIO now, so its ADC channel reads 0 although the bench holds 3300 mV on it.
    ASSERT_EQ(library.SetGpPinConfiguration(1, Bytes4{0, 0, 2, 2}.data(), Bytes4{1, 1, 1, 1}.data(),
                                            Bytes4{0, 0, 0, 0}.data()),
              0);
    bench.setAdcInput(0, {true, 3300});
    EXPECT_EQ(readAdc()[0], 0);
}

using ChipBenchPins = BenchFixture;

TEST_F(ChipBenchPins, AGpioInputReadsTheLevelItIsHeldAt)
{
    // The clock stands at 100 ms, where every square wave is high.
    EXPECT_EQ(library.ReadGpioPinValue(2), 1);
    bench.drivePin(2, device::Drive::Low);
    EXPECT_EQ(library.ReadGpioPinValue(2), 0);
    EXPECT_EQ(bench.look().pinsNow[2], (PinNow{PinRole::Input, 0, 0}));
    // `Signal` lets go of the pin, which returns to its own wave, high at this moment.
    bench.drivePin(2, device::Drive::Signal);
    EXPECT_EQ(library.ReadGpioPinValue(2), 1);
}

struct EdgeCase
{
    int32_t mode;
    bool rising;
    bool pending;
};

class ChipBenchEdges : public BenchFixture, public testing::WithParamInterface<EdgeCase>
{
};

TEST_P(ChipBenchEdges, AnEdgeMadeOnTheBenchSetsTheInterruptItsModeDetects)
{
    const EdgeCase& c = GetParam();
    makeInterruptPin(c.mode);
    bench.makeInterruptEdge(c.rising);
    EXPECT_EQ(bench.look().interruptPending, c.pending);
    // Clearing also answers whether an interrupt was pending, so it has to come after the look;
    // the other way round the look would find nothing.
    EXPECT_EQ(library.ClearInterruptPinState(), c.pending ? 1 : 0);
    EXPECT_EQ(library.ReadGpioPinValue(1), simulated::kWrongPinFunction) << "GP1 is no GPIO now";
    EXPECT_EQ(bench.look().pinsNow[1].level, c.rising ? 1 : 0) << "held at the level after the edge";
}

INSTANTIATE_TEST_SUITE_P(Modes, ChipBenchEdges,
                         testing::Values(EdgeCase{0, true, false}, EdgeCase{1, true, true}, EdgeCase{1, false, false},
                                         EdgeCase{2, false, true}, EdgeCase{2, true, false}, EdgeCase{3, true, true},
                                         EdgeCase{3, false, true}));

// GP1's function and the interrupt pin mode.
struct InterruptConfiguration
{
    uint8_t gp1Designation;
    int32_t mode;
};

struct ReconfigurationCase
{
    const char* name;
    InterruptConfiguration before, after;
    bool pending; // after the edges of GP1's wave in the first 3.1 s, falling at 1.5 s, rising at 3 s
};

class ChipBenchInterrupt : public testing::TestWithParam<ReconfigurationCase>
{
protected:
    // The bench's clock reads this member, so a test makes time pass by adding to it. It is
    // declared before the bench that uses it.
    device::Elapsed now{0};
    ChipBench bench{[this] { return now; }, {}};
    BridgeLibrary& library = bench.library();

    void configure(const InterruptConfiguration& c)
    {
        ASSERT_EQ(library.SetGpPinConfiguration(1, Bytes4{0, c.gp1Designation, 0, 0}.data(), Bytes4{1, 1, 1, 1}.data(),
                                                Bytes4{0, 0, 0, 0}.data()),
                  0);
        ASSERT_EQ(library.SetInterruptPinMode(1, c.mode), 0);
    }
};

TEST_P(ChipBenchInterrupt, AnEdgeCountsUnderTheConfigurationWhenItCameWhetherOrNotTheBenchLooked)
{
    const ReconfigurationCase& c = GetParam();
    // The second pass goes on with the same bench and clock, from 3.1 s to 6.2 s. The wave
    // repeats, so it falls at 4.5 s and rises at 6 s, and both passes see one edge of each kind.
    for (const bool looked : {false, true}) {
        SCOPED_TRACE(looked ? "looked at before the change" : "not looked at");
        ASSERT_GE(library.ClearInterruptPinState(), 0); // from nothing pending
        configure(c.before);
        now += device::Elapsed{3100};
        if (looked) {
            const BenchLook look = bench.look();
            EXPECT_EQ(bench.look().interruptPending, look.interruptPending) << "looking changes nothing";
        }
        // No time passes between this change and the checks. What is pending must come from the
        // edges before it, judged by the earlier configuration even if nothing had asked for them
        // until now.
        configure(c.after);
        EXPECT_EQ(bench.look().interruptPending, c.pending);
        EXPECT_EQ(library.ClearInterruptPinState(), c.pending ? 1 : 0);
    }
}

// The three differ from one another in a single respect where it matters: one turns the mode off
// and keeps the pin's function, another makes the pin a GPIO and keeps the rising mode. Each case
// then shows which of the two settings counts.
constexpr InterruptConfiguration kRisingOnGp1{mcp2221::kInterruptDesignation, device::kRisingEdge};
constexpr InterruptConfiguration kOffOnGp1{mcp2221::kInterruptDesignation, 0};
constexpr InterruptConfiguration kGp1Gpio{mcp2221::kGpioDesignation, device::kRisingEdge};

// An interrupt found before the change stays pending after it, whether the pin becomes a GPIO or
// the mode is turned off. An edge that came before detection was on is not made up for later.
INSTANTIATE_TEST_SUITE_P(Changes, ChipBenchInterrupt,
                         testing::Values(ReconfigurationCase{"interruptPinThenGpio", kRisingOnGp1, kGp1Gpio, true},
                                         ReconfigurationCase{"gpioThenInterruptPin", kGp1Gpio, kRisingOnGp1, false},
                                         ReconfigurationCase{"risingThenOff", kRisingOnGp1, kOffOnGp1, true},
                                         ReconfigurationCase{"offThenRising", kOffOnGp1, kRisingOnGp1, false},
                                         ReconfigurationCase{"risingThroughout", kRisingOnGp1, kRisingOnGp1, true}),
                         [](const testing::TestParamInfo<ReconfigurationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ChipBenchPins, DrivingTheInterruptPinMakesAnEdgeOnlyWhenItsLevelChanges)
{
    makeInterruptPin(device::kRisingEdge);
    bench.drivePin(1, device::Drive::High); // the wave is high at 100 ms: no change
    EXPECT_EQ(library.ClearInterruptPinState(), 0);
    // Pulling the pin low is an edge, but a falling one, which this mode does not detect. It is
    // needed so that the next step has a low level to rise from.
    bench.drivePin(1, device::Drive::Low);
    EXPECT_EQ(library.ClearInterruptPinState(), 0);
    bench.drivePin(1, device::Drive::High);
    EXPECT_EQ(library.ClearInterruptPinState(), 1);
}

TEST_F(ChipBenchPins, ALookShowsWhatEachPinDoes)
{
    // GP0 GPIO output high, GP1 clock output, GP2 ADC2 at 1.2 V, GP3 DAC2.
    ASSERT_EQ(library.SetGpPinConfiguration(1, Bytes4{0, 1, 2, 3}.data(), Bytes4{0, 1, 1, 1}.data(),
                                            Bytes4{1, 0, 0, 0}.data()),
              0);
    ASSERT_EQ(library.SetDacValue(simulated::kCurrentSettings, 16), 0);
    ASSERT_EQ(library.SetClockPinConfiguration(simulated::kCurrentSettings, 3, 1), 0);
    bench.setAdcInput(1, {true, 1200});
    const BenchLook look = bench.look();
    // The members are role, level and millivolts. The DAC at 16 of 32 steps of 3300 mV gives 1650,
    // and ADC input 1 shows its 1200 mV on GP2.
    EXPECT_EQ(look.pinsNow,
              (std::array<PinNow, 4>{PinNow{PinRole::Output, 1, 0}, PinNow{PinRole::ClockOutput, 0, 0},
                                     PinNow{PinRole::AnalogInput, 0, 1200}, PinNow{PinRole::AnalogOutput, 0, 1650}}));
    EXPECT_EQ(clockHertz(look.pins), 6'000'000);
    EXPECT_EQ(clockDutyPercent(look.pins), 25);
    // Only the current settings were changed, so the power-up settings still hold their own clock.
    EXPECT_EQ(clockHertz(look.pinsPowerUp), 12'000'000);
}

TEST_F(ChipBenchPins, AStatusOutputIsAnOutputAtItsIdleLevelWhateverItsCode)
{
    // GP0 LED_URX (code 2, which on GP1 to GP3 is an ADC), GP1 LED_UTX, GP2 USBCFG, GP3 LED_I2C.
    ASSERT_EQ(library.SetGpPinConfiguration(1, Bytes4{2, 3, 1, 1}.data(), Bytes4{1, 1, 1, 1}.data(),
                                            Bytes4{0, 0, 0, 0}.data()),
              0);
    // Idle levels are given to the pins at both ends only. GP0 and GP3 must therefore show 1, and
    // GP1 and GP2 stay at 0. The directions all say input, but they count for GPIO pins alone.
    ASSERT_EQ(library.SetInitialPinValueLedUartRx(1), 0);
    ASSERT_EQ(library.SetInitialPinValueLedI2c(1), 0);
    EXPECT_EQ(bench.look().pinsNow,
              (std::array<PinNow, 4>{PinNow{PinRole::Output, 1, 0}, PinNow{PinRole::Output, 0, 0},
                                     PinNow{PinRole::Output, 0, 0}, PinNow{PinRole::Output, 1, 0}}));
}

struct DacCase
{
    int32_t reference;
    int32_t value;
    int32_t millivolts;
};

class ChipBenchDac : public BenchFixture, public testing::WithParamInterface<DacCase>
{
};

TEST_P(ChipBenchDac, TheOutputIsTheReferenceIn32StepsUpToVdd)
{
    const DacCase& c = GetParam();
    ASSERT_EQ(library.SetDacVoltageReference(simulated::kCurrentSettings, c.reference), 0);
    ASSERT_EQ(library.SetDacValue(simulated::kCurrentSettings, c.value), 0);
    EXPECT_EQ(bench.look().dacMillivolts, c.millivolts);
}

// The output is the value times the reference over 32: 31 steps of 1024 mV give 992, 16 of 2048 mV
// and 8 of 4096 mV both give 1024. 31 steps of 4096 mV would be 3968, so the supply limits it to
// 3300.
INSTANTIATE_TEST_SUITE_P(References, ChipBenchDac,
                         testing::Values(DacCase{0, 0, 0}, DacCase{0, 16, 1650}, DacCase{1, 31, 992},
                                         DacCase{2, 16, 1024}, DacCase{3, 8, 1024}, DacCase{3, 31, 3300}));

TEST(ChipBenchFactory, FactorySettingsRestoreThePowerUpSettingsAndTheUsbIdentityOnly)
{
    ChipBench bench;
    BridgeLibrary& library = bench.library();
    // Taken before any change, so the test compares with what a new bench has and need not repeat
    // the factory values.
    const BenchLook fresh = bench.look();
    ASSERT_EQ(library.SetUsbVidPid(0x1234, 0x5678), 0);
    ASSERT_EQ(library.SetUsbPowerSource(1), 0);
    ASSERT_EQ(library.SetUsbCurrentRequirement(250), 0);
    ASSERT_EQ(library.SetUsbRemoteWakeupEnable(1), 0);
    ASSERT_EQ(library.SetSerialNumberEnumerationEnable(1), 0);
    // Both sets are changed, 0 for power-up and 1 for current, because the restore must put back
    // the first and leave the second alone.
    for (const uint8_t which : {0, 1}) {
        ASSERT_EQ(library.SetGpPinConfiguration(which, Bytes4{1, 2, 3, 2}.data(), Bytes4{0, 0, 0, 0}.data(),
                                                Bytes4{1, 1, 1, 1}.data()),
                  0);
        ASSERT_EQ(library.SetInterruptPinMode(which, 3), 0);
        ASSERT_EQ(library.SetDacValue(which, 9), 0);
    }
    ASSERT_EQ(library.SetInitialPinValueSspnd(1), 0);

    bench.restoreFactorySettings();
    const BenchLook look = bench.look();
    EXPECT_EQ(look.usb, fresh.usb);
    EXPECT_EQ(look.pinsPowerUp, fresh.pinsPowerUp);
    EXPECT_EQ(look.analogPowerUp, fresh.analogPowerUp);
    EXPECT_EQ(look.initialPinValues, fresh.initialPinValues);
    EXPECT_NE(look.pins, fresh.pins) << "the settings in effect stay until a reset";
    // The 9 written to the current settings is still in effect after the restore.
    EXPECT_EQ(look.analog.dacValue, 9);
    EXPECT_EQ(look.manufacturer, "Microchip Technology Inc.");
    EXPECT_EQ(look.factorySerialNumber, "FS-2221-00012345");
    EXPECT_EQ(look.firmwareVersion, "1.2");
}

} // namespace
