// The device actions: reset, ADC readings, interrupt state and single GPIO pins. Which library
// function each calls with which values, and what its outputs read afterwards.

#include "support/WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

using testing::_;
using testing::Invoke;
using testing::Return;

namespace {

class DeviceActionsTest : public WrapperTest
{
protected:
    // Every output starts stale: each operation must empty what it does not write.
    std::array<std::string, 3> adcTexts{"stale a", "stale b", "stale c"};

    // A GetAdcData that fills the buffer it is handed with `readings` and answers `result`.
    void expectAdcRead(std::array<uint16_t, 3> readings, int32_t result)
    {
        EXPECT_CALL(library, GetAdcData(_)).WillOnce(Invoke([this, readings, result](uint16_t* values) {
            EXPECT_EQ(values, wrapper.AdcValues.data()); // the wrapper's own buffer, by address
            std::copy(readings.begin(), readings.end(), values);
            return result;
        }));
    }
};

TEST_F(DeviceActionsTest, AdcReadingsAreShownInChannelOrder)
{
    expectAdcRead({0, 512, 1023}, 0);
    wrapper.Get_ADC_Data(adcTexts, Response1, Response2);
    EXPECT_EQ(adcTexts, (std::array<std::string, 3>{"0", "512", "1023"}));
    EXPECT_EQ(Response1, "0");
    EXPECT_EQ(Response2, "OK");

    // Readings are unsigned: the top of the range is no negative number; a positive result is
    // no failure.
    expectAdcRead({65535, 1, 7}, 3);
    wrapper.Get_ADC_Data(adcTexts, Response1, Response2);
    EXPECT_EQ(adcTexts, (std::array<std::string, 3>{"65535", "1", "7"}));
    EXPECT_EQ(Response1, "3");
    EXPECT_EQ(Response2, "OK");
}

TEST_F(DeviceActionsTest, FailedAdcReadAfterAGoodOneShowsNoReadings)
{
    expectAdcRead({10, 20, 30}, 0);
    wrapper.Get_ADC_Data(adcTexts, Response1, Response2);
    ASSERT_EQ(adcTexts[0], "10");

    // A failing call leaves the earlier values in the buffer; they must not reappear. -1: every
    // negative result is a failure.
    for (const int32_t result : {-1, -3}) {
        SCOPED_TRACE(result);
        EXPECT_CALL(library, GetAdcData(_)).WillOnce(Return(result));
        wrapper.Get_ADC_Data(adcTexts, Response1, Response2);
        EXPECT_EQ(adcTexts, (std::array<std::string, 3>{"", "", ""}));
        EXPECT_EQ(Response1, std::to_string(result));
        EXPECT_EQ(Response2, "FAIL");
        EXPECT_EQ(wrapper.AdcValues[0], 10); // the buffer is not cleared, only not shown
    }
}

struct ActionCase
{
    const char* name;
    ExpectCall expect;
    RunOperation run;
};

const std::vector<ActionCase> kActionsWithValidTexts{
    {"Reset_Device", [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, ResetDevice()).WillOnce(Return(r)); },
     [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Reset_Device(r1, r2); }},
    {"Clear_Int_Pin_State",
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, ClearInterruptPinState()).WillOnce(Return(r)); },
     [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Clear_Int_Pin_State(r1, r2); }},
    // With the pin texts "$3" and "1": the pin first, the value second.
    {"Write_GPIO_PinValue",
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, WriteGpioPinValue(3, 1)).WillOnce(Return(r)); },
     [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Write_GPIO_PinValue("$3", "1", r1, r2); }},
    // The value read is the result itself.
    {"Read_GPIO_PinValue",
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, ReadGpioPinValue(1)).WillOnce(Return(r)); },
     [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Read_GPIO_PinValue("1", r1, r2); }},
};

TEST_F(DeviceActionsTest, ResultIsShownAndItsSignDecides)
{
    for (const ActionCase& action : kActionsWithValidTexts)
        checkOutcomes(action.name, action.expect, action.run, {{0, "0", "OK"}, {1, "1", "OK"}, {-3, "-3", "FAIL"}});
}

TEST_F(DeviceActionsTest, PinTextsThatAreUntouchedOrEmptyGiveTheRejectionPairWithoutACall)
{
    // No call is expected: the strict mock fails the test on any.
    for (const std::string pin : {"R_Pin_Number", "", "-1", " 1"}) {
        Response1 = Response2 = "stale";
        wrapper.Read_GPIO_PinValue(pin, Response1, Response2);
        EXPECT_EQ(Response1, "-66") << "pin text '" << pin << "'";
        EXPECT_EQ(Response2, "NoHEX") << "pin text '" << pin << "'";
    }
    for (const auto& [pin, value] : std::vector<std::pair<std::string, std::string>>{
             {"1", ""}, {"1", "W_Pin_Value"}, {"W_Pin_Number", "1"}, {"", ""}, {"1A", "x"}}) {
        Response1 = Response2 = "stale";
        wrapper.Write_GPIO_PinValue(pin, value, Response1, Response2);
        EXPECT_EQ(Response1, "-66") << "texts '" << pin << "', '" << value << "'";
        EXPECT_EQ(Response2, "NoHEX") << "texts '" << pin << "', '" << value << "'";
    }
}

TEST_F(DeviceActionsTest, UnconvertibleTextStopsBeforeTheCallWithEmptyOutputs)
{
    EXPECT_TRUE(raisesConversionError([&] { wrapper.Read_GPIO_PinValue("1A", Response1, Response2); }, "1A"));
    EXPECT_EQ(Response1, "");
    EXPECT_EQ(Response2, "");

    // The pin is converted before the value, so the pin is the text named.
    Response1 = Response2 = "stale";
    EXPECT_TRUE(raisesConversionError([&] { wrapper.Write_GPIO_PinValue("FF", "$", Response1, Response2); }, "FF"));
    EXPECT_EQ(Response1, "");
    EXPECT_EQ(Response2, "");
}

} // namespace
