#pragma once

// Text-in, text-out operations over the bridge library. Every operation takes the texts the
// user typed, checks and converts them, calls one library function and gives back readable
// result texts: Response1 (the library's result in decimal, or a code of the wrapper's own)
// and Response2 (a status word such as "OK", "FAIL" or "NoHEX", or a decoded value).
//
// Argument texts come first, in the order of the library function's arguments, then the
// output texts. Two output styles exist: "out" operations empty every output on entry;
// "in/out" operations (DLLStart, Get_Connection_Status and the USB settings) write only what
// their rules name and leave the rest as passed in.

#include "BridgeLibrary.h"
#include "ChipFacts.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// True when every character of the text is "$", "0" to "9", "A" to "F" or "a" to "f".
// The empty text passes: emptiness is tested separately.
bool IsHexText(const std::string& text);

// Reads a 32-bit signed integer: decimal digits, or hexadecimal digits after a leading "$"
// whose 32 bits are taken as signed ($FFFFFFFF is -1). Throws ConversionError otherwise.
int32_t ParseIntText(const std::string& text);

// The one error a wrapper operation lets escape: a text that passed IsHexText but is no integer.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const std::string& text);
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// One text per byte of an I2C transfer, byte 0 first.
using I2cDataTexts = std::array<std::string, mcp2221::kMaxI2cTransfer>;
// One text per GP pin, GP0 first; one per ADC channel, ADC1 first.
using PinTexts = std::array<std::string, mcp2221::kPinCount>;
using AdcTexts = std::array<std::string, mcp2221::kAdcChannelCount>;

class DeviceWrapper
{
public:
    explicit DeviceWrapper(BridgeLibrary& library) : library_(library) {}

    // Connection (DeviceWrapper.cpp)
    void DLLStart(std::string& Response1, std::string& Response2);
    void Get_Connection_Status(std::string& statusText, std::string& codeText);
    void Get_Device_Count(std::string& countText);

    // USB settings (UsbOperations.cpp), in/out style
    void Get_VID_PID(std::string& vidText, std::string& pidText, std::string& Response1);
    void Set_VID_PID(const std::string& vidText, const std::string& pidText, std::string& Response1,
                     std::string& Response2);
    // Status word first, unlike every other operation: the order its row on the USB page gives.
    void Get_Power_Source(std::string& Response2, std::string& Response1);
    void Set_Power_Source(const std::string& sourceText, std::string& Response1, std::string& Response2);
    void Get_Rem_Wakeup_Enable(std::string& Response1, std::string& Response2);
    void Set_Rem_Wakeup_Enable(const std::string& flagText, std::string& Response1, std::string& Response2);
    void Get_Current_Requirement(std::string& Response1, std::string& Response2);
    void Set_Current_Requirement(const std::string& currentText, std::string& Response1, std::string& Response2);
    void Get_Manufacturer(uint8_t* buffer, std::string& Response1);
    void Get_Descriptor(uint8_t* buffer, std::string& Response1);
    void Get_Ser_Number(uint8_t* buffer, std::string& Response1);
    void Get_Fac_Ser_Number(uint8_t* buffer, std::string& Response1);
    void Get_Ser_Num_En_Enable(std::string& Response1, std::string& Response2);
    void Set_Ser_Num_En_Enable(const std::string& flagText, std::string& Response1, std::string& Response2);
    void Get_Firmware_Version(uint8_t* buffer, std::string& Response1, std::string& Response2);
    void Get_Hardware_Version(uint8_t* buffer, std::string& Response1, std::string& Response2);

    // Pin functions (PinOperations.cpp)
    void Get_Int_Pin_Mode(const std::string& which, std::string& Response1, std::string& Response2);
    void Set_Int_Pin_Mode(const std::string& which, const std::string& mode, std::string& Response1,
                          std::string& Response2);
    void Get_Clock_Pin_Div_Val(const std::string& which, std::string& Response1, std::string& Response2,
                               std::string& divisorText);
    void Get_Clock_Pin_Duty_Cycle(const std::string& which, std::string& Response1, std::string& Response2,
                                  std::string& dutyCycleText);
    void Set_Clock_Pin_Config(const std::string& which, const std::string& clockDivider, const std::string& dutyCycle,
                              std::string& Response1, std::string& Response2);
    void Get_GP_Pin_Config(const std::string& which, PinTexts& designations, PinTexts& directions, PinTexts& latches,
                           std::string& Response1, std::string& Response2);
    void Set_GP_Pin_Config(const std::string& which, const PinTexts& designations, const PinTexts& directions,
                           const PinTexts& latches, std::string& Response1, std::string& Response2);
    void Get_GP_Pin_Dir(const std::string& which, const std::string& pinNumber, std::string& Response1,
                        std::string& Response2);
    void Set_GP_Pin_Dir(const std::string& which, const std::string& pinNumber, const std::string& direction,
                        std::string& Response1, std::string& Response2);

    // Analog references and power-up pin values (AnalogOperations.cpp)
    void Get_DAC_Vref(std::string& Response1, std::string& Response2);
    void Set_DAC_Vref(const std::string& selector, const std::string& reference, std::string& Response1,
                      std::string& Response2);
    void Get_DAC_Value(std::string& Response1, std::string& Response2);
    void Set_DAC_Value(const std::string& selector, const std::string& value, std::string& Response1,
                       std::string& Response2);
    void Get_ADC_Ref(std::string& Response1, std::string& Response2);
    void Set_ADC_Ref(const std::string& selector, const std::string& reference, std::string& Response1,
                     std::string& Response2);
    void Get_In_Pin_Val_LEDUartTx(std::string& Response1, std::string& Response2);
    void Set_In_Pin_Val_LEDUartTx(const std::string& value, std::string& Response1, std::string& Response2);
    void Get_In_Pin_Val_LEDUartRx(std::string& Response1, std::string& Response2);
    void Set_In_Pin_Val_LEDUartRx(const std::string& value, std::string& Response1, std::string& Response2);
    void Get_In_Pin_Val_LEDI2C(std::string& Response1, std::string& Response2);
    void Set_In_Pin_Val_LEDI2C(const std::string& value, std::string& Response1, std::string& Response2);
    void Get_In_Pin_Val_Sspnd(std::string& Response1, std::string& Response2);
    void Set_In_Pin_Val_Sspnd(const std::string& value, std::string& Response1, std::string& Response2);
    void Get_In_Pin_Val_USBcfg(std::string& Response1, std::string& Response2);
    void Set_In_Pin_Val_USBcfg(const std::string& value, std::string& Response1, std::string& Response2);

    // Device actions (DeviceActions.cpp)
    void Reset_Device(std::string& Response1, std::string& Response2);
    void Get_ADC_Data(AdcTexts& adcTexts, std::string& Response1, std::string& Response2);
    void Clear_Int_Pin_State(std::string& Response1, std::string& Response2);
    void Read_GPIO_PinValue(const std::string& pinNumber, std::string& Response1, std::string& Response2);
    void Write_GPIO_PinValue(const std::string& pinNumber, const std::string& pinValue, std::string& Response1,
                             std::string& Response2);

    // I2C transfers (I2cOperations.cpp)
    void Write_I2C_Data(const std::string& address, const I2cDataTexts& data, const std::string& length,
                        const std::string& speed, std::string& Response1, std::string& Response2);
    void Read_I2C_Data(const std::string& address, const std::string& length, const std::string& speed,
                       I2cDataTexts& data, std::string& Response1, std::string& Response2);
    void Stop_I2C_DataTransfer(std::string& Response1, std::string& Response2);

    // Buffers handed to the library by the GP pin configuration and ADC operations, GP0 and
    // channel 1 first. Each operation fills them before use.
    std::array<uint8_t, mcp2221::kPinCount> GpDesignations{};
    std::array<uint8_t, mcp2221::kPinCount> GpDirections{};
    std::array<uint8_t, mcp2221::kPinCount> GpOutputValues{};
    std::array<uint16_t, mcp2221::kAdcChannelCount> AdcValues{};

private:
    BridgeLibrary& library_;
};
