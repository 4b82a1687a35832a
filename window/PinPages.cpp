/*
 * Ties the buttons of two pages to handlers, each of which runs one DeviceWrapper operation
 * through clickRow. The handlers hold no values between clicks: input texts are read afresh,
 * passed to wrapper_ as they stand, and the results go straight to the row's fields. Nothing is
 * parsed or checked here, so an operation that throws leaves the row as it was.
 */
#include "Unit1.h"

#include "ErrorBox.h"
#include "RowClick.h"
#include "ui_GpioConfigPage.h"
#include "ui_InterruptClockPage.h"
#include "wrapper/DeviceWrapper.h"

#include <array>

// The "Interrupt pin and GP Clock" and "GPIO Config." pages. In the pin grids the field
// suffixes 1 to 4 stand for GP0 to GP3.

void TForm1::wirePinPages()
{
    // Until these connections are made the buttons do nothing, and both pages need their controls
    // by then, since the pointers are read here.
    onClick(clockPage->Button_Get_Int_Pin_Mode, &TForm1::Button_Get_Int_Pin_ModeClick);
    onClick(clockPage->Button_Get_Clock_Pin_Div_Val, &TForm1::Button_Get_Clock_Pin_Div_ValClick);
    onClick(clockPage->Button_Get_Clock_Pin_Duty_Cycle, &TForm1::Button_Get_Clock_Pin_Duty_CycleClick);
    onClick(clockPage->Button_Set_Int_Pin_Mode, &TForm1::Button_Set_Int_Pin_ModeClick);
    onClick(clockPage->Button_Set_Clock_Pin_Config, &TForm1::Button_Set_Clock_Pin_ConfigClick);
    onClick(gpioPage->Button_Get_GP_Pin_Configuration, &TForm1::Button_Get_GP_Pin_ConfigurationClick);
    onClick(gpioPage->Button_Get_GP_Pin_Dir, &TForm1::Button_Get_GP_Pin_DirClick);
    onClick(gpioPage->Button_Set_GP_Pin_Configuration, &TForm1::Button_Set_GP_Pin_ConfigurationClick);
    onClick(gpioPage->Button_Set_GP_Pin_Dir, &TForm1::Button_Set_GP_Pin_DirClick);
}

void TForm1::Button_Get_Int_Pin_ModeClick()
{
    // The order inside inputs and outputs is the only link between a field and its parameter. Each
    // field becomes a plain std::string, so two swapped fields would still compile.
    clickRow(wrapper_, &DeviceWrapper::Get_Int_Pin_Mode, inputs(clockPage->Edit_IPM_WTG),
             outputs(clockPage->Edit_Int_Pin_Mode_Res1, clockPage->Edit_Int_Pin_Mode_Res2));
}

void TForm1::Button_Get_Clock_Pin_Div_ValClick()
{
    // The third output is written after both responses. If the operation leaves it empty, the
    // field is cleared and does not keep the value of an earlier click.
    clickRow(wrapper_, &DeviceWrapper::Get_Clock_Pin_Div_Val, inputs(clockPage->Edit_GPDV_WTG),
             outputs(clockPage->Edit_PDV_Res1, clockPage->Edit_PDV_Res2, clockPage->Edit_Calc_Div));
}

void TForm1::Button_Get_Clock_Pin_Duty_CycleClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Clock_Pin_Duty_Cycle, inputs(clockPage->Edit_GCPDC_WTG),
             outputs(clockPage->Edit_GCPDC_Res1, clockPage->Edit_GCPDC_Res2, clockPage->Edit_Real_Duty_Cycle));
}

void TForm1::Button_Set_Int_Pin_ModeClick()
{
    // Only the two response fields change here; what the matching Get button last showed stays
    // until that button is clicked again.
    clickRow(wrapper_, &DeviceWrapper::Set_Int_Pin_Mode,
             inputs(clockPage->Edit_SIPM_WTS, clockPage->Edit_Int_Mode_To_Set),
             outputs(clockPage->Edit_IPM_Res1, clockPage->Edit_IPM_Res2));
}

void TForm1::Button_Set_Clock_Pin_ConfigClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_Clock_Pin_Config,
             inputs(clockPage->Edit_SCPC_WTS, clockPage->Edit_ClockDiv_To_Set, clockPage->Edit_DuCycle_To_Set),
             outputs(clockPage->Edit_CPC_Res1, clockPage->Edit_CPC_Res2));
}

void TForm1::Button_Get_GP_Pin_ConfigurationClick()
{
    // The array type is deduced, so all four elements must be QLineEdit pointers for the group
    // overloads of emptyText and writeText to match. Element 0 is GP0, so Edit_PinDes1 receives
    // text 0.
    const std::array designations{gpioPage->Edit_PinDes1, gpioPage->Edit_PinDes2, gpioPage->Edit_PinDes3,
                                  gpioPage->Edit_PinDes4};
    const std::array directions{gpioPage->Edit_PinDir1, gpioPage->Edit_PinDir2, gpioPage->Edit_PinDir3,
                                gpioPage->Edit_PinDir4};
    // With the three groups at positions 0 to 2 and the responses at 3 and 4, the order 3, 4, 0,
    // 1, 2 writes two single fields, then four designations, four directions and four latches.
    const std::array latches{gpioPage->Edit_PinVal1, gpioPage->Edit_PinVal2, gpioPage->Edit_PinVal3,
                             gpioPage->Edit_PinVal4};
    // The two responses are shown before the twelve pin texts, which the operation gives first.
    clickRow(wrapper_, &DeviceWrapper::Get_GP_Pin_Config, inputs(gpioPage->Edit_GPIO_WTG),
             outputs(designations, directions, latches, gpioPage->Edit_GP_Con_Res1, gpioPage->Edit_GP_Con_Res2),
             writeOrder<3, 4, 0, 1, 2>);
}

void TForm1::Button_Get_GP_Pin_DirClick()
{
    // Edit_GP_PinDir is the first input, despite its likeness to the two result fields below.
    clickRow(wrapper_, &DeviceWrapper::Get_GP_Pin_Dir, inputs(gpioPage->Edit_GP_PinDir, gpioPage->Edit_GPinNo),
             outputs(gpioPage->Edit_GP_PinDir_Res1, gpioPage->Edit_GP_PinDir_Res2));
}

void TForm1::Button_Set_GP_Pin_ConfigurationClick()
{
    const std::array designations{gpioPage->Edit_Set_PinDes1, gpioPage->Edit_Set_PinDes2, gpioPage->Edit_Set_PinDes3,
                                  gpioPage->Edit_Set_PinDes4};
    const std::array directions{gpioPage->Edit_Set_PinDir1, gpioPage->Edit_Set_PinDir2, gpioPage->Edit_Set_PinDir3,
                                gpioPage->Edit_Set_PinDir4};
    const std::array latches{gpioPage->Edit_Set_PinVal1, gpioPage->Edit_Set_PinVal2, gpioPage->Edit_Set_PinVal3,
                             gpioPage->Edit_Set_PinVal4};
    // The operation gets one text and three arrays of four, thirteen texts in all. The arrays
    // share one type, so only their order tells them apart.
    clickRow(wrapper_, &DeviceWrapper::Set_GP_Pin_Config,
             inputs(gpioPage->Edit_GPIO_WTS, designations, directions, latches),
             outputs(gpioPage->Edit_GP_SCon_Res1, gpioPage->Edit_GP_SCon_Res2));
}

void TForm1::Button_Set_GP_Pin_DirClick()
{
    // Edit_SP_PinDir and Edit_SPinDir are different fields, the first and the third argument.
    clickRow(wrapper_, &DeviceWrapper::Set_GP_Pin_Dir,
             inputs(gpioPage->Edit_SP_PinDir, gpioPage->Edit_SPinNo, gpioPage->Edit_SPinDir),
             outputs(gpioPage->Edit_SP_PinDir_Res1, gpioPage->Edit_SP_PinDir_Res2));
}
