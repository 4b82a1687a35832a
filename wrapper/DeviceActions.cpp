#include "DeviceWrapper.h"

#include "OperationFrame.h"

#include <cstddef>

// The device actions: reset, the three ADC readings, the interrupt pin's state and single GPIO
// pins. All five run in out style and answer by the sign of the library's result; a value read
// from a GPIO pin is that result itself.

void DeviceWrapper::Reset_Device(std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::ResetDevice);
}

void DeviceWrapper::Get_ADC_Data(AdcTexts& adcTexts, std::string& Response1, std::string& Response2)
{
    // The readings are shown only when the library reports success, never values left in
    // AdcValues by an earlier call.
    for (std::string& text : adcTexts)
        text.clear();
    const auto result = frame::runOut(library_, Response1, Response2, frame::signStatus,
                                      [this](BridgeLibrary& library) { return library.GetAdcData(AdcValues.data()); });
    if (!result || *result < 0)
        return;
    for (std::size_t channel = 0; channel < adcTexts.size(); ++channel)
        adcTexts[channel] = std::to_string(AdcValues[channel]);
}

void DeviceWrapper::Clear_Int_Pin_State(std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::ClearInterruptPinState);
}

void DeviceWrapper::Read_GPIO_PinValue(const std::string& pinNumber, std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::ReadGpioPinValue, pinNumber);
}

void DeviceWrapper::Write_GPIO_PinValue(const std::string& pinNumber, const std::string& pinValue,
                                        std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::WriteGpioPinValue, pinNumber,
                  pinValue);
}
