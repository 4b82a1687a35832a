// The simulated chip's analog references, DAC value and initial pin values.

#include "simulator/AnalogSettings.h"
#include "simulator/SimulatedChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Getter = int32_t (BridgeLibrary::*)();
using SelectedSetter = int32_t (BridgeLibrary::*)(int32_t which, int32_t value);
using Setter = int32_t (BridgeLibrary::*)(int32_t value);

// A setting that takes a selector, reached through member pointers so the same checks run on each.
// The getter has no selector: it answers from the current set. Accepted values run from 0 to
// maxValue.
struct SelectedSetting
{
    const char* name;
    SelectedSetter set;
    Getter get;
    int32_t maxValue;
};

const std::vector<SelectedSetting> kSelectedSettings{
    {"DAC reference", &BridgeLibrary::SetDacVoltageReference, &BridgeLibrary::GetDacVoltageReference, 3},
    {"DAC value", &BridgeLibrary::SetDacValue, &BridgeLibrary::GetDacValue, 31},
    {"ADC reference", &BridgeLibrary::SetAdcVoltageReference, &BridgeLibrary::GetAdcVoltageReference, 3},
};

// A setting without a selector and without a limit of its own, since an initial pin value is a
// logic level, 0 or 1.
struct InitialPinSetting
{
    const char* name;
    Setter set;
    Getter get;
};

const std::vector<InitialPinSetting> kInitialPins{
    {"LED UART Tx", &BridgeLibrary::SetInitialPinValueLedUartTx, &BridgeLibrary::GetInitialPinValueLedUartTx},
    {"LED UART Rx", &BridgeLibrary::SetInitialPinValueLedUartRx, &BridgeLibrary::GetInitialPinValueLedUartRx},
    {"LED I2C", &BridgeLibrary::SetInitialPinValueLedI2c, &BridgeLibrary::GetInitialPinValueLedI2c},
    {"SSPND", &BridgeLibrary::SetInitialPinValueSspnd, &BridgeLibrary::GetInitialPinValueSspnd},
    {"USBCFG", &BridgeLibrary::SetInitialPinValueUsbcfg, &BridgeLibrary::GetInitialPinValueUsbcfg},
};

TEST(SimulatedAnalogSettings, EverySettingStartsAtZero)
{
    SimulatedChip chip;
    BridgeLibrary& library = chip;
    for (const SelectedSetting& s : kSelectedSettings)
        EXPECT_EQ((library.*s.get)(), 0) << s.name;
    for (const InitialPinSetting& p : kInitialPins)
        EXPECT_EQ((library.*p.get)(), 0) << p.name;
}

TEST(SimulatedAnalogSettings, CurrentSettingsReadBackEveryValueInRange)
{
    for (const SelectedSetting& s : kSelectedSettings) {
        SCOPED_TRACE(s.name);
        SimulatedChip chip;
        BridgeLibrary& library = chip;
        // Counting down begins with the largest value and ends with 0, so even the 0, which is
        // also the starting value, is read back after something else was set. Selector 1 is the
        // current set, the one the getter shows.
        for (int32_t value = s.maxValue; value >= 0; --value) {
            ASSERT_EQ((library.*s.set)(1, value), 0) << value;
            EXPECT_EQ((library.*s.get)(), value);
        }
    }
}

TEST(SimulatedAnalogSettings, OutOfRangeValuesAndSelectorsAreRefusedAndChangeNothing)
{
    struct Attempt
    {
        int32_t which;
        int32_t value; // relative to the setting: kAboveMax stands for maxValue + 1
    };
    // A marker, not a value to set: it becomes maxValue + 1, which is 32 for the DAC value and 4
    // for the references. It must differ from the real values in the list.
    constexpr int32_t kAboveMax = -1000;
    // Bad values are tried with both good selectors, and the good value 1 with the bad selectors
    // 2, -1 and 255, so each refusal has one cause. The smallest int32_t is written as a
    // difference because 2147483648 alone does not fit the type.
    const std::vector<Attempt> attempts{{1, kAboveMax}, {1, -1},         {0, kAboveMax},      {0, -1}, {2, 1}, {-1, 1},
                                        {255, 1},       {1, 2147483647}, {1, -2147483647 - 1}};
    for (const SelectedSetting& s : kSelectedSettings) {
        SimulatedChip chip;
        BridgeLibrary& library = chip;
        // Set to 1 rather than left at 0, so a refused call that cleared the setting would show.
        ASSERT_EQ((library.*s.set)(1, 1), 0);
        for (const Attempt& a : attempts) {
            const int32_t value = a.value == kAboveMax ? s.maxValue + 1 : a.value;
            SCOPED_TRACE(std::string(s.name) + " which " + std::to_string(a.which) + " value " + std::to_string(value));
            EXPECT_EQ((library.*s.set)(a.which, value), simulated::kInvalidArgument);
            EXPECT_EQ((library.*s.get)(), 1);
        }
    }
}

TEST(SimulatedAnalogSettings, PowerUpSettingsWaitForAResetAndStayApartFromEachOther)
{
    SimulatedChip chip;
    BridgeLibrary& library = chip;
    // Selector 0 is accepted but does not change what is in effect now.
    EXPECT_EQ(library.SetDacVoltageReference(0, 2), 0);
    EXPECT_EQ(library.SetDacValue(0, 17), 0);
    EXPECT_EQ(library.SetAdcVoltageReference(0, 3), 0);
    // The power-up values just set, 2, 17 and 3, all differ from 0, so one that reached the
    // current set would be seen here.
    EXPECT_EQ(library.GetDacVoltageReference(), 0);
    EXPECT_EQ(library.GetDacValue(), 0);
    EXPECT_EQ(library.GetAdcVoltageReference(), 0);

    // Each current setting is its own: setting one leaves the others.
    EXPECT_EQ(library.SetAdcVoltageReference(1, 1), 0);
    EXPECT_EQ(library.GetAdcVoltageReference(), 1);
    EXPECT_EQ(library.GetDacVoltageReference(), 0);
    EXPECT_EQ(library.GetDacValue(), 0);
}

TEST(SimulatedAnalogSettings, InitialPinValuesAreLogicLevelsKeptPerFunction)
{
    for (size_t chosen = 0; chosen < kInitialPins.size(); ++chosen) {
        SCOPED_TRACE(kInitialPins[chosen].name);
        // A new chip for each pin, so the check below that the other pins are still 0 concerns
        // this pin's setter alone.
        SimulatedChip chip;
        BridgeLibrary& library = chip;
        const InitialPinSetting& pin = kInitialPins[chosen];
        EXPECT_EQ((library.*pin.set)(1), 0);
        EXPECT_EQ((library.*pin.get)(), 1);
        for (const int32_t refused : {2, -1, 255})
            EXPECT_EQ((library.*pin.set)(refused), simulated::kInvalidArgument) << refused;
        EXPECT_EQ((library.*pin.get)(), 1);
        for (size_t other = 0; other < kInitialPins.size(); ++other) {
            if (other != chosen) {
                EXPECT_EQ((library.*kInitialPins[other].get)(), 0) << kInitialPins[other].name;
            }
        }
        EXPECT_EQ((library.*pin.set)(0), 0);
        EXPECT_EQ((library.*pin.get)(), 0);
    }
}

// What a reset and the ADC build on.
TEST(AnalogSettingsState, SelectorsNameTheTwoSetsAndARestoreCopiesPowerUpIntoCurrent)
{
    AnalogSettings settings;
    EXPECT_EQ(settings.select(0), &settings.powerUp);
    EXPECT_EQ(settings.select(1), &settings.current);
    // Other selectors give null, which a caller has to test before it writes through the pointer.
    EXPECT_EQ(settings.select(2), nullptr);
    EXPECT_EQ(settings.select(-1), nullptr);

    // All three members differ between the two sets, so a restore that missed one would fail the
    // comparison below.
    settings.powerUp = {mcp2221::kReference2048mV, 9, mcp2221::kReference4096mV};
    settings.current = {mcp2221::kReference1024mV, 30, mcp2221::kReferenceVdd};
    settings.initialPinValue(analog::InitialPin::Sspnd) = 1;
    settings.restorePowerUp();
    EXPECT_EQ(settings.current, (AnalogSettings::Set{mcp2221::kReference2048mV, 9, mcp2221::kReference4096mV}));
    // The restore copies and does not swap: the power-up set keeps its values.
    EXPECT_EQ(settings.powerUp, settings.current);
    // Initial pin values lie outside the two sets, so a restore leaves them.
    EXPECT_EQ(settings.initialPinValue(analog::InitialPin::Sspnd), 1);
}

TEST(AnalogSettingsState, ReferenceCodesGiveTheirFullScale)
{
    // The second argument is the supply voltage in millivolts. It is the answer for the Vdd code
    // alone; the other three codes have a fixed reference, and the codes 4 and -1, just outside
    // the range, give -1.
    EXPECT_EQ(analog::referenceMillivolts(mcp2221::kReferenceVdd, 3300), 3300);
    EXPECT_EQ(analog::referenceMillivolts(mcp2221::kReferenceVdd, 5000), 5000);
    EXPECT_EQ(analog::referenceMillivolts(mcp2221::kReference1024mV, 5000), 1024);
    EXPECT_EQ(analog::referenceMillivolts(mcp2221::kReference2048mV, 5000), 2048);
    EXPECT_EQ(analog::referenceMillivolts(mcp2221::kReference4096mV, 5000), 4096);
    EXPECT_EQ(analog::referenceMillivolts(4, 5000), -1);
    EXPECT_EQ(analog::referenceMillivolts(-1, 5000), -1);
}

} // namespace
