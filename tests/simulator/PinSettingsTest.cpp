// The simulated chip's pin model: its defaults, the two sets that "which" selects, what it
// refuses, and the direction shared by the configuration and the single-pin functions.

#include "simulator/SimulatedChip.h"
#include "support/SimulatorTestSupport.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Everything one set holds, read through the chip's own getters.
struct Snapshot
{
    // Raw getter results, kept unfiltered so that an error code shows up as a mismatch against the
    // expected values.
    int32_t interruptMode, divider, dutyCycle;
    Configuration configuration;
    // The directions as the single-pin getter reports them, held beside configuration.directions
    // so that a comparison notices when the two ways of reading disagree.
    Bytes4 pinDirections;
    // Compares member by member. A field added to Snapshot joins the comparison by itself, but
    // snapshot() and kDefaults must then fill it too.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The initializers are positional and follow the declaration order of Snapshot; swapping two of
// the integers would still compile.
Snapshot snapshot(SimulatedChip& chip, int32_t which)
{
    Snapshot s{chip.GetInterruptPinMode(which),
               chip.GetClockPinDividerValue(which),
               chip.GetClockPinDutyCycle(which),
               configuration(chip, which),
               {}};
    // The result is narrowed to a byte. A refusal of -2, for example, would be kept as 254 and
    // still differ from the directions 0 and 1.
    for (int32_t pin = 0; pin < 4; ++pin)
        s.pinDirections[static_cast<size_t>(pin)] = static_cast<uint8_t>(chip.GetGpPinDirection(which, pin));
    return s;
}

// Interrupt mode 0, divider code 2, duty code 2, then the configuration: result 0, four GPIO
// designations, four input directions, four low latches. Divider code 2 divides by 4, as the
// wrapper test at the end reads it, so 48 MHz / 4 gives 12 MHz.
const Snapshot kDefaults{0, 2, 2, Configuration{0, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}}, {1, 1, 1, 1}};

TEST(SimulatedChipPins, BothSetsStartAsGpioInputsWithTheClockAtTwelveMegahertz)
{
    SimulatedChip chip;
    EXPECT_EQ(snapshot(chip, 0), kDefaults);
    EXPECT_EQ(snapshot(chip, 1), kDefaults);
}

// Each setter, given which and a value that differs from the default.
struct Setter
{
    // Also becomes the suffix of the generated test name, so it must be unique within the suite
    // and hold only letters, digits and underscores.
    const char* name;
    std::function<int32_t(SimulatedChip&, int32_t which)> set;
    // Edits a copy of kDefaults into what the selected set should read after the call; every field
    // it leaves alone is thereby expected to keep its default.
    std::function<void(Snapshot&)> expectedChange;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const Setter& setter, std::ostream* out) { *out << setter.name; }
};

class PinSetterTest : public testing::TestWithParam<Setter>
{
};

TEST_P(PinSetterTest, WritesOnlyTheSetThatWhichSelects)
{
    for (const int32_t which : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "which " << which);
        // A new chip for each selector, so that the second round doesn't see the set written in
        // the first.
        SimulatedChip chip;
        ASSERT_EQ(GetParam().set(chip, which), 0);
        Snapshot changed = kDefaults;
        GetParam().expectedChange(changed);
        EXPECT_EQ(snapshot(chip, which), changed);
        // 1 - which is the other set: 0 gives 1 and 1 gives 0.
        EXPECT_EQ(snapshot(chip, 1 - which), kDefaults);
    }
}

TEST_P(PinSetterTest, RefusesAnySelectorButZeroAndOne)
{
    SimulatedChip chip;
    // The configuration setter takes its selector as a byte, so -1 reaches it as 255; the other
    // setters see the negative number itself.
    for (const int32_t which : {2, -1, 255}) {
        SCOPED_TRACE(testing::Message() << "which " << which);
        EXPECT_EQ(GetParam().set(chip, which), simulated::kInvalidArgument);
    }
    EXPECT_EQ(snapshot(chip, 0), kDefaults);
    EXPECT_EQ(snapshot(chip, 1), kDefaults);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, PinSetterTest,
    testing::Values(
        Setter{"InterruptMode", [](SimulatedChip& chip, int32_t w) { return chip.SetInterruptPinMode(w, 3); },
               [](Snapshot& s) { s.interruptMode = 3; }},
        Setter{"Clock", [](SimulatedChip& chip, int32_t w) { return chip.SetClockPinConfiguration(w, 7, 0); },
               [](Snapshot& s) {
                   // One call writes both fields. 7 is the highest divider and 0 the lowest duty
                   // code that are accepted; RefusedValuesChangeNothing tries 8 and -1.
                   s.divider = 7;
                   s.dutyCycle = 0;
               }},
        Setter{"Configuration",
               [](SimulatedChip& chip, int32_t w) {
                   // The three groups are designations, directions and latches, each in the order
                   // GP0 to GP3.
                   return setConfiguration(chip, static_cast<uint8_t>(w), {0, 4, 3, 2}, {0, 0, 1, 0}, {1, 0, 0, 0});
               },
               [](Snapshot& s) {
                   // The leading 0 is the result of the read call, not a pin value.
                   s.configuration = {0, {0, 4, 3, 2}, {0, 0, 1, 0}, {1, 0, 0, 0}};
                   s.pinDirections = {0, 0, 1, 0}; // the single-pin reads follow the configuration
               }},
        Setter{"PinDirection", [](SimulatedChip& chip, int32_t w) { return chip.SetGpPinDirection(w, 2, 0); },
               [](Snapshot& s) {
                   // A single-pin write must also appear in the full configuration, because both
                   // views share one stored direction.
                   s.configuration.directions[2] = 0;
                   s.pinDirections[2] = 0;
               }}),
    [](const testing::TestParamInfo<Setter>& info) { return std::string(info.param.name); });

TEST(SimulatedChipPins, GettersRefuseAnySelectorButZeroAndOne)
{
    SimulatedChip chip;
    for (const int32_t which : {2, -1, 255}) {
        SCOPED_TRACE(testing::Message() << "which " << which);
        EXPECT_EQ(chip.GetInterruptPinMode(which), simulated::kInvalidArgument);
        EXPECT_EQ(chip.GetClockPinDividerValue(which), simulated::kInvalidArgument);
        EXPECT_EQ(chip.GetClockPinDutyCycle(which), simulated::kInvalidArgument);
        // The helper returns a whole structure, so the refusal is looked up in its result member.
        EXPECT_EQ(configuration(chip, which).result, simulated::kInvalidArgument);
        // Pin 0 is valid, which leaves the selector as the only ground for refusal.
        EXPECT_EQ(chip.GetGpPinDirection(which, 0), simulated::kInvalidArgument);
    }
}

TEST(SimulatedChipPins, RefusedValuesChangeNothing)
{
    SimulatedChip chip;
    // The lambdas hold the chip by reference and run only in the loop below, so all calls act on
    // the same chip. The values lie just outside their ranges: modes 0 to 3, dividers 1 to 7, duty
    // codes 0 to 3.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> refused{
        {"mode -1", [&] { return chip.SetInterruptPinMode(1, -1); }},
        {"mode 4", [&] { return chip.SetInterruptPinMode(1, 4); }},
        {"divider 0", [&] { return chip.SetClockPinConfiguration(1, 0, 2); }},
        {"divider 8", [&] { return chip.SetClockPinConfiguration(1, 8, 2); }},
        {"duty -1", [&] { return chip.SetClockPinConfiguration(1, 3, -1); }},
        {"duty 4", [&] { return chip.SetClockPinConfiguration(1, 3, 4); }},
        {"GP0 code 3",
         [&] {
             return setConfiguration(chip, 1, {3, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
         }},
        {"GP1 code 5",
         [&] {
             // The limit differs by pin: GP1 takes code 4, as the Configuration setter above
             // shows, while GP2 and GP3 refuse it.
             return setConfiguration(chip, 1, {0, 5, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
         }},
        {"GP2 code 4",
         [&] {
             return setConfiguration(chip, 1, {0, 0, 4, 0}, {0, 0, 0, 0}, {0, 0, 0, 0});
         }},
        {"GP3 code 4",
         [&] {
             return setConfiguration(chip, 1, {0, 0, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 0});
         }},
        {"direction 2",
         [&] {
             // GP0's code 1 is valid and differs from the default, so storing pins before all of
             // them are checked would show in the final snapshot.
             return setConfiguration(chip, 1, {1, 0, 0, 0}, {0, 0, 0, 2}, {0, 0, 0, 0});
         }},
        {"latch 2",
         [&] {
             return setConfiguration(chip, 1, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 2, 0, 0});
         }},
        {"pin -1", [&] { return chip.SetGpPinDirection(1, -1, 0); }},
        {"pin 4", [&] { return chip.SetGpPinDirection(1, 4, 0); }},
        {"pin direction 2", [&] { return chip.SetGpPinDirection(1, 0, 2); }},
        {"read pin 4", [&] { return chip.GetGpPinDirection(1, 4); }},
        {"read pin -1", [&] { return chip.GetGpPinDirection(0, -1); }},
    };
    for (const auto& [name, call] : refused)
        EXPECT_EQ(call(), simulated::kInvalidArgument) << name;
    // A configuration with one bad pin is refused whole: GP0's valid code 1 above was not taken.
    EXPECT_EQ(snapshot(chip, 1), kDefaults);
}

TEST(SimulatedChipPins, EveryPinTakesEachOfItsOwnDesignationsAndNoOther)
{
    SimulatedChip chip;
    for (size_t pin = 0; pin < mcp2221::kPinCount; ++pin) {
        // The bound is inclusive on purpose: the value kDesignationCodeCount itself is tried on
        // every pin as well.
        for (uint8_t code = 0; code <= mcp2221::kDesignationCodeCount; ++code) {
            // The other three pins stay at code 0, GPIO, which each pin accepts, so the result
            // depends on this pin alone.
            Bytes4 designations{};
            designations[pin] = code;
            const int32_t result = setConfiguration(chip, 1, designations, {1, 1, 1, 1}, {0, 0, 0, 0});
            // The expected verdict comes from the shared designation table, so this checks that
            // the chip and the table agree for each pair of pin and code.
            if (!mcp2221::hasDesignation(pin, code)) {
                EXPECT_EQ(result, simulated::kInvalidArgument) << "GP" << pin << " code " << int{code};
                continue;
            }
            ASSERT_EQ(result, 0) << "GP" << pin << " code " << int{code};
            EXPECT_EQ(configuration(chip, 1).designations, designations);
        }
    }
}

TEST(SimulatedChipPins, GpioOutputConfiguredThroughTheWrapperReadsBackDecoded)
{
    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    std::string Response1, Response2;
    // GP0 is a GPIO output driven high, GP1 the clock output, GP2 an ADC input and GP3 a GPIO
    // input.
    wrapper.Set_GP_Pin_Config("1", {"0", "1", "2", "0"}, {"0", "1", "1", "1"}, {"1", "0", "0", "0"}, Response1,
                              Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 OK");

    Texts4 designations, directions, latches;
    wrapper.Get_GP_Pin_Config("1", designations, directions, latches, Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 OK");
    EXPECT_EQ(designations, (Texts4{"0-GPIO", "1-CLK_OUT", "2-ADC2", "0-GPIO"}));
    // A direction is decoded only for pins designated as GPIO, here GP0 and GP3.
    EXPECT_EQ(directions, (Texts4{"0-Output", "N/A", "N/A", "1-Input"}));
    // A latch is decoded only for GPIO outputs; GP3 is GPIO too, but as an input it reads N/A.
    EXPECT_EQ(latches, (Texts4{"1-Logic High", "N/A", "N/A", "N/A"}));

    // The power-up settings are untouched until they are written themselves.
    wrapper.Get_GP_Pin_Config("0", designations, directions, latches, Response1, Response2);
    EXPECT_EQ(designations, (Texts4{"0-GPIO", "0-GPIO", "0-GPIO", "0-GPIO"}));

    wrapper.Get_GP_Pin_Dir("1", "0", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 Output");

    std::string divisor;
    wrapper.Get_Clock_Pin_Div_Val("1", Response1, Response2, divisor);
    // The first response carries the stored code 2, and the separate text the divisor it stands
    // for, 4.
    EXPECT_EQ(Response1 + " " + Response2 + " " + divisor, "2 OK 4");
}

} // namespace
