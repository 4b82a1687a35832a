#pragma once

// Which wrapper operation calls each library function. The operations are named like the
// window's buttons that call them, so this is also how a person at the window knows a
// function: GetUsbStringManufacturer is what "Get_Manufacturer" calls. One operation may call
// two functions (Get_VID_PID reads the VID, then the PID).

#include "BridgeFunctions.h"

#include <array>
#include <string_view>

namespace mcp2221 {

struct CallingOperation
{
    std::string_view function;
    std::string_view operation;
};

// In BridgeLibrary's order, one entry per function.
inline constexpr std::array<CallingOperation, bridge_functions_check::kFunctionCount> kCallingOperations{{
    {"DllInit", "DLLStart"},
    {"GetDevCount", "Get_Device_Count"},
    {"GetConnectionStatus", "Get_Connection_Status"},
    {"GetUsbVid", "Get_VID_PID"},
    {"GetUsbPid", "Get_VID_PID"},
    {"SetUsbVidPid", "Set_VID_PID"},
    {"GetUsbPowerSource", "Get_Power_Source"},
    {"SetUsbPowerSource", "Set_Power_Source"},
    {"GetUsbRemoteWakeupEnable", "Get_Rem_Wakeup_Enable"},
    {"GetSerialNumberEnumerationEnable", "Get_Ser_Num_En_Enable"},
    {"SetUsbRemoteWakeupEnable", "Set_Rem_Wakeup_Enable"},
    {"SetSerialNumberEnumerationEnable", "Set_Ser_Num_En_Enable"},
    {"GetUsbCurrentRequirement", "Get_Current_Requirement"},
    {"SetUsbCurrentRequirement", "Set_Current_Requirement"},
    {"GetUsbStringManufacturer", "Get_Manufacturer"},
    {"GetUsbStringDescriptor", "Get_Descriptor"},
    {"GetSerialNumber", "Get_Ser_Number"},
    {"GetFactorySerialNumber", "Get_Fac_Ser_Number"},
    {"GetFirmwareVersion", "Get_Firmware_Version"},
    {"GetHardwareVersion", "Get_Hardware_Version"},
    {"GetInterruptPinMode", "Get_Int_Pin_Mode"},
    {"SetInterruptPinMode", "Set_Int_Pin_Mode"},
    {"GetClockPinDividerValue", "Get_Clock_Pin_Div_Val"},
    {"GetClockPinDutyCycle", "Get_Clock_Pin_Duty_Cycle"},
    {"SetClockPinConfiguration", "Set_Clock_Pin_Config"},
    {"GetGpPinConfiguration", "Get_GP_Pin_Config"},
    {"SetGpPinConfiguration", "Set_GP_Pin_Config"},
    {"GetGpPinDirection", "Get_GP_Pin_Dir"},
    {"SetGpPinDirection", "Set_GP_Pin_Dir"},
    {"GetDacVoltageReference", "Get_DAC_Vref"},
    {"GetAdcVoltageReference", "Get_ADC_Ref"},
    {"GetDacValue", "Get_DAC_Value"},
    {"SetDacVoltageReference", "Set_DAC_Vref"},
    {"SetAdcVoltageReference", "Set_ADC_Ref"},
    {"SetDacValue", "Set_DAC_Value"},
    {"GetInitialPinValueLedUartTx", "Get_In_Pin_Val_LEDUartTx"},
    {"GetInitialPinValueLedUartRx", "Get_In_Pin_Val_LEDUartRx"},
    {"GetInitialPinValueLedI2c", "Get_In_Pin_Val_LEDI2C"},
    {"GetInitialPinValueSspnd", "Get_In_Pin_Val_Sspnd"},
    {"GetInitialPinValueUsbcfg", "Get_In_Pin_Val_USBcfg"},
    {"SetInitialPinValueLedUartTx", "Set_In_Pin_Val_LEDUartTx"},
    {"SetInitialPinValueLedUartRx", "Set_In_Pin_Val_LEDUartRx"},
    {"SetInitialPinValueLedI2c", "Set_In_Pin_Val_LEDI2C"},
    {"SetInitialPinValueSspnd", "Set_In_Pin_Val_Sspnd"},
    {"SetInitialPinValueUsbcfg", "Set_In_Pin_Val_USBcfg"},
    {"ResetDevice", "Reset_Device"},
    {"ClearInterruptPinState", "Clear_Int_Pin_State"},
    {"StopI2cDataTransfer", "Stop_I2C_DataTransfer"},
    {"GetAdcData", "Get_ADC_Data"},
    {"ReadGpioPinValue", "Read_GPIO_PinValue"},
    {"WriteGpioPinValue", "Write_GPIO_PinValue"},
    {"WriteI2cData", "Write_I2C_Data"},
    {"ReadI2cData", "Read_I2C_Data"},
}};

// The operation that calls `function`; empty for a name that is no library function.
constexpr std::string_view operationCalling(std::string_view function)
{
    for (const CallingOperation& entry : kCallingOperations)
        if (entry.function == function)
            return entry.operation;
    return {};
}

// Whether the operation that calls `function` calls another function too.
constexpr bool operationCallsMore(std::string_view function)
{
    const std::string_view operation = operationCalling(function);
    int calls = 0;
    for (const CallingOperation& entry : kCallingOperations)
        calls += entry.operation == operation ? 1 : 0;
    return calls > 1;
}

namespace calling_operations_check {
// The table and BRIDGE_LIBRARY_FUNCTIONS name the same functions in the same order.
#define CALLING_OPERATIONS_NAME(name, arity, types) #name,
inline constexpr std::array<std::string_view, bridge_functions_check::kFunctionCount> kNames{
    BRIDGE_LIBRARY_FUNCTIONS(CALLING_OPERATIONS_NAME)};
#undef CALLING_OPERATIONS_NAME
static_assert([] {
    for (std::size_t k = 0; k < kNames.size(); ++k)
        if (kNames[k] != kCallingOperations[k].function)
            return false;
    return true;
}());
} // namespace calling_operations_check

} // namespace mcp2221
