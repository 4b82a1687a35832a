// The pin function operations: the arguments each one hands to the library, the decoding of the
// GP pin configuration, the divisor and duty-cycle texts, the direction status words, and the
// thirteen texts of Set_GP_Pin_Config with their 8-bit truncations.

#include "support/WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using testing::_;
using testing::Return;

namespace {

using Texts4 = std::array<std::string, 4>;
using Bytes4 = std::array<uint8_t, 4>;

// Common base of the pin tests. Those for the divisor, the designations and the writing of a
// configuration derive from it.
class PinOperationsTest : public WrapperTest
{
protected:
    // Get_GP_Pin_Config against a library that reports the given configuration.
    struct Decoded
    {
        // Index k of each group belongs to pin GPk.
        Texts4 designations, directions, latches;
    };
    // Sets up one expected call with selector 1, runs the operation and returns the twelve texts.
    // The response pair stays in the fixture for the caller to check. Call it once per
    // configuration, as each call must meet its own expectation.
    Decoded readConfiguration(const Bytes4& designations, const Bytes4& directions, const Bytes4& latches,
                              int32_t result = 0)
    {
        EXPECT_CALL(library, GetGpPinConfiguration(1, _, _, _))
            .WillOnce([=](int32_t, uint8_t* des, uint8_t* dir, uint8_t* val) {
                // The mock writes four bytes through each pointer whatever `result` is, so a
                // failing read also leaves decodable bytes behind.
                std::copy(designations.begin(), designations.end(), des);
                std::copy(directions.begin(), directions.end(), dir);
                std::copy(latches.begin(), latches.end(), val);
                return result;
            });
        // Every text starts as "x", which is never a valid answer, so a text the wrapper forgets
        // to write or empty is noticed.
        Decoded decoded{{"x", "x", "x", "x"}, {"x", "x", "x", "x"}, {"x", "x", "x", "x"}};
        wrapper.Get_GP_Pin_Config("1", decoded.designations, decoded.directions, decoded.latches, Response1, Response2);
        return decoded;
    }
};

// Each step checks the pair as one joined text. Where an operation takes several values they
// differ from each other, so that a mixed-up order does not match.
TEST_F(PinOperationsTest, SimpleOperationsPassTheirValuesInOrderAndAnswerBySign)
{
    EXPECT_CALL(library, GetInterruptPinMode(16)).WillOnce(Return(2));
    wrapper.Get_Int_Pin_Mode("$10", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "2 OK");

    EXPECT_CALL(library, SetInterruptPinMode(1, 10)).WillOnce(Return(-2));
    wrapper.Set_Int_Pin_Mode("1", "10", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "-2 FAIL");

    EXPECT_CALL(library, SetClockPinConfiguration(1, 3, 2)).WillOnce(Return(0));
    wrapper.Set_Clock_Pin_Config("1", "3", "2", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 OK");

    EXPECT_CALL(library, SetGpPinDirection(0, 2, 1)).WillOnce(Return(-4));
    wrapper.Set_GP_Pin_Dir("0", "2", "1", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "-4 FAIL");

    // The direction query does not answer with "OK": its status is the word for the result, here
    // "Output" for 0.
    EXPECT_CALL(library, GetGpPinDirection(1, 3)).WillOnce(Return(0));
    wrapper.Get_GP_Pin_Dir("1", "3", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 Output");
}

TEST_F(PinOperationsTest, RejectedTextCallsNothingAndEmptiesTheExtraTexts)
{
    // The additional output is emptied along with the rejection pair, so a caller never sees the
    // divisor or duty cycle of an earlier call.
    std::string extra = "stale";
    wrapper.Get_Clock_Pin_Div_Val("Which_To_Get", Response1, Response2, extra);
    EXPECT_EQ(Response1 + " " + Response2 + " [" + extra + "]", "-66 NoHEX []");

    extra = "stale";
    wrapper.Get_Clock_Pin_Duty_Cycle("", Response1, Response2, extra);
    EXPECT_EQ(Response1 + " " + Response2 + " [" + extra + "]", "-66 NoHEX []");

    wrapper.Set_GP_Pin_Dir("0", "SPin_Num", "1", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "-66 NoHEX");

    // `dir` and `val` start as copies of `des`, so all twelve texts hold "x" before the call and
    // have to be empty after it.
    Texts4 des{"x", "x", "x", "x"}, dir = des, val = des;
    wrapper.Get_GP_Pin_Config("-1", des, dir, val, Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "-66 NoHEX");
    EXPECT_EQ(des, Texts4{});
    EXPECT_EQ(dir, Texts4{});
    EXPECT_EQ(val, Texts4{});
}

// --- Get_Clock_Pin_Div_Val ----------------------------------------------------------------------

struct DivisorCase
{
    // What the library answers, which is also the exponent of the expected divisor.
    int32_t result;
    const char* status;
    // The expected extra text. The duty-cycle test reuses this struct and keeps its percentage
    // here.
    const char* divisor;
};

class DivisorTextTest : public PinOperationsTest, public testing::WithParamInterface<DivisorCase>
{
};

// Response1 shows the raw result and the extra text the power of two: a result of 3 gives "3" and
// "8".
TEST_P(DivisorTextTest, IsTwoToThePowerOfTheResult)
{
    const DivisorCase c = GetParam();
    EXPECT_CALL(library, GetClockPinDividerValue(1)).WillOnce(Return(c.result));
    std::string divisor = "stale";
    wrapper.Get_Clock_Pin_Div_Val("1", Response1, Response2, divisor);
    EXPECT_EQ(Response1, std::to_string(c.result));
    EXPECT_EQ(Response2, c.status);
    EXPECT_EQ(divisor, c.divisor);
}

// The status follows the sign alone, so 64 and the largest int32_t are "OK" although their power
// no longer fits in 64 bits. For a negative result the divisor text is empty.
INSTANTIATE_TEST_SUITE_P(Results, DivisorTextTest,
                         testing::Values(DivisorCase{0, "OK", "1"}, DivisorCase{3, "OK", "8"},
                                         DivisorCase{7, "OK", "128"},
                                         DivisorCase{49, "OK", "562949953421312"},     // the last one of 15 digits
                                         DivisorCase{50, "OK", "1125899906842624"},    // exact beyond 15 digits
                                         DivisorCase{63, "OK", "9223372036854775808"}, // the largest in 64 bits
                                         DivisorCase{64, "OK", "2^64"},                // beyond: written as a power
                                         DivisorCase{std::numeric_limits<int32_t>::max(), "OK", "2^2147483647"},
                                         DivisorCase{-1, "FAIL", ""},
                                         DivisorCase{std::numeric_limits<int32_t>::min(), "FAIL", ""}));

TEST_F(PinOperationsTest, DivisorUpTo49ReadsAsTheGeneralFifteenDigitFormat)
{
    // The loop stops at 49 because 2^50 has 16 digits, and "%.15g" would print it as
    // 1.12589990684262e+15 instead of the exact number the wrapper gives.
    for (int32_t r = 0; r <= 49; ++r) {
        char general[32];
        std::snprintf(general, sizeof general, "%.15g", std::ldexp(1.0, r));
        EXPECT_CALL(library, GetClockPinDividerValue(0)).WillOnce(Return(r));
        std::string divisor;
        wrapper.Get_Clock_Pin_Div_Val("0", Response1, Response2, divisor);
        EXPECT_EQ(divisor, general) << "r = " << r;
    }
}

TEST_F(PinOperationsTest, UnconvertibleTextLeavesEveryOutputEmpty)
{
    std::string divisor = "stale";
    // All three outputs held other text or could have, and the conversion error must leave each of
    // them empty, including the additional one.
    EXPECT_TRUE(
        raisesConversionError([&] { wrapper.Get_Clock_Pin_Div_Val("1A", Response1, Response2, divisor); }, "1A"));
    EXPECT_EQ(Response1 + Response2 + divisor, "");
}

// --- Get_Clock_Pin_Duty_Cycle -------------------------------------------------------------------

TEST_F(PinOperationsTest, DutyCycleTextNamesTheFourQuarters)
{
    // 4 and 100 are not negative, so the status remains "OK", but they name no quarter and the
    // text stays empty.
    const std::vector<DivisorCase> cases{{0, "OK", "0%"}, {1, "OK", "25%"}, {2, "OK", "50%"}, {3, "OK", "75%"},
                                         {4, "OK", ""},   {100, "OK", ""},  {-1, "FAIL", ""}};
    for (const DivisorCase& c : cases) {
        EXPECT_CALL(library, GetClockPinDutyCycle(1)).WillOnce(Return(c.result));
        std::string duty = "stale";
        wrapper.Get_Clock_Pin_Duty_Cycle("1", Response1, Response2, duty);
        EXPECT_EQ(Response1, std::to_string(c.result));
        EXPECT_EQ(Response2, c.status) << "r = " << c.result;
        EXPECT_EQ(duty, c.divisor) << "r = " << c.result;
    }
}

// --- Get_GP_Pin_Dir -----------------------------------------------------------------------------

TEST_F(PinOperationsTest, PinDirectionStatusNamesOnlyZeroAndOne)
{
    // 2 is not negative and still gives "FAIL", so this status is not decided by the sign as it is
    // for the other pin operations.
    const std::vector<std::pair<int32_t, const char*>> cases{{0, "Output"}, {1, "Input"}, {2, "FAIL"}, {-1, "FAIL"}};
    for (const auto& [result, status] : cases) {
        EXPECT_CALL(library, GetGpPinDirection(0, 1)).WillOnce(Return(result));
        wrapper.Get_GP_Pin_Dir("0", "1", Response1, Response2);
        EXPECT_EQ(Response1, std::to_string(result));
        EXPECT_EQ(Response2, status);
    }
}

// --- Get_GP_Pin_Config --------------------------------------------------------------------------

struct DesignationCase
{
    // The same code is given to all four pins, so differences between the expected texts come from
    // the pin alone.
    uint8_t code;
    Texts4 texts; // GP0 to GP3
};

class DesignationTextTest : public PinOperationsTest, public testing::WithParamInterface<DesignationCase>
{
};

TEST_P(DesignationTextTest, CarriesThePinsOwnSuffixForEachCode)
{
    const uint8_t code = GetParam().code;
    // Directions and latches are 0 here because only the designation texts are compared.
    const Decoded decoded = readConfiguration({code, code, code, code}, {0, 0, 0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(Response1 + " " + Response2, "0 OK");
    EXPECT_EQ(decoded.designations, GetParam().texts);
}

// A code without a meaning for a pin is shown as the bare number. Code 3 is "3" on GP0 but
// "3-LED_UTX" on GP1, and code 4 has a suffix on GP1 only.
INSTANTIATE_TEST_SUITE_P(Codes, DesignationTextTest,
                         testing::Values(DesignationCase{0, {"0-GPIO", "0-GPIO", "0-GPIO", "0-GPIO"}},
                                         DesignationCase{1, {"1-SSPND", "1-CLK_OUT", "1-USBCFG", "1-LED_I2C"}},
                                         DesignationCase{2, {"2-LED_URX", "2-ADC1", "2-ADC2", "2-ADC3"}},
                                         DesignationCase{3, {"3", "3-LED_UTX", "3-DAC1", "3-DAC2"}},
                                         DesignationCase{4, {"4", "4-IOC", "4", "4"}},
                                         DesignationCase{5, {"5", "5", "5", "5"}},
                                         DesignationCase{255, {"255", "255", "255", "255"}}));

TEST_F(PinOperationsTest, DirectionShowsOnlyOnGpioAndLatchOnlyOnGpioOutputs)
{
    // One pin per case: designation, direction, latch -> direction text, latch text.
    struct Case
    {
        uint8_t designation, direction, latch;
        const char* directionText;
        const char* latchText;
    };
    // The designation is decided first: anything but 0 gives "N/A" for both texts. On a GPIO pin
    // the direction is shown, with unknown values such as 5 as a bare number, and the latch
    // appears only when the direction is 0. An unknown latch such as 7 is a bare number as well.
    const std::vector<Case> cases{
        {0, 0, 0, "0-Output", "0-Logic Low"},
        {0, 0, 1, "0-Output", "1-Logic High"},
        {0, 0, 7, "0-Output", "7"},
        {0, 1, 1, "1-Input", "N/A"},
        {0, 5, 0, "5", "N/A"},
        {1, 0, 0, "N/A", "N/A"},
        {3, 1, 1, "N/A", "N/A"},
        {200, 0, 1, "N/A", "N/A"},
    };
    for (const Case& c : cases) {
        // The case's pin is GP2; the others stay GPIO inputs.
        const Decoded decoded = readConfiguration({0, 0, c.designation, 0}, {1, 1, c.direction, 1}, {0, 0, c.latch, 0});
        // The neighbouring pins are compared too, so a value of GP2 that leaks into another pin's
        // text is caught.
        EXPECT_EQ(decoded.directions, (Texts4{"1-Input", "1-Input", c.directionText, "1-Input"}));
        EXPECT_EQ(decoded.latches, (Texts4{"N/A", "N/A", c.latchText, "N/A"}));
    }
}

TEST_F(PinOperationsTest, EachPinIsDecodedFromItsOwnBytes)
{
    // The pins have different designations, so reading a byte of the wrong pin changes a text.
    // Only GP0 is a GPIO output and shows a direction and a latch.
    const Decoded decoded = readConfiguration({0, 1, 2, 3}, {0, 0, 1, 1}, {1, 0, 0, 0});
    EXPECT_EQ(decoded.designations, (Texts4{"0-GPIO", "1-CLK_OUT", "2-ADC2", "3-DAC2"}));
    EXPECT_EQ(decoded.directions, (Texts4{"0-Output", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(decoded.latches, (Texts4{"1-Logic High", "N/A", "N/A", "N/A"}));
    // The library filled the wrapper's own buffers.
    EXPECT_EQ(wrapper.GpDesignations, (Bytes4{0, 1, 2, 3}));
    // The buffers keep the raw bytes even where the text is "N/A": GP2 and GP3 hold direction 1
    // here although it is not shown.
    EXPECT_EQ(wrapper.GpDirections, (Bytes4{0, 0, 1, 1}));
    EXPECT_EQ(wrapper.GpOutputValues, (Bytes4{1, 0, 0, 0}));
}

TEST_F(PinOperationsTest, FailedReadLeavesThePinTextsEmpty)
{
    for (const int32_t result : {-1, -3}) { // -1: every negative result is a failure
        SCOPED_TRACE(result);
        // All bytes are 0, which would decode to "0-GPIO", "0-Output" and "0-Logic Low". Empty
        // texts therefore show that a negative result prevents the decoding.
        const Decoded decoded = readConfiguration({0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, result);
        EXPECT_EQ(Response1 + " " + Response2, std::to_string(result) + " FAIL");
        EXPECT_EQ(decoded.designations, Texts4{});
        EXPECT_EQ(decoded.directions, Texts4{});
        EXPECT_EQ(decoded.latches, Texts4{});
    }
}

TEST_F(PinOperationsTest, ReadingPassesTheFullSelector)
{
    // "$101" is 257 and reaches the library uncut, unlike in Set_GP_Pin_Config, where it becomes
    // 1. The pointers are compared as addresses, so the library must be given the wrapper's own
    // arrays and not copies.
    EXPECT_CALL(library, GetGpPinConfiguration(257, wrapper.GpDesignations.data(), wrapper.GpDirections.data(),
                                               wrapper.GpOutputValues.data()))
        .WillOnce(Return(0));
    Texts4 des, dir, val;
    wrapper.Get_GP_Pin_Config("$101", des, dir, val, Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 OK");
}

// --- Set_GP_Pin_Config --------------------------------------------------------------------------

class SetConfigurationTest : public PinOperationsTest
{
protected:
    // All thirteen texts are valid from the start, so a test changes just the ones it is about.
    std::string which = "1";
    Texts4 designations{"0", "1", "2", "3"};
    Texts4 directions{"0", "1", "0", "1"};
    Texts4 latches{"1", "0", "1", "0"};

    // Reads the members at the time of the call, so they have to be changed before it.
    void set() { wrapper.Set_GP_Pin_Config(which, designations, directions, latches, Response1, Response2); }

    // The thirteen texts in argument order: which, designations, directions, latches.
    std::string& text(int index)
    {
        // Valid for 0 to 12. Index 0 is the selector, 1 to 4 are the designations, 5 to 8 the
        // directions and 9 to 12 the latches. Index 7, for example, lands in the directions at (7
        // - 1) % 4 = 2, which is GP2.
        if (index == 0)
            return which;
        Texts4& group = index <= 4 ? designations : index <= 8 ? directions : latches;
        return group[static_cast<size_t>((index - 1) % 4)];
    }

    // Gives the wrapper's three buffers a known content, so that expectBuffers can tell afterwards
    // whether an operation touched them.
    void fillBuffers(uint8_t value)
    {
        wrapper.GpDesignations.fill(value);
        wrapper.GpDirections.fill(value);
        wrapper.GpOutputValues.fill(value);
    }
    void expectBuffers(uint8_t value)
    {
        EXPECT_EQ(wrapper.GpDesignations, (Bytes4{value, value, value, value}));
        EXPECT_EQ(wrapper.GpDirections, (Bytes4{value, value, value, value}));
        EXPECT_EQ(wrapper.GpOutputValues, (Bytes4{value, value, value, value}));
    }
};

TEST_F(SetConfigurationTest, AnyOneRejectedTextSendsNothingAndKeepsTheBuffers)
{
    // 13 texts with 3 bad values each make 39 runs, and in each of them the other twelve texts are
    // valid.
    for (int index = 0; index < 13; ++index) {
        for (const char* bad : {"", "PinVal4", "-1"}) {
            SCOPED_TRACE(testing::Message() << "text " << index << " = \"" << bad << "\"");
            // 0xA5 is 165, a value none of the valid texts converts to, so a single byte stored
            // too early would be noticed.
            fillBuffers(0xA5);
            // Must be a copy: text() returns a reference to the member that the next line
            // overwrites.
            const std::string good = text(index);
            text(index) = bad;
            set(); // the strict mock fails on any call
            // Restored before the checks, so the next run again has one bad text only.
            text(index) = good;
            EXPECT_EQ(Response1 + " " + Response2, "-66 NoHEX");
            expectBuffers(0xA5);
        }
    }
}

TEST_F(SetConfigurationTest, SendsEveryPinsLowEightBitsAndTheSelectorAsOneByte)
{
    // "$101" is 257, whose low byte is 1. In the same way "256" becomes 0, "$1FF" (511) becomes
    // 255, "$10003" (65539) becomes 3, the direction "257" becomes 1, and the latch "$100" becomes
    // 0.
    which = "$101";
    designations = {"256", "$1FF", "2", "$10003"};
    directions = {"0", "1", "257", "0"};
    latches = {"1", "$100", "0", "511"};
    // Looks at the buffers from inside the call, because they have to be filled before the library
    // is handed their addresses, not merely by the time the operation returns.
    EXPECT_CALL(library, SetGpPinConfiguration(uint8_t{1}, wrapper.GpDesignations.data(), wrapper.GpDirections.data(),
                                               wrapper.GpOutputValues.data()))
        .WillOnce([](uint8_t, const uint8_t* des, const uint8_t* dir, const uint8_t* val) {
            // What the library sees at the moment of the call.
            EXPECT_EQ((Bytes4{des[0], des[1], des[2], des[3]}), (Bytes4{0, 255, 2, 3}));
            EXPECT_EQ((Bytes4{dir[0], dir[1], dir[2], dir[3]}), (Bytes4{0, 1, 1, 0}));
            EXPECT_EQ((Bytes4{val[0], val[1], val[2], val[3]}), (Bytes4{1, 0, 0, 255}));
            return -2;
        });
    set();
    EXPECT_EQ(Response1 + " " + Response2, "-2 FAIL");
}

TEST_F(SetConfigurationTest, ConvertsPinByPinAndKeepsTheBuffersOnAFailure)
{
    fillBuffers(7);
    // GP0's direction comes before GP1's designation: pin by pin, not group by group.
    directions[0] = "FF";
    // Group by group, this text would be converted before any direction and the error would name
    // "1A". Naming "FF" proves the order by pin.
    designations[1] = "1A";
    EXPECT_TRUE(raisesConversionError([&] { set(); }, "FF"));
    EXPECT_EQ(Response1 + Response2, "");
    // GP0's designation "0" had already been converted when the error came, yet its byte is still
    // 7. The buffers may only be written once all the texts are converted.
    expectBuffers(7);

    // The selector comes before every pin.
    which = "$";
    // The two bad pin texts from above are still in place, so naming "$" shows that the selector
    // is converted ahead of them.
    EXPECT_TRUE(raisesConversionError([&] { set(); }, "$"));
    expectBuffers(7);
}

} // namespace
