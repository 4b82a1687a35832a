/*
 * Each operation picks a BridgeLibrary member by pointer and passes it, with its input texts if it
 * has them, through getReference or runSigned to frame::runOut, along with the two response
 * strings. The choice of helper fixes the status function, and so what Response2 can say. The
 * operations share library_ and keep no state here. No text is parsed or range-checked at this
 * level.
 */
#include "DeviceWrapper.h"

#include "ChipFacts.h"
#include "OperationFrame.h"

#include <array>

// The analog settings and the power-up pin values: sixteen out-style operations that differ
// only in their library function, their arguments and how Response2 reads the result. The two
// reference getters decode the reference code; every other operation answers by the sign.

namespace {

// Reference codes 0 to 3 are named; a code of 4 or more is no failure, but has no name, so
// Response2 stays empty while Response1 still shows the number.
const char* referenceStatus(int32_t result)
{
    // This test has to come first: a negative result cast to size_t below would become a huge
    // index.
    if (result < 0)
        return "FAIL";
    // The size is cast to int32_t so that the comparison stays signed. Result 2 gives "2.048V" and
    // 3 is the last code with a name. The names are string literals, so the returned pointer stays
    // valid and nobody frees it.
    if (result < static_cast<int32_t>(mcp2221::kReferenceNames.size()))
        return mcp2221::kReferenceNames[static_cast<size_t>(result)];
    return nullptr;
}

// Passes no texts on, so it suits only library functions without parameters.
template <class Call>
void getReference(BridgeLibrary& library, Call call, std::string& Response1, std::string& Response2)
{
    frame::runOut(library, Response1, Response2, referenceStatus, call);
}

// Getters without a decoded value and all setters: Response1 is the result itself.
template <class Call, class... Texts>
void runSigned(BridgeLibrary& library, Call call, std::string& Response1, std::string& Response2, const Texts&... texts)
{
    // The texts travel in the order given here, which must be the library function's parameter
    // order, and their number must match its parameters.
    frame::runOut(library, Response1, Response2, frame::signStatus, call, texts...);
}

} // namespace

void DeviceWrapper::Get_DAC_Vref(std::string& Response1, std::string& Response2)
{
    getReference(library_, &BridgeLibrary::GetDacVoltageReference, Response1, Response2);
}

void DeviceWrapper::Set_DAC_Vref(const std::string& selector, const std::string& reference, std::string& Response1,
                                 std::string& Response2)
{
    // A setter's result is no reference code, so it goes through runSigned; getReference would
    // show a result of 0 as "Vdd (default)". The selector comes first because it is the library's
    // "which".
    runSigned(library_, &BridgeLibrary::SetDacVoltageReference, Response1, Response2, selector, reference);
}

void DeviceWrapper::Get_DAC_Value(std::string& Response1, std::string& Response2)
{
    // A DAC value of 2 is a plain number here; decoded as a reference it would wrongly read
    // "2.048V".
    runSigned(library_, &BridgeLibrary::GetDacValue, Response1, Response2);
}

void DeviceWrapper::Set_DAC_Value(const std::string& selector, const std::string& value, std::string& Response1,
                                  std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::SetDacValue, Response1, Response2, selector, value);
}

void DeviceWrapper::Get_ADC_Ref(std::string& Response1, std::string& Response2)
{
    // The ADC uses the same code table as the DAC, so code 1 reads "1.024V" for both.
    getReference(library_, &BridgeLibrary::GetAdcVoltageReference, Response1, Response2);
}

void DeviceWrapper::Set_ADC_Ref(const std::string& selector, const std::string& reference, std::string& Response1,
                                std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::SetAdcVoltageReference, Response1, Response2, selector, reference);
}

void DeviceWrapper::Get_In_Pin_Val_LEDUartTx(std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::GetInitialPinValueLedUartTx, Response1, Response2);
}

void DeviceWrapper::Set_In_Pin_Val_LEDUartTx(const std::string& value, std::string& Response1, std::string& Response2)
{
    // The function itself names the pin, so there is a value but no selector. The five setters of
    // this kind share one signature, so a mixed-up member pointer would still compile.
    runSigned(library_, &BridgeLibrary::SetInitialPinValueLedUartTx, Response1, Response2, value);
}

void DeviceWrapper::Get_In_Pin_Val_LEDUartRx(std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::GetInitialPinValueLedUartRx, Response1, Response2);
}

void DeviceWrapper::Set_In_Pin_Val_LEDUartRx(const std::string& value, std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::SetInitialPinValueLedUartRx, Response1, Response2, value);
}

void DeviceWrapper::Get_In_Pin_Val_LEDI2C(std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::GetInitialPinValueLedI2c, Response1, Response2);
}

void DeviceWrapper::Set_In_Pin_Val_LEDI2C(const std::string& value, std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::SetInitialPinValueLedI2c, Response1, Response2, value);
}

void DeviceWrapper::Get_In_Pin_Val_Sspnd(std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::GetInitialPinValueSspnd, Response1, Response2);
}

void DeviceWrapper::Set_In_Pin_Val_Sspnd(const std::string& value, std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::SetInitialPinValueSspnd, Response1, Response2, value);
}

void DeviceWrapper::Get_In_Pin_Val_USBcfg(std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::GetInitialPinValueUsbcfg, Response1, Response2);
}

void DeviceWrapper::Set_In_Pin_Val_USBcfg(const std::string& value, std::string& Response1, std::string& Response2)
{
    runSigned(library_, &BridgeLibrary::SetInitialPinValueUsbcfg, Response1, Response2, value);
}
