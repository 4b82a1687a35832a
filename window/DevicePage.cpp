#include "Unit1.h"

#include "ErrorBox.h"
#include "LibraryThread.h"
#include "RowClick.h"
#include "ui_DevicePage.h"
#include "wrapper/DeviceWrapper.h"

#include <array>
#include <string>

// The "Device Oper." page: reset, the three ADC readings, the interrupt pin's state and single
// GPIO pins. Every row writes Response1 under "Response 1" and Response2 under "Response 2".

void TForm1::wireDevicePage()
{
    onClick(devicePage->Button_Reset_Device, &TForm1::Button_Reset_DeviceClick);
    onClick(devicePage->Button_Get_ADC_Data, &TForm1::Button_Get_ADC_DataClick);
    onClick(devicePage->Button_Clear_Int_Pin_State, &TForm1::Button_Clear_Int_Pin_StateClick);
    onClick(devicePage->Button_Read_GPIO_PinValue, &TForm1::Button_Read_GPIO_PinValueClick);
    onClick(devicePage->Button_Write_GPIO_PinValue, &TForm1::Button_Write_GPIO_PinValueClick);
}

void TForm1::Button_Reset_DeviceClick()
{
    clickRow(wrapper_, &DeviceWrapper::Reset_Device, inputs(),
             outputs(devicePage->Edit_Reset_Res1, devicePage->Edit_Reset_Res2));
}

void TForm1::Button_Get_ADC_DataClick()
{
    // The row's two responses are written before the three readings, which the operation takes
    // first; the readings are written on every click, so a failed read leaves them empty.
    std::array<std::string, 3> adcTexts;
    std::string Response1;
    std::string Response2;
    callLibrary([&] { wrapper_.Get_ADC_Data(adcTexts, Response1, Response2); });
    rowclick::writeText(devicePage->Edit_ADC_Res1, Response1);
    rowclick::writeText(devicePage->Edit_ADC_Res2, Response2);
    rowclick::writeText(std::array{devicePage->Edit_ADC1, devicePage->Edit_ADC2, devicePage->Edit_ADC3}, adcTexts);
}

void TForm1::Button_Clear_Int_Pin_StateClick()
{
    clickRow(wrapper_, &DeviceWrapper::Clear_Int_Pin_State, inputs(),
             outputs(devicePage->Edit_IPS_Res1, devicePage->Edit_IPS_Res2));
}

void TForm1::Button_Read_GPIO_PinValueClick()
{
    clickRow(wrapper_, &DeviceWrapper::Read_GPIO_PinValue, inputs(devicePage->Edit_R_Pin_Number),
             outputs(devicePage->Edit_Read_GPIO_Res1, devicePage->Edit_Read_GPIO_Res2));
}

void TForm1::Button_Write_GPIO_PinValueClick()
{
    clickRow(wrapper_, &DeviceWrapper::Write_GPIO_PinValue,
             inputs(devicePage->Edit_W_Pin_Number, devicePage->Edit_W_Pin_Value),
             outputs(devicePage->Edit_Wrire_GPIO_Res1, devicePage->Edit_Wrire_GPIO_Res2));
}
