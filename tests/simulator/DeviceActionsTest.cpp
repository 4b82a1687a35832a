// The simulated chip's device actions: a scenario across the pages through the wrapper, the GPIO
// and ADC rules on the chip, and the signals and interrupt state of DeviceState.h at fixed times.

#include "simulator/SimulatedChip.h"
#include "support/SimulatorTestSupport.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using device::Elapsed;

std::array<uint16_t, 3> readAdc(SimulatedChip& chip)
{
    std::array<uint16_t, 3> values{9999, 9999, 9999};
    EXPECT_EQ(chip.GetAdcData(values.data()), 0);
    return values;
}

// Through the wrapper, as the pages call it.
TEST(SimulatedDeviceScenario, GpioOutputThenResetThenAdcReading)
{
    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    std::string r1, r2;

    // GPIO Config. page: GP1 becomes a GPIO output in the current settings.
    wrapper.Set_GP_Pin_Config("1", Texts4{"0", "0", "0", "0"}, Texts4{"1", "0", "1", "1"}, Texts4{"0", "0", "0", "0"},
                              r1, r2);
    ASSERT_EQ(r2, "OK");
    // USB page: a flash-only setting, which a reset must leave alone.
    wrapper.Set_Current_Requirement("250", r1, r2);

    // Device Oper. page: write 1, read 1.
    wrapper.Write_GPIO_PinValue("1", "1", r1, r2);
    EXPECT_EQ(r1, "0");
    EXPECT_EQ(r2, "OK");
    wrapper.Read_GPIO_PinValue("1", r1, r2);
    EXPECT_EQ(r1, "1");
    EXPECT_EQ(r2, "OK");

    wrapper.Reset_Device(r1, r2);
    EXPECT_EQ(r1, "0");
    EXPECT_EQ(r2, "OK");
    // GP1 is a GPIO input again, as the power-up settings say: writing it is refused.
    wrapper.Write_GPIO_PinValue("1", "1", r1, r2);
    EXPECT_EQ(r1, std::to_string(simulated::kWrongPinFunction));
    EXPECT_EQ(r2, "FAIL");
    wrapper.Get_Current_Requirement(r1, r2);
    EXPECT_EQ(r1, "250");

    // GP2 becomes ADC2 with the 1.024 V reference: channel 2 reads a value in range, the
    // others read 0.
    wrapper.Set_GP_Pin_Config("1", Texts4{"0", "0", "2", "0"}, Texts4{"1", "1", "1", "1"}, Texts4{"0", "0", "0", "0"},
                              r1, r2);
    ASSERT_EQ(r2, "OK");
    wrapper.Set_ADC_Ref("1", "1", r1, r2);
    ASSERT_EQ(r2, "OK");
    std::array<std::string, 3> adc;
    wrapper.Get_ADC_Data(adc, r1, r2);
    EXPECT_EQ(r2, "OK");
    EXPECT_EQ(adc[0], "0");
    EXPECT_EQ(adc[2], "0");
    const int reading = std::stoi(adc[1]);
    EXPECT_GE(reading, 0);
    EXPECT_LE(reading, 1023);
}

TEST(SimulatedDevice, ResetRestoresThePowerUpPinAndAnalogSettings)
{
    SimulatedChip chip;
    // Power-up: GP3 is ADC3, 2.048 V reference. Current: everything else.
    ASSERT_EQ(setConfiguration(chip, 0, {0, 0, 0, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}), 0);
    ASSERT_EQ(chip.SetAdcVoltageReference(0, mcp2221::kReference2048mV), 0);
    ASSERT_EQ(setConfiguration(chip, 1, {0, 4, 0, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}), 0);
    ASSERT_EQ(chip.SetInterruptPinMode(1, 3), 0);
    ASSERT_EQ(chip.SetAdcVoltageReference(1, mcp2221::kReference4096mV), 0);

    EXPECT_EQ(chip.ResetDevice(), 0);

    const Configuration current = configuration(chip, 1);
    ASSERT_EQ(current.result, 0);
    EXPECT_EQ(current.designations, (Bytes4{0, 0, 0, 2}));
    EXPECT_EQ(current.directions, (Bytes4{1, 1, 1, 1}));
    EXPECT_EQ(current.latches, (Bytes4{0, 0, 0, 0}));
    EXPECT_EQ(chip.GetInterruptPinMode(1), 0);
    EXPECT_EQ(chip.GetAdcVoltageReference(), mcp2221::kReference2048mV);
    // The restored designation is in effect: GP3 is no GPIO now.
    EXPECT_EQ(chip.ReadGpioPinValue(3), simulated::kWrongPinFunction);
    // The power-up settings themselves are untouched.
    const Configuration powerUp = configuration(chip, 0);
    ASSERT_EQ(powerUp.result, 0);
    EXPECT_EQ(powerUp.designations, (Bytes4{0, 0, 0, 2}));
}

TEST(SimulatedDevice, GpioPinsAnswerByTheirFunctionAndDirection)
{
    SimulatedChip chip;
    // GP0 output high, GP1 clock output, GP2 input, GP3 output low.
    ASSERT_EQ(setConfiguration(chip, 1, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}), 0);

    struct Case
    {
        int32_t pin, value, writeResult, readAfter;
    };
    const std::vector<Case> cases{
        {0, 0, 0, 0}, // the latch is what an output reads
        {0, 1, 0, 1},
        {3, 1, 0, 1},
        {1, 1, simulated::kWrongPinFunction, simulated::kWrongPinFunction}, // not a GPIO
        {-1, 0, simulated::kInvalidArgument, simulated::kInvalidArgument},
        {4, 0, simulated::kInvalidArgument, simulated::kInvalidArgument},
        {3, 2, simulated::kInvalidArgument, 1}, // only 0 and 1; the latch stays
        {3, -1, simulated::kInvalidArgument, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pin " + std::to_string(c.pin) + " value " + std::to_string(c.value));
        EXPECT_EQ(chip.WriteGpioPinValue(c.pin, c.value), c.writeResult);
        EXPECT_EQ(chip.ReadGpioPinValue(c.pin), c.readAfter);
    }

    // An input reads the level from outside and refuses a write without touching its latch.
    const int32_t level = chip.ReadGpioPinValue(2);
    EXPECT_TRUE(level == 0 || level == 1) << level;
    EXPECT_EQ(chip.WriteGpioPinValue(2, 1), simulated::kWrongPinFunction);
    const Configuration current = configuration(chip, 1);
    ASSERT_EQ(current.result, 0);
    EXPECT_EQ(current.latches, (Bytes4{1, 0, 0, 1}));
    // Turned into an output, it drives its own latch.
    ASSERT_EQ(chip.SetGpPinDirection(1, 2, mcp2221::kOutput), 0);
    EXPECT_EQ(chip.ReadGpioPinValue(2), 0);
}

TEST(SimulatedDevice, OnlyChannelsWhosePinIsAnAdcInputRead)
{
    SimulatedChip chip;
    EXPECT_EQ(readAdc(chip), (std::array<uint16_t, 3>{0, 0, 0})); // every pin starts as GPIO

    // GP1 ADC1, GP2 DAC1, GP3 ADC3.
    ASSERT_EQ(setConfiguration(chip, 1, {0, 2, 3, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}), 0);
    const auto values = readAdc(chip);
    EXPECT_LE(values[0], device::kMaxAdcReading);
    EXPECT_EQ(values[1], 0);
    EXPECT_LE(values[2], device::kMaxAdcReading);

    // The power-up settings do not count until a reset.
    ASSERT_EQ(setConfiguration(chip, 0, {0, 0, 2, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}), 0);
    EXPECT_EQ(readAdc(chip)[1], 0);

    EXPECT_EQ(chip.GetAdcData(nullptr), simulated::kInvalidArgument);
}

TEST(SimulatedDevice, ClearingWithoutAnInterruptPinFindsNothingPending)
{
    // Every pin starts as a GPIO, so no edge can set the interrupt state.
    SimulatedChip chip;
    EXPECT_EQ(chip.ClearInterruptPinState(), 0);
    EXPECT_EQ(chip.ClearInterruptPinState(), 0);
}

// The chip on a clock the test moves: its readings are the signals at the clock's time.
TEST(SimulatedDevice, ReadingsFollowTheChipsClock)
{
    Elapsed now{0};
    SimulatedChip chip([&now] { return now; });
    // GP0 a GPIO input, GP1 the interrupt pin (rising edges), GP2 ADC2, GP3 ADC3; 2.048 V.
    ASSERT_EQ(setConfiguration(chip, 1, {0, 4, 2, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}), 0);
    ASSERT_EQ(chip.SetInterruptPinMode(1, device::kRisingEdge), 0);
    ASSERT_EQ(chip.SetAdcVoltageReference(1, mcp2221::kReference2048mV), 0);
    EXPECT_EQ(chip.ClearInterruptPinState(), 0);

    for (const int64_t ms : {700, 2900, 3000, 7777, 20000}) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        const bool risingEdgeSinceLastLook = device::edgeBetween(1, device::kRisingEdge, now, Elapsed{ms});
        now = Elapsed{ms};
        const std::array<uint16_t, 3> values = readAdc(chip);
        EXPECT_EQ(values[0], 0); // GP1 is no ADC input
        EXPECT_EQ(values[1], device::adcReading(device::adcInputMillivolts(1, now), 2048));
        EXPECT_EQ(values[2], device::adcReading(device::adcInputMillivolts(2, now), 2048));
        EXPECT_EQ(chip.ReadGpioPinValue(0), device::externalLevel(0, now));
        EXPECT_EQ(chip.ClearInterruptPinState(), risingEdgeSinceLastLook ? 1 : 0);
    }
}

// The signals at fixed times.

TEST(DeviceSignals, AdcWaveformsStartApartAndStayWithinTheSupply)
{
    // At start the three channels stand at 0 V, half of Vdd and Vdd.
    EXPECT_EQ(device::adcInputMillivolts(0, Elapsed{0}), 0);
    EXPECT_EQ(device::adcInputMillivolts(1, Elapsed{0}), device::kVddMillivolts / 2);
    EXPECT_EQ(device::adcInputMillivolts(2, Elapsed{0}), device::kVddMillivolts);

    for (std::size_t channel = 0; channel < mcp2221::kAdcChannelCount; ++channel) {
        const int64_t period = device::kAdcPeriodsMs[channel];
        int32_t lowest = device::kVddMillivolts, highest = 0,
                previous = device::adcInputMillivolts(channel, Elapsed{0});
        int32_t largestStep = 0;
        for (int64_t t = 0; t <= 3 * period; t += 50) {
            const int32_t v = device::adcInputMillivolts(channel, Elapsed{t});
            ASSERT_GE(v, 0) << "channel " << channel << " at " << t;
            ASSERT_LE(v, device::kVddMillivolts) << "channel " << channel << " at " << t;
            EXPECT_EQ(v, device::adcInputMillivolts(channel, Elapsed{t + period})); // periodic
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            largestStep = std::max(largestStep, std::abs(v - previous));
            previous = v;
        }
        // The whole range is swept, slowly: no more than a few percent per 50 ms.
        EXPECT_EQ(lowest, 0) << "channel " << channel;
        EXPECT_EQ(highest, device::kVddMillivolts) << "channel " << channel;
        EXPECT_LE(largestStep, device::kVddMillivolts / 20) << "channel " << channel;
    }
}

TEST(DeviceSignals, ReadingIsTheInputAsAFractionOfTheReference)
{
    struct Case
    {
        int32_t input, reference;
        uint16_t reading;
    };
    const int32_t vdd = analog::referenceMillivolts(mcp2221::kReferenceVdd, device::kVddMillivolts);
    for (const Case& c : std::vector<Case>{
             {0, vdd, 0},
             {vdd / 2, vdd, 512},
             {vdd, vdd, 1023},      // full scale is clamped to 10 bits
             {512, 1024, 512},      // 1.024 V reference
             {vdd / 2, 1024, 1023}, // above the reference
             {vdd, 4096, 825},      // 4.096 V reference above the supply
             {1024, 2048, 512},
             {1, 4096, 0},
         }) {
        EXPECT_EQ(device::adcReading(c.input, c.reference), c.reading) << c.input << " mV / " << c.reference << " mV";
    }
}

TEST(DeviceSignals, PinLevelsStartHighAndToggleEveryHalfPeriod)
{
    for (std::size_t pin = 0; pin < mcp2221::kPinCount; ++pin) {
        const int64_t half = device::kLevelHalfPeriodsMs[pin];
        EXPECT_EQ(device::externalLevel(pin, Elapsed{0}), 1) << pin;
        EXPECT_EQ(device::externalLevel(pin, Elapsed{half - 1}), 1) << pin;
        EXPECT_EQ(device::externalLevel(pin, Elapsed{half}), 0) << pin;
        EXPECT_EQ(device::externalLevel(pin, Elapsed{2 * half}), 1) << pin;
    }
}

TEST(DeviceSignals, EdgesAreFoundByTheirDirection)
{
    // GP1 changes every 1.5 s: falling at 1.5 s, rising at 3 s, falling at 4.5 s.
    constexpr std::size_t gp1 = device::kInterruptPin;
    struct Case
    {
        int64_t from, to;
        bool rising, falling;
    };
    for (const Case& c : std::vector<Case>{
             {0, 1499, false, false},
             {0, 1500, false, true},     // the edge at the end counts
             {1500, 2999, false, false}, // the edge at the start was seen before
             {1500, 3000, true, false},
             {2000, 4600, true, true},
             {3100, 3100, false, false},
         }) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " ms");
        const Elapsed from{c.from}, to{c.to};
        EXPECT_EQ(device::edgeBetween(gp1, device::kRisingEdge, from, to), c.rising);
        EXPECT_EQ(device::edgeBetween(gp1, device::kFallingEdge, from, to), c.falling);
        EXPECT_EQ(device::edgeBetween(gp1, device::kBothEdges, from, to), c.rising || c.falling);
        EXPECT_FALSE(device::edgeBetween(gp1, pins::kInterruptOff, from, to));
    }
}

TEST(DeviceSignals, InterruptStateIsSetByTheInterruptPinAndCleared)
{
    PinSettings::Set current;
    current.interruptMode = device::kRisingEdge;
    DeviceState state;

    // GP1 as a GPIO: its edges set nothing.
    state.watchInterruptPin(current, Elapsed{3500});
    EXPECT_FALSE(state.interruptPending);

    // As the interrupt pin, a falling edge is not what it waits for; the rising one is.
    current.designations[device::kInterruptPin] = mcp2221::kInterruptDesignation;
    state.watchInterruptPin(current, Elapsed{5000});
    EXPECT_FALSE(state.interruptPending);
    state.watchInterruptPin(current, Elapsed{6000});
    EXPECT_TRUE(state.interruptPending);
    // It stays set until cleared, whatever follows.
    current.interruptMode = pins::kInterruptOff;
    state.watchInterruptPin(current, Elapsed{9000});
    EXPECT_TRUE(state.clearInterrupt());
    EXPECT_FALSE(state.interruptPending);
    EXPECT_FALSE(state.clearInterrupt());

    // An edge already looked at is not seen again.
    current.interruptMode = device::kBothEdges;
    state.watchInterruptPin(current, Elapsed{9000});
    EXPECT_FALSE(state.interruptPending);
}

} // namespace
