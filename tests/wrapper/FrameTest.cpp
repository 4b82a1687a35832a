// The steps all wrapper operations share, run on library functions of one, two and three
// arguments, and the three connection operations.

#include "support/WrapperTestSupport.h"
#include "wrapper/OperationFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

using testing::Return;

namespace {

// The frame runs on the library itself; the fixture's wrapper stays unused.
class FrameTest : public WrapperTest
{
protected:
    // The frame turns the three texts into the three numbers of one library call. The returned
    // optional is empty when a text is rejected, otherwise it holds the library's result.
    std::optional<int32_t> runThree(const std::string& a, const std::string& b, const std::string& c)
    {
        return frame::runOut(library, Response1, Response2, frame::signStatus, &BridgeLibrary::SetClockPinConfiguration,
                             a, b, c);
    }
};

TEST_F(FrameTest, ConvertsEveryTextAndPassesTheValuesInOrder)
{
    // "$10" is hexadecimal 16, and the eight digits of "$FFFFFFFF" fill all 32 bits, which reads
    // as -1. Three different values make a swapped argument visible.
    EXPECT_CALL(library, SetClockPinConfiguration(1, 16, -1)).WillOnce(Return(7));
    EXPECT_EQ(runThree("1", "$10", "$FFFFFFFF"), 7);
    EXPECT_EQ(Response1, "7");
    EXPECT_EQ(Response2, "OK");
}

TEST_F(FrameTest, NegativeResultIsFail)
{
    EXPECT_CALL(library, SetClockPinConfiguration(0, 0, 0)).WillOnce(Return(-4));
    runThree("0", "0", "0");
    EXPECT_EQ(Response1, "-4");
    EXPECT_EQ(Response2, "FAIL");
}

TEST_F(FrameTest, RejectedTextGivesTheRejectionPairWithoutACall)
{
    // Each of the three positions is the bad one in at least one row. No library call is expected
    // here, so the frame has to stop before making one.
    for (const auto& texts : std::vector<std::array<std::string, 3>>{
             {"", "1", "1"}, {"1", "Which_To_Set", "1"}, {"1", "1", "-1"}, {"1", "1", " 1"}, {"1", "1", "0x1"}}) {
        // Refilled in each round, because the pair left by the previous round would otherwise
        // satisfy the checks below.
        Response1 = Response2 = "stale";
        EXPECT_EQ(runThree(texts[0], texts[1], texts[2]), std::nullopt);
        EXPECT_EQ(Response1, "-66");
        EXPECT_EQ(Response2, "NoHEX");
    }
}

// "1A" passes the test of the texts but fails as a number without its "$". If testing and
// converting were done text by text, its conversion error would come before "G" was ever looked
// at.
TEST_F(FrameTest, EveryTextIsTestedBeforeAnyIsConverted)
{
    // The first text cannot be converted, the third is rejected: the rejection wins.
    EXPECT_EQ(runThree("1A", "1", "G"), std::nullopt);
    EXPECT_EQ(Response1, "-66");
    EXPECT_EQ(Response2, "NoHEX");
}

TEST_F(FrameTest, FirstUnconvertibleTextIsNamedAndNothingIsWritten)
{
    // "FF" and "$" are both unconvertible, so naming "FF" shows that conversion goes from left to
    // right and stops at the first failure.
    EXPECT_TRUE(raisesConversionError([&] { runThree("1", "FF", "$"); }, "FF"));
    // out style emptied the outputs on entry, and nothing was written afterwards
    EXPECT_EQ(Response1, "");
    EXPECT_EQ(Response2, "");
}

TEST_F(FrameTest, InOutStyleLeavesUnwrittenOutputsAsPassed)
{
    EXPECT_CALL(library, SetUsbPowerSource(1)).WillOnce(Return(3));
    // A status function that returns null leaves Response2 unwritten, while Response1 still gets
    // the result. The in-out style does not empty the outputs on entry, so the text Response2 had
    // before the call survives.
    frame::runInOut(
        library, Response1, Response2, [](int32_t) -> const char* { return nullptr; },
        &BridgeLibrary::SetUsbPowerSource, std::string("1"));
    EXPECT_EQ(Response1, "3");
    EXPECT_EQ(Response2, "stale 2");
}

TEST_F(FrameTest, ByteArgumentsReceiveTheConvertedValue)
{
    // The parameter is a single byte here rather than an int32_t, and the leading zero of "01"
    // does not change the value 1.
    EXPECT_CALL(library, SetUsbRemoteWakeupEnable(uint8_t{1})).WillOnce(Return(0));
    frame::runOut(library, Response1, Response2, frame::signStatus, &BridgeLibrary::SetUsbRemoteWakeupEnable,
                  std::string("01"));
    EXPECT_EQ(Response1, "0");
}

class DllStartTest : public WrapperTest, public testing::WithParamInterface<Outcome>
{
};

TEST_P(DllStartTest, OnlyZeroIsOk)
{
    // A positive result is a failure for this operation, unlike with signStatus, where 7 gives
    // "OK". Hence the cases 1 and 5 beside -1.
    EXPECT_CALL(library, DllInit()).WillOnce(Return(GetParam().result));
    wrapper.DLLStart(Response1, Response2);
    EXPECT_EQ(Response1, GetParam().response1);
    EXPECT_EQ(Response2, GetParam().response2);
}

INSTANTIATE_TEST_SUITE_P(Results, DllStartTest,
                         testing::Values(Outcome{0, "0", "OK"}, Outcome{1, "1", "FAIL"}, Outcome{5, "5", "FAIL"},
                                         Outcome{-1, "-1", "FAIL"}));

// Response1 is the status text, Response2 the code.
class ConnectionStatusTest : public WrapperTest, public testing::WithParamInterface<Outcome>
{
};

TEST_P(ConnectionStatusTest, OnlyTheLowByteCounts)
{
    EXPECT_CALL(library, GetConnectionStatus()).WillOnce(Return(GetParam().result));
    std::string status, code;
    wrapper.Get_Connection_Status(status, code);
    EXPECT_EQ(status, GetParam().response1);
    EXPECT_EQ(code, GetParam().response2);
}

// 257 is 0x101 and -255 is 0xFFFFFF01, so both have the low byte 1 and count as connected. The low
// byte of -1 is 255, which does not.
INSTANTIATE_TEST_SUITE_P(Results, ConnectionStatusTest,
                         testing::Values(Outcome{1, "CON", "0"}, Outcome{257, "CON", "0"}, Outcome{0, "NO CON", "-66"},
                                         Outcome{2, "NO CON", "-66"}, Outcome{-1, "NO CON", "-66"},
                                         Outcome{-255, "CON", "0"}));

using DeviceCountTest = WrapperTest;

TEST_F(DeviceCountTest, ShowsTheCountAsIs)
{
    // The three results are handed out in this order, one per round of the loop, so the expected
    // texts below must keep the same order and number.
    EXPECT_CALL(library, GetDevCount()).WillOnce(Return(0)).WillOnce(Return(-1)).WillOnce(Return(3));
    for (const char* expected : {"0", "-1", "3"}) {
        std::string count = "stale";
        wrapper.Get_Device_Count(count);
        EXPECT_EQ(count, expected);
    }
}

} // namespace
