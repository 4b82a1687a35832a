/*
 * Connects the buttons of two pages to their handlers and runs one DeviceWrapper method for each
 * click. A handler names the wrapper method, the fields its inputs come from and the two fields
 * its responses go to; clickRow does the rest. The handlers keep no state of their own and share
 * wrapper_. Both page objects must exist before wireAnalogPages is called, since it reaches their
 * buttons through them.
 */
#include "Unit1.h"

#include "ErrorBox.h"
#include "RowClick.h"
#include "ui_DacAdcPage.h"
#include "ui_InitialPinValPage.h"
#include "wrapper/DeviceWrapper.h"

// The "DAC and ADC" and "Initial Pin Val." pages. Every row writes Response1 into the field
// under "Response 1" and Response2 into the field under "Response 2": the decoded reference of
// the two reference getters stands under "Response 2", the DAC value and the initial pin
// values (the library's results themselves) under "Response 1".

void TForm1::wireAnalogPages()
{
    // DAC and ADC
    onClick(dacAdcPage->Button_Get_DAC_Vref, &TForm1::Button_Get_DAC_VrefClick);
    onClick(dacAdcPage->Button_Get_Dac_Value, &TForm1::Button_Get_Dac_ValueClick);
    onClick(dacAdcPage->Button_Get_ADC_Ref, &TForm1::Button_Get_ADC_RefClick);
    onClick(dacAdcPage->Button_Set_DAC_Vref, &TForm1::Button_Set_DAC_VrefClick);
    onClick(dacAdcPage->Button_Set_Dac_Value, &TForm1::Button_Set_Dac_ValueClick);
    onClick(dacAdcPage->Button_Set_ADC_Ref, &TForm1::Button_Set_ADC_RefClick);

    // Initial Pin Val.
    onClick(initialValuesPage->Button_Get_In_Pin_Val_LEDUartTx, &TForm1::Button_Get_In_Pin_Val_LEDUartTxClick);
    onClick(initialValuesPage->Button_Get_In_Pin_Val_LEDUartRx, &TForm1::Button_Get_In_Pin_Val_LEDUartRxClick);
    onClick(initialValuesPage->Button_Get_In_Pin_Val_LEDI2C, &TForm1::Button_Get_In_Pin_Val_LEDI2CClick);
    onClick(initialValuesPage->Button_Get_In_Pin_Val_Sspnd, &TForm1::Button_Get_In_Pin_Val_SspndClick);
    onClick(initialValuesPage->Button_Get_In_Pin_Val_USBcfg, &TForm1::Button_Get_In_Pin_Val_USBcfgClick);
    onClick(initialValuesPage->Button_Set_In_Pin_Val_LEDUartTx, &TForm1::Button_Set_In_Pin_Val_LEDUartTxClick);
    onClick(initialValuesPage->Button_Set_In_Pin_Val_LEDUartRx, &TForm1::Button_Set_In_Pin_Val_LEDUartRxClick);
    onClick(initialValuesPage->Button_Set_In_Pin_Val_LEDI2C, &TForm1::Button_Set_In_Pin_Val_LEDI2CClick);
    onClick(initialValuesPage->Button_Set_In_Pin_Val_Sspnd, &TForm1::Button_Set_In_Pin_Val_SspndClick);
    onClick(initialValuesPage->Button_Set_In_Pin_Val_USBcfg, &TForm1::Button_Set_In_Pin_Val_USBcfgClick);
}

// DAC and ADC page

void TForm1::Button_Get_DAC_VrefClick()
{
    // The order of the outputs carries the meaning: the field for Response1 comes first, the one
    // for Response2 second. The reference is decoded into Response2, so Edit_GDAC_Vref stands
    // second.
    clickRow(wrapper_, &DeviceWrapper::Get_DAC_Vref, inputs(),
             outputs(dacAdcPage->Edit_GDAC_Res1, dacAdcPage->Edit_GDAC_Vref));
}

// The button and this handler spell the name Dac, the wrapper method DAC; a case-sensitive search
// for one misses the other.
void TForm1::Button_Get_Dac_ValueClick()
{
    // Here the value is the library's result itself, Response1, so its field comes first, the
    // reverse of the reference getters on either side.
    clickRow(wrapper_, &DeviceWrapper::Get_DAC_Value, inputs(),
             outputs(dacAdcPage->Edit_GDAC_Value, dacAdcPage->Edit_GDAC_Res2));
}

void TForm1::Button_Get_ADC_RefClick()
{
    // Same order as the DAC reference getter: the result first, the decoded reference second.
    clickRow(wrapper_, &DeviceWrapper::Get_ADC_Ref, inputs(),
             outputs(dacAdcPage->Edit_RADC_Res1, dacAdcPage->Edit_Get_ADC_Ref));
}

void TForm1::Button_Set_DAC_VrefClick()
{
    // The inputs follow the same rule of order as the outputs: the WTS field goes first, the
    // reference second. Both are edit fields, so a swap would still compile and hand the wrapper
    // its arguments the wrong way round.
    clickRow(wrapper_, &DeviceWrapper::Set_DAC_Vref, inputs(dacAdcPage->Edit_DAC_WTS, dacAdcPage->Edit_DAC_Vref),
             outputs(dacAdcPage->Edit_SDAC_Res1, dacAdcPage->Edit_SDAC_Vref));
}

void TForm1::Button_Set_Dac_ValueClick()
{
    // The fields of this row carry DACV in their names, those of the DAC reference setter DAC or
    // SDAC. Edit_SDAC_Value is the exception: it is this row's input, not a response field.
    clickRow(wrapper_, &DeviceWrapper::Set_DAC_Value, inputs(dacAdcPage->Edit_DACV_WTS, dacAdcPage->Edit_SDAC_Value),
             outputs(dacAdcPage->Edit_SDACV_Res1, dacAdcPage->Edit_SDACV_Res2));
}

void TForm1::Button_Set_ADC_RefClick()
{
    // Edit_ADC_Vref is what the user enters, while Edit_SADC_Vref receives Response2; the names
    // differ by one letter.
    clickRow(wrapper_, &DeviceWrapper::Set_ADC_Ref, inputs(dacAdcPage->Edit_ADC_WTS, dacAdcPage->Edit_ADC_Vref),
             outputs(dacAdcPage->Edit_SADC_Res1, dacAdcPage->Edit_SADC_Vref));
}

// Initial Pin Val. page

void TForm1::Button_Get_In_Pin_Val_LEDUartTxClick()
{
    // The five getters below share one pattern: no inputs, the pin value in the field ending in
    // _Pin as Response1, and Response2 in the one ending in _Res2.
    clickRow(wrapper_, &DeviceWrapper::Get_In_Pin_Val_LEDUartTx, inputs(),
             outputs(initialValuesPage->Edit_GIPVLUT_Pin, initialValuesPage->Edit_GIPVLUT_Res2));
}

void TForm1::Button_Get_In_Pin_Val_LEDUartRxClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_In_Pin_Val_LEDUartRx, inputs(),
             outputs(initialValuesPage->Edit_GIPVLUR_Pin, initialValuesPage->Edit_GIPVLUR_Res2));
}

void TForm1::Button_Get_In_Pin_Val_LEDI2CClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_In_Pin_Val_LEDI2C, inputs(),
             outputs(initialValuesPage->Edit_GIPVLI2C_Pin, initialValuesPage->Edit_GIPVLI2C_Res2));
}

void TForm1::Button_Get_In_Pin_Val_SspndClick()
{
    // The Sspnd and USBcfg rows spell the pin out in their field names, where the LED rows above
    // shorten it to LUT, LUR and LI2C.
    clickRow(wrapper_, &DeviceWrapper::Get_In_Pin_Val_Sspnd, inputs(),
             outputs(initialValuesPage->Edit_GIPVSspnd_Pin, initialValuesPage->Edit_GIPVSspnd_Res2));
}

void TForm1::Button_Get_In_Pin_Val_USBcfgClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_In_Pin_Val_USBcfg, inputs(),
             outputs(initialValuesPage->Edit_GIPVUSBcfg_Pin, initialValuesPage->Edit_GIPVUSBcfg_Res2));
}

void TForm1::Button_Set_In_Pin_Val_LEDUartTxClick()
{
    // The initial value setters take a single input, the new pin value, unlike the DAC and ADC
    // setters, which take a WTS field before it. The response fields of this row are spelled Tr,
    // though the input and the method say Tx.
    clickRow(wrapper_, &DeviceWrapper::Set_In_Pin_Val_LEDUartTx, inputs(initialValuesPage->Edit_Ne_TxPin_Val),
             outputs(initialValuesPage->Edit_SIPV_Tr_Res1, initialValuesPage->Edit_SIPV_Tr_Res2));
}

void TForm1::Button_Set_In_Pin_Val_LEDUartRxClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_In_Pin_Val_LEDUartRx, inputs(initialValuesPage->Edit_Ne_RxPin_Val),
             outputs(initialValuesPage->Edit_SIPV_Rx_Res1, initialValuesPage->Edit_SIPV_Rx_Res2));
}

void TForm1::Button_Set_In_Pin_Val_LEDI2CClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_In_Pin_Val_LEDI2C, inputs(initialValuesPage->Edit_Ne_I2CPin_Val),
             outputs(initialValuesPage->Edit_SIPV_I2C_Res1, initialValuesPage->Edit_SIPV_I2C_Res2));
}

void TForm1::Button_Set_In_Pin_Val_SspndClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_In_Pin_Val_Sspnd, inputs(initialValuesPage->Edit_Ne_SspndPin_Val),
             outputs(initialValuesPage->Edit_SIPV_Sspnd_Res1, initialValuesPage->Edit_SIPV_Sspnd_Res2));
}

void TForm1::Button_Set_In_Pin_Val_USBcfgClick()
{
    // As in the other setters of this page, both response fields are plain _Res1 and _Res2, so
    // here it is the suffix that shows the right order.
    clickRow(wrapper_, &DeviceWrapper::Set_In_Pin_Val_USBcfg, inputs(initialValuesPage->Edit_Ne_USBcfgPin_Val),
             outputs(initialValuesPage->Edit_SIPV_USBcfg_Res1, initialValuesPage->Edit_SIPV_USBcfg_Res2));
}
