// The table of which operation calls each library function (wrapper/CallingOperations.h) against
// the operations themselves: each operation, given valid texts, calls exactly the functions the
// table gives it, and every function has its operation.

#include "wrapper/CallingOperations.h"
#include "doubles/RecordingLibrary.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Somewhere for an operation to write its results. The tests here compare only the library calls
// recorded, never these texts, so which member a table row passes in which position has no effect
// on the outcome.
struct Outputs
{
    // Separate strings, so that an operation with several text outputs gets a different one for
    // each: Get_VID_PID takes three in one call.
    std::string r1, r2, r3, r4;
    // Zero-filled, and handed over as a bare pointer by the rows that pass buffer.data(), such as
    // Get_Manufacturer; those calls carry no length, so the array must be large enough for
    // whatever the operation writes.
    std::array<uint8_t, 64> buffer{};
    // Three of them because Get_GP_Pin_Config fills three sets of pin texts in a single call.
    PinTexts pins1, pins2, pins3;
    AdcTexts adc;
    // Receives what Read_I2C_Data writes; the input of Write_I2C_Data is the constant of the same
    // name in operations().
    I2cDataTexts data;
};

using Call = std::function<void(DeviceWrapper&, Outputs&)>;

// Every operation with valid argument texts: "1" wherever a number goes.
const std::vector<std::pair<std::string, Call>>& operations()
{
    // Static, like the data below, so that the lambdas can use it without a capture. As an
    // ordinary local it would have to be captured, and would be gone by the time the lambdas run,
    // after this function has returned.
    static const PinTexts ones{"1", "1", "1", "1"};
    // Built by a lambda that runs once, so the texts can be filled and still end up const.
    static const I2cDataTexts data = [] {
        I2cDataTexts texts;
        // Sets every element, whatever the size of the array, so no count has to be kept in step
        // here.
        texts.fill("1");
        return texts;
    }();
    // Each name is compared with the operation names in kCallingOperations, so it must match them
    // exactly. A misspelt one would find no entries, and its expected set would be empty. A new
    // operation needs a row here to be exercised.
    static const std::vector<std::pair<std::string, Call>> all{
        {"DLLStart", [](DeviceWrapper& w, Outputs& o) { w.DLLStart(o.r1, o.r2); }},
        {"Get_Connection_Status", [](DeviceWrapper& w, Outputs& o) { w.Get_Connection_Status(o.r1, o.r2); }},
        {"Get_Device_Count", [](DeviceWrapper& w, Outputs& o) { w.Get_Device_Count(o.r1); }},
        {"Get_VID_PID", [](DeviceWrapper& w, Outputs& o) { w.Get_VID_PID(o.r1, o.r2, o.r3); }},
        {"Set_VID_PID", [](DeviceWrapper& w, Outputs& o) { w.Set_VID_PID("1", "1", o.r1, o.r2); }},
        {"Get_Power_Source", [](DeviceWrapper& w, Outputs& o) { w.Get_Power_Source(o.r2, o.r1); }},
        {"Set_Power_Source", [](DeviceWrapper& w, Outputs& o) { w.Set_Power_Source("1", o.r1, o.r2); }},
        {"Get_Rem_Wakeup_Enable", [](DeviceWrapper& w, Outputs& o) { w.Get_Rem_Wakeup_Enable(o.r1, o.r2); }},
        {"Set_Rem_Wakeup_Enable", [](DeviceWrapper& w, Outputs& o) { w.Set_Rem_Wakeup_Enable("1", o.r1, o.r2); }},
        {"Get_Current_Requirement", [](DeviceWrapper& w, Outputs& o) { w.Get_Current_Requirement(o.r1, o.r2); }},
        {"Set_Current_Requirement", [](DeviceWrapper& w, Outputs& o) { w.Set_Current_Requirement("1", o.r1, o.r2); }},
        {"Get_Manufacturer", [](DeviceWrapper& w, Outputs& o) { w.Get_Manufacturer(o.buffer.data(), o.r1); }},
        {"Get_Descriptor", [](DeviceWrapper& w, Outputs& o) { w.Get_Descriptor(o.buffer.data(), o.r1); }},
        {"Get_Ser_Number", [](DeviceWrapper& w, Outputs& o) { w.Get_Ser_Number(o.buffer.data(), o.r1); }},
        {"Get_Fac_Ser_Number", [](DeviceWrapper& w, Outputs& o) { w.Get_Fac_Ser_Number(o.buffer.data(), o.r1); }},
        {"Get_Ser_Num_En_Enable", [](DeviceWrapper& w, Outputs& o) { w.Get_Ser_Num_En_Enable(o.r1, o.r2); }},
        {"Set_Ser_Num_En_Enable", [](DeviceWrapper& w, Outputs& o) { w.Set_Ser_Num_En_Enable("1", o.r1, o.r2); }},
        {"Get_Firmware_Version",
         [](DeviceWrapper& w, Outputs& o) { w.Get_Firmware_Version(o.buffer.data(), o.r1, o.r2); }},
        {"Get_Hardware_Version",
         [](DeviceWrapper& w, Outputs& o) { w.Get_Hardware_Version(o.buffer.data(), o.r1, o.r2); }},
        {"Get_Int_Pin_Mode", [](DeviceWrapper& w, Outputs& o) { w.Get_Int_Pin_Mode("1", o.r1, o.r2); }},
        {"Set_Int_Pin_Mode", [](DeviceWrapper& w, Outputs& o) { w.Set_Int_Pin_Mode("1", "1", o.r1, o.r2); }},
        {"Get_Clock_Pin_Div_Val", [](DeviceWrapper& w, Outputs& o) { w.Get_Clock_Pin_Div_Val("1", o.r1, o.r2, o.r3); }},
        {"Get_Clock_Pin_Duty_Cycle",
         [](DeviceWrapper& w, Outputs& o) { w.Get_Clock_Pin_Duty_Cycle("1", o.r1, o.r2, o.r3); }},
        {"Set_Clock_Pin_Config",
         [](DeviceWrapper& w, Outputs& o) { w.Set_Clock_Pin_Config("1", "1", "1", o.r1, o.r2); }},
        {"Get_GP_Pin_Config",
         [](DeviceWrapper& w, Outputs& o) { w.Get_GP_Pin_Config("1", o.pins1, o.pins2, o.pins3, o.r1, o.r2); }},
        {"Set_GP_Pin_Config",
         [](DeviceWrapper& w, Outputs& o) { w.Set_GP_Pin_Config("1", ones, ones, ones, o.r1, o.r2); }},
        {"Get_GP_Pin_Dir", [](DeviceWrapper& w, Outputs& o) { w.Get_GP_Pin_Dir("1", "1", o.r1, o.r2); }},
        {"Set_GP_Pin_Dir", [](DeviceWrapper& w, Outputs& o) { w.Set_GP_Pin_Dir("1", "1", "1", o.r1, o.r2); }},
        {"Get_DAC_Vref", [](DeviceWrapper& w, Outputs& o) { w.Get_DAC_Vref(o.r1, o.r2); }},
        {"Set_DAC_Vref", [](DeviceWrapper& w, Outputs& o) { w.Set_DAC_Vref("1", "1", o.r1, o.r2); }},
        {"Get_DAC_Value", [](DeviceWrapper& w, Outputs& o) { w.Get_DAC_Value(o.r1, o.r2); }},
        {"Set_DAC_Value", [](DeviceWrapper& w, Outputs& o) { w.Set_DAC_Value("1", "1", o.r1, o.r2); }},
        {"Get_ADC_Ref", [](DeviceWrapper& w, Outputs& o) { w.Get_ADC_Ref(o.r1, o.r2); }},
        {"Set_ADC_Ref", [](DeviceWrapper& w, Outputs& o) { w.Set_ADC_Ref("1", "1", o.r1, o.r2); }},
        {"Get_In_Pin_Val_LEDUartTx", [](DeviceWrapper& w, Outputs& o) { w.Get_In_Pin_Val_LEDUartTx(o.r1, o.r2); }},
        {"Set_In_Pin_Val_LEDUartTx", [](DeviceWrapper& w, Outputs& o) { w.Set_In_Pin_Val_LEDUartTx("1", o.r1, o.r2); }},
        {"Get_In_Pin_Val_LEDUartRx", [](DeviceWrapper& w, Outputs& o) { w.Get_In_Pin_Val_LEDUartRx(o.r1, o.r2); }},
        {"Set_In_Pin_Val_LEDUartRx", [](DeviceWrapper& w, Outputs& o) { w.Set_In_Pin_Val_LEDUartRx("1", o.r1, o.r2); }},
        {"Get_In_Pin_Val_LEDI2C", [](DeviceWrapper& w, Outputs& o) { w.Get_In_Pin_Val_LEDI2C(o.r1, o.r2); }},
        {"Set_In_Pin_Val_LEDI2C", [](DeviceWrapper& w, Outputs& o) { w.Set_In_Pin_Val_LEDI2C("1", o.r1, o.r2); }},
        {"Get_In_Pin_Val_Sspnd", [](DeviceWrapper& w, Outputs& o) { w.Get_In_Pin_Val_Sspnd(o.r1, o.r2); }},
        {"Set_In_Pin_Val_Sspnd", [](DeviceWrapper& w, Outputs& o) { w.Set_In_Pin_Val_Sspnd("1", o.r1, o.r2); }},
        {"Get_In_Pin_Val_USBcfg", [](DeviceWrapper& w, Outputs& o) { w.Get_In_Pin_Val_USBcfg(o.r1, o.r2); }},
        {"Set_In_Pin_Val_USBcfg", [](DeviceWrapper& w, Outputs& o) { w.Set_In_Pin_Val_USBcfg("1", o.r1, o.r2); }},
        {"Reset_Device", [](DeviceWrapper& w, Outputs& o) { w.Reset_Device(o.r1, o.r2); }},
        {"Get_ADC_Data", [](DeviceWrapper& w, Outputs& o) { w.Get_ADC_Data(o.adc, o.r1, o.r2); }},
        {"Clear_Int_Pin_State", [](DeviceWrapper& w, Outputs& o) { w.Clear_Int_Pin_State(o.r1, o.r2); }},
        {"Read_GPIO_PinValue", [](DeviceWrapper& w, Outputs& o) { w.Read_GPIO_PinValue("1", o.r1, o.r2); }},
        {"Write_GPIO_PinValue", [](DeviceWrapper& w, Outputs& o) { w.Write_GPIO_PinValue("1", "1", o.r1, o.r2); }},
        {"Write_I2C_Data", [](DeviceWrapper& w, Outputs& o) { w.Write_I2C_Data("1", data, "1", "1", o.r1, o.r2); }},
        {"Read_I2C_Data", [](DeviceWrapper& w, Outputs& o) { w.Read_I2C_Data("1", "1", "1", o.data, o.r1, o.r2); }},
        {"Stop_I2C_DataTransfer", [](DeviceWrapper& w, Outputs& o) { w.Stop_I2C_DataTransfer(o.r1, o.r2); }},
    };
    // The vector is static, so the returned reference stays valid and later calls reuse the same
    // rows.
    return all;
}

// The function of a recorded call line: its name up to the opening bracket.
std::string functionOf(const std::string& line)
{
    // For "ResetDevice()" the bracket is at 11, which leaves "ResetDevice". Without a bracket,
    // find gives npos and the whole line is returned.
    return line.substr(0, line.find('('));
}

} // namespace

// Works in both directions: the loop over the operations compares each one's recorded calls with
// its table entries, and the loop over the table then looks for functions that no operation
// reached.
TEST(CallingOperations, EachOperationCallsTheFunctionsTheTableGivesIt)
{
    // Gathers the called functions across all operations for the check after the loop.
    std::set<std::string> seen;
    for (const auto& [operation, call] : operations()) {
        // A new library for each operation, so that its record holds no calls of the one before.
        // It is declared ahead of the wrapper built on it and is therefore destroyed after it.
        RecordingLibrary library;
        DeviceWrapper wrapper(library);
        Outputs outputs;
        call(wrapper, outputs);
        // A set, so the order of the calls and any repeats do not count, only which functions were
        // called.
        std::set<std::string> called;
        for (const std::string& line : library.calls)
            called.insert(functionOf(line));
        std::set<std::string> expected;
        // The whole table is scanned because one operation can own several entries, one for each
        // function it calls.
        for (const mcp2221::CallingOperation& entry : mcp2221::kCallingOperations)
            if (entry.operation == operation)
                expected.insert(std::string(entry.function));
        // Equality catches a call the table lacks as well as an entry that is never called. EXPECT
        // rather than ASSERT lets the remaining operations run after a mismatch.
        EXPECT_EQ(called, expected) << operation;
        seen.insert(called.begin(), called.end());
    }
    // Needed besides the comparison above, which never looks at an entry whose operation has no
    // row in operations().
    for (const mcp2221::CallingOperation& entry : mcp2221::kCallingOperations)
        EXPECT_TRUE(seen.count(std::string(entry.function))) << entry.function << " is called by no operation";
}

// Checks the two lookups on the table directly, with no wrapper or library involved; both take the
// name of a library function, not of an operation.
TEST(CallingOperations, NamesTheOperationAndWhetherItCallsMore)
{
    EXPECT_EQ(mcp2221::operationCalling("GetUsbStringManufacturer"), "Get_Manufacturer");
    EXPECT_EQ(mcp2221::operationCalling("GetUsbPid"), "Get_VID_PID");
    // An unknown function gives an empty name.
    EXPECT_EQ(mcp2221::operationCalling("NoSuchFunction"), "");
    // Get_VID_PID needs more than one library call, whereas the vendor and product IDs are set
    // together by a single one.
    EXPECT_TRUE(mcp2221::operationCallsMore("GetUsbVid"));
    EXPECT_FALSE(mcp2221::operationCallsMore("SetUsbVidPid"));
}
