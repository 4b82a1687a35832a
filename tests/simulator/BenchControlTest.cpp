// What the bench tells its control listener: each use of a control that changed something, as
// made (an ADC voltage as held), whether a call's transfer was on the bus meanwhile; and use()
// making each such use again.

#include "simulator/ChipBench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

struct Heard
{
    BenchControl control;
    bool whileACallIsOnTheBus = false;

    // Lets whole vectors of what was heard be compared, with order, values and the bus flag
    // checked at once.
    friend bool operator==(const Heard&, const Heard&) = default;
};

struct ListenedBench
{
    // The clock stands still and waiting returns at once, so nothing is told that the test did not
    // do itself.
    ChipBench bench{[] { return device::Elapsed{100}; }, [](std::chrono::microseconds) {}};
    std::vector<Heard> heard;

    ListenedBench()
    {
        // The listener keeps a pointer to this object, so a ListenedBench has to stay where it was
        // built; a copy's listener would write to the first one's list.
        bench.setControlListener([this](const BenchControl& used, bool onTheBus) {
            heard.push_back({used, onTheBus});
        });
    }
};

// A use of every control, each with something to tell apart.
std::vector<BenchControl> everyControl()
{
    // The order is that of the direct calls in the first test, and both must be changed together.
    // Plug{false} comes first because the bench starts plugged in, and plugging it in again would
    // not be told.
    return {
        control::Plug{false},
        control::Plug{true},
        control::AdcInput{2, {true, 1200}},
        control::AdcInput{0, {false, 0}},
        control::DrivePin{3, device::Drive::Low},
        control::DrivePin{1, device::Drive::Signal},
        control::InterruptEdge{false},
        control::EepromByte{0x10, 0x48},
        control::PlanFault{"GetUsbVid", -5, 2},
        control::ClearFaults{},
        control::UnresponsiveAddress{0x50},
        control::UnresponsiveAddress{std::nullopt},
        control::RealBusTime{true},
        control::FactorySettings{},
    };
}

} // namespace

TEST(BenchControlTest, EachUseOfAControlIsToldAsMadeAndUseMakesItAgain)
{
    ListenedBench direct;
    ChipBench& bench = direct.bench;
    bench.setPlugged(false);
    bench.setPlugged(true);
    bench.setAdcInput(2, {true, 1200});
    bench.setAdcInput(0, {false, 0});
    bench.drivePin(3, device::Drive::Low);
    bench.drivePin(1, device::Drive::Signal);
    bench.makeInterruptEdge(false);
    bench.setEepromByte(0x10, 0x48);
    bench.planFault("GetUsbVid", -5, 2);
    bench.clearFaults();
    bench.setUnresponsiveAddress(0x50);
    bench.setUnresponsiveAddress(std::nullopt);
    bench.setRealBusTime(true);
    bench.restoreFactorySettings();

    std::vector<Heard> expected;
    for (const BenchControl& control : everyControl())
        expected.push_back({control, false});
    EXPECT_EQ(direct.heard, expected);

    ListenedBench replayed;
    // `use` must reach the same controls as the direct calls, so the second bench tells its
    // listener the same list. The looks are then compared to show that the state changed too, not
    // only the telling.
    for (const BenchControl& control : everyControl())
        replayed.bench.use(control);
    EXPECT_EQ(replayed.heard, expected);
    const BenchLook a = direct.bench.look(), b = replayed.bench.look();
    EXPECT_EQ(a.adcInputs, b.adcInputs);
    EXPECT_EQ(a.drives, b.drives);
    EXPECT_EQ(a.eeprom, b.eeprom);
    EXPECT_EQ(a.unresponsiveAddress, b.unresponsiveAddress);
    EXPECT_EQ(a.realBusTime, b.realBusTime);
    EXPECT_EQ(a.plugged, b.plugged);
}

TEST(BenchControlTest, WhatChangesNothingIsNotToldAndWhatIsHeldIsToldAsHeld)
{
    ListenedBench listened;
    listened.bench.setPlugged(true); // it is in
    // 5000 mV is above the supply, so the listener hears the voltage as limited to Vdd. The fault
    // count of -3 is likewise told as 0. Three uses are made but only two are heard.
    listened.bench.setAdcInput(1, {true, 5000});
    listened.bench.planFault("GetUsbPid", -7, -3);
    const std::vector<Heard> expected{
        {control::AdcInput{1, {true, device::kVddMillivolts}}, false},
        {control::PlanFault{"GetUsbPid", -7, 0}, false},
    };
    EXPECT_EQ(listened.heard, expected);
}

TEST(BenchControlTest, AUseWhileATransferWaitsOutItsBusTimeIsToldSo)
{
    // The panel's thread acts while the library's call waits out its transfer's bus time.
    std::vector<Heard> heard;
    // The wait function needs the bench, which does not exist yet when the function is passed to
    // its constructor, so it goes through a pointer set right afterwards.
    ChipBench* inWait = nullptr;
    ChipBench bench{[] { return device::Elapsed{100}; },
                    [&](std::chrono::microseconds) {
                        std::thread panel([&] { inWait->setEepromByte(1, 2); });
                        // Joining inside the wait makes sure that the edit falls within the
                        // transfer. It also means that the bench must not hold its lock while
                        // waiting, or the two threads would block each other for good.
                        panel.join();
                    }};
    inWait = &bench;
    bench.setControlListener([&](const BenchControl& used, bool onTheBus) { heard.push_back({used, onTheBus}); });
    bench.setRealBusTime(true);
    std::array<uint8_t, 4> bytes{};
    ASSERT_EQ(bench.library().ReadI2cData(0x50, bytes.data(), 4, 100000), 0);
    // The call has returned, so the same control is now told as used off the bus.
    bench.setEepromByte(3, 4);
    const std::vector<Heard> expected{
        {control::RealBusTime{true}, false},
        {control::EepromByte{1, 2}, true},
        {control::EepromByte{3, 4}, false},
    };
    EXPECT_EQ(heard, expected);
}
