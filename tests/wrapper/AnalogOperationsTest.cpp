// The analog references, the DAC value and the initial pin values: which library function each
// operation calls with which values, and how Response2 reads the result.

#include "support/WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::Return;

namespace {

using Getter = void (DeviceWrapper::*)(std::string&, std::string&);
using OneTextSetter = void (DeviceWrapper::*)(const std::string&, std::string&, std::string&);
using TwoTextSetter = void (DeviceWrapper::*)(const std::string&, const std::string&, std::string&, std::string&);

// A getter row joins a wrapper operation to the library call it must make. Rows go to
// checkOutcomes together with a table of results and expected texts, so one row serves for
// failing, zero and positive results alike. The getters take no input text, only the two outputs,
// which is why a plain member pointer is enough here while the setters need a callable.
struct GetterCase
{
    const char* name;
    Getter operation;
    // Takes the result as a parameter because each outcome needs its own expectation: WillOnce
    // covers a single call, and a second call on the same expectation would fail the test.
    ExpectCall expect;
};

// Setters differ in how many texts they take, so a row hides the operation behind `run` and keeps
// its texts in a vector. That lets the tests below loop over one-text and two-text setters with
// the same code.
struct SetterCase
{
    const char* name;
    // The texts are passed in rather than captured, so the rejection test can run the same setter
    // with one of them replaced.
    std::function<void(DeviceWrapper&, const std::vector<std::string>&, std::string&, std::string&)> run;
    std::vector<std::string> texts; // valid argument texts; `expect` names their converted values
    ExpectCall expect;
};

// Needs a row with two texts, since at(1) throws std::out_of_range on a shorter list. The member
// pointer is captured by value because the lambda lives on in kSetters after this function has
// returned.
SetterCase twoTextSetter(const char* name, TwoTextSetter operation, std::vector<std::string> texts, ExpectCall expect)
{
    return {name,
            [operation](DeviceWrapper& w, const std::vector<std::string>& t, std::string& r1, std::string& r2) {
                (w.*operation)(t.at(0), t.at(1), r1, r2);
            },
            std::move(texts), std::move(expect)};
}

// Reads only the first text. A second one in the row would be ignored by the setter, yet the
// rejection test would still replace it and expect a rejection, so such a row must hold exactly
// one text.
SetterCase oneTextSetter(const char* name, OneTextSetter operation, std::vector<std::string> texts, ExpectCall expect)
{
    return {name,
            [operation](DeviceWrapper& w, const std::vector<std::string>& t, std::string& r1, std::string& r2) {
                (w.*operation)(t.at(0), r1, r2);
            },
            std::move(texts), std::move(expect)};
}

// Kept apart from kSignGetters because a result that is not negative is decoded here: 2 must read
// "2.048V", where the other list expects "OK". A new getter belongs in the list whose table
// matches its Response2.
const std::vector<GetterCase> kReferenceGetters{
    {"Get_DAC_Vref", &DeviceWrapper::Get_DAC_Vref,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetDacVoltageReference()).WillOnce(Return(r)); }},
    {"Get_ADC_Ref", &DeviceWrapper::Get_ADC_Ref,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetAdcVoltageReference()).WillOnce(Return(r)); }},
};

const std::vector<GetterCase> kSignGetters{
    {"Get_DAC_Value", &DeviceWrapper::Get_DAC_Value,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetDacValue()).WillOnce(Return(r)); }},
    {"Get_In_Pin_Val_LEDUartTx", &DeviceWrapper::Get_In_Pin_Val_LEDUartTx,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetInitialPinValueLedUartTx()).WillOnce(Return(r)); }},
    {"Get_In_Pin_Val_LEDUartRx", &DeviceWrapper::Get_In_Pin_Val_LEDUartRx,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetInitialPinValueLedUartRx()).WillOnce(Return(r)); }},
    {"Get_In_Pin_Val_LEDI2C", &DeviceWrapper::Get_In_Pin_Val_LEDI2C,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetInitialPinValueLedI2c()).WillOnce(Return(r)); }},
    {"Get_In_Pin_Val_Sspnd", &DeviceWrapper::Get_In_Pin_Val_Sspnd,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetInitialPinValueSspnd()).WillOnce(Return(r)); }},
    {"Get_In_Pin_Val_USBcfg", &DeviceWrapper::Get_In_Pin_Val_USBcfg,
     [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, GetInitialPinValueUsbcfg()).WillOnce(Return(r)); }},
};

// Selector first, value second; the values differ so that a swap shows.
const std::vector<SetterCase> kSetters{
    twoTextSetter(
        "Set_DAC_Vref", &DeviceWrapper::Set_DAC_Vref, {"1", "$3"},
        [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetDacVoltageReference(1, 3)).WillOnce(Return(r)); }),
    twoTextSetter("Set_DAC_Value", &DeviceWrapper::Set_DAC_Value, {"0", "$1F"},
                  [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetDacValue(0, 31)).WillOnce(Return(r)); }),
    twoTextSetter(
        "Set_ADC_Ref", &DeviceWrapper::Set_ADC_Ref, {"$0001", "2"},
        [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetAdcVoltageReference(1, 2)).WillOnce(Return(r)); }),
    oneTextSetter(
        "Set_In_Pin_Val_LEDUartTx", &DeviceWrapper::Set_In_Pin_Val_LEDUartTx, {"1"},
        [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetInitialPinValueLedUartTx(1)).WillOnce(Return(r)); }),
    oneTextSetter(
        "Set_In_Pin_Val_LEDUartRx", &DeviceWrapper::Set_In_Pin_Val_LEDUartRx, {"0"},
        [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetInitialPinValueLedUartRx(0)).WillOnce(Return(r)); }),
    oneTextSetter(
        "Set_In_Pin_Val_LEDI2C", &DeviceWrapper::Set_In_Pin_Val_LEDI2C, {"$FFFFFFFF"},
        [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetInitialPinValueLedI2c(-1)).WillOnce(Return(r)); }),
    oneTextSetter(
        "Set_In_Pin_Val_Sspnd", &DeviceWrapper::Set_In_Pin_Val_Sspnd, {"1"},
        [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetInitialPinValueSspnd(1)).WillOnce(Return(r)); }),
    oneTextSetter(
        "Set_In_Pin_Val_USBcfg", &DeviceWrapper::Set_In_Pin_Val_USBcfg, {"12"},
        [](MockBridgeLibrary& l, int32_t r) { EXPECT_CALL(l, SetInitialPinValueUsbcfg(12)).WillOnce(Return(r)); }),
};

class AnalogOperationsTest : public WrapperTest
{
protected:
    // Puts a text into both outputs that no expected outcome contains, so an operation that leaves
    // an output unwritten is noticed.
    void stale() { Response1 = Response2 = "stale"; }
};

TEST_F(AnalogOperationsTest, ReferenceGettersDecodeTheReferenceCode)
{
    // The lowest 32-bit value is built by subtraction because 2147483648 by itself does not fit a
    // 32-bit int.
    const std::vector<Outcome> table{
        {-2147483647 - 1, "-2147483648", "FAIL"},
        {-1, "-1", "FAIL"},
        {0, "0", "Vdd (default)"},
        {1, "1", "1.024V"},
        {2, "2", "2.048V"},
        {3, "3", "4.096V"},
        {4, "4", ""}, // no name for the code: Response2 stays empty, not "OK" and not stale
        {255, "255", ""},
    };
    for (const GetterCase& getter : kReferenceGetters)
        checkOutcomes(getter.name, getter.expect, getter.operation, table);
}

TEST_F(AnalogOperationsTest, OtherGettersShowTheValueAndItsSign)
{
    // 2 and 31 are values, not reference codes: no decoded text.
    const std::vector<Outcome> table{{-4, "-4", "FAIL"}, {0, "0", "OK"}, {2, "2", "OK"}, {31, "31", "OK"}};
    for (const GetterCase& getter : kSignGetters)
        checkOutcomes(getter.name, getter.expect, getter.operation, table);
}

// The expectations in kSetters hold the converted numbers, so this also checks the conversion:
// "$1F" must arrive as 31, "$0001" as 1, and "$FFFFFFFF" as -1, the same 32 bits read as a signed
// number.
TEST_F(AnalogOperationsTest, SettersPassTheirValuesInOrderAndAnswerBySign)
{
    const std::vector<Outcome> table{{-2, "-2", "FAIL"}, {0, "0", "OK"}, {7, "7", "OK"}};
    // The lambda fits `run` to the two-output form of the getters by supplying the row's valid
    // texts. It refers to the current row, so it must not be kept beyond this loop pass.
    for (const SetterCase& setter : kSetters)
        checkOutcomes(
            setter.name, setter.expect,
            [&](DeviceWrapper& w, std::string& r1, std::string& r2) { setter.run(w, setter.texts, r1, r2); }, table);
}

// No EXPECT_CALL is set anywhere in this test, so a library call made before all texts are checked
// fails on the strict mock. Three two-text and five one-text setters with five rejected texts each
// give 55 runs.
TEST_F(AnalogOperationsTest, SettersRejectUntouchedEmptyOrForeignTextsWithoutACall)
{
    for (const SetterCase& setter : kSetters) {
        // Each text in turn replaced by a rejected one, the others valid.
        for (size_t i = 0; i < setter.texts.size(); ++i)
            for (const char* rejected : {"", "Which_To_Set", "New_Pin_Val", "-1", " 1"}) {
                // A fresh copy for each run keeps every other text valid, so the rejection can
                // only come from text i. For Set_DAC_Vref with i = 1 and "-1" the setter gets "1"
                // and "-1".
                std::vector<std::string> texts = setter.texts;
                texts[i] = rejected;
                // The quotes make the empty text and the leading space of " 1" visible in a
                // failure message.
                SCOPED_TRACE(std::string(setter.name) + " text " + std::to_string(i) + " '" + rejected + "'");
                // Must be repeated for each run: otherwise the "-66" and "NoHEX" left by the run
                // before would satisfy the checks even if this one wrote nothing.
                stale();
                setter.run(wrapper, texts, Response1, Response2);
                EXPECT_EQ(Response1, "-66");
                EXPECT_EQ(Response2, "NoHEX");
            }
    }
}

// "1A" is not answered with the "NoHEX" pair like the texts above; it gets past that check and
// fails in the conversion, which raises an error naming the text. Callers therefore have two kinds
// of bad input to handle.
TEST_F(AnalogOperationsTest, UnconvertibleTextEscapesWithBothOutputsEmpty)
{
    // With stale outputs beforehand, the empty strings checked below prove that the operation
    // cleared both before the error left it.
    stale();
    EXPECT_TRUE(raisesConversionError([&] { wrapper.Set_In_Pin_Val_Sspnd("1A", Response1, Response2); }, "1A"));
    EXPECT_EQ(Response1, "");
    EXPECT_EQ(Response2, "");

    // The selector is converted first, so it is the one named.
    EXPECT_TRUE(raisesConversionError([&] { wrapper.Set_DAC_Value("FF", "$", Response1, Response2); }, "FF"));
}

} // namespace
