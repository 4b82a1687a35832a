#include "Unit1.h"

#include "ErrorBox.h"
#include "RowClick.h"
#include "ui_Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include <array>

// The "Interrupt pin and GP Clock" and "GPIO Config." pages. In the pin grids the field
// suffixes 1 to 4 stand for GP0 to GP3.

void TForm1::wirePinPages()
{
    onClick(ui->Button_Get_Int_Pin_Mode, &TForm1::Button_Get_Int_Pin_ModeClick);
    onClick(ui->Button_Get_Clock_Pin_Div_Val, &TForm1::Button_Get_Clock_Pin_Div_ValClick);
    onClick(ui->Button_Get_Clock_Pin_Duty_Cycle, &TForm1::Button_Get_Clock_Pin_Duty_CycleClick);
    onClick(ui->Button_Set_Int_Pin_Mode, &TForm1::Button_Set_Int_Pin_ModeClick);
    onClick(ui->Button_Set_Clock_Pin_Config, &TForm1::Button_Set_Clock_Pin_ConfigClick);
    onClick(ui->Button_Get_GP_Pin_Configuration, &TForm1::Button_Get_GP_Pin_ConfigurationClick);
    onClick(ui->Button_Get_GP_Pin_Dir, &TForm1::Button_Get_GP_Pin_DirClick);
    onClick(ui->Button_Set_GP_Pin_Configuration, &TForm1::Button_Set_GP_Pin_ConfigurationClick);
    onClick(ui->Button_Set_GP_Pin_Dir, &TForm1::Button_Set_GP_Pin_DirClick);
}

void TForm1::Button_Get_Int_Pin_ModeClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Int_Pin_Mode, inputs(ui->Edit_IPM_WTG),
             outputs(ui->Edit_Int_Pin_Mode_Res1, ui->Edit_Int_Pin_Mode_Res2));
}

void TForm1::Button_Get_Clock_Pin_Div_ValClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Clock_Pin_Div_Val, inputs(ui->Edit_GPDV_WTG),
             outputs(ui->Edit_PDV_Res1, ui->Edit_PDV_Res2, ui->Edit_Calc_Div));
}

void TForm1::Button_Get_Clock_Pin_Duty_CycleClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Clock_Pin_Duty_Cycle, inputs(ui->Edit_GCPDC_WTG),
             outputs(ui->Edit_GCPDC_Res1, ui->Edit_GCPDC_Res2, ui->Edit_Real_Duty_Cycle));
}

void TForm1::Button_Set_Int_Pin_ModeClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_Int_Pin_Mode, inputs(ui->Edit_SIPM_WTS, ui->Edit_Int_Mode_To_Set),
             outputs(ui->Edit_IPM_Res1, ui->Edit_IPM_Res2));
}

void TForm1::Button_Set_Clock_Pin_ConfigClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_Clock_Pin_Config,
             inputs(ui->Edit_SCPC_WTS, ui->Edit_ClockDiv_To_Set, ui->Edit_DuCycle_To_Set),
             outputs(ui->Edit_CPC_Res1, ui->Edit_CPC_Res2));
}

void TForm1::Button_Get_GP_Pin_ConfigurationClick()
{
    const std::array designations{ui->Edit_PinDes1, ui->Edit_PinDes2, ui->Edit_PinDes3, ui->Edit_PinDes4};
    const std::array directions{ui->Edit_PinDir1, ui->Edit_PinDir2, ui->Edit_PinDir3, ui->Edit_PinDir4};
    const std::array latches{ui->Edit_PinVal1, ui->Edit_PinVal2, ui->Edit_PinVal3, ui->Edit_PinVal4};
    // The two responses are shown before the twelve pin texts, which the operation gives first.
    clickRow(wrapper_, &DeviceWrapper::Get_GP_Pin_Config, inputs(ui->Edit_GPIO_WTG),
             outputs(designations, directions, latches, ui->Edit_GP_Con_Res1, ui->Edit_GP_Con_Res2),
             writeOrder<3, 4, 0, 1, 2>);
}

void TForm1::Button_Get_GP_Pin_DirClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_GP_Pin_Dir, inputs(ui->Edit_GP_PinDir, ui->Edit_GPinNo),
             outputs(ui->Edit_GP_PinDir_Res1, ui->Edit_GP_PinDir_Res2));
}

void TForm1::Button_Set_GP_Pin_ConfigurationClick()
{
    const std::array designations{ui->Edit_Set_PinDes1, ui->Edit_Set_PinDes2, ui->Edit_Set_PinDes3,
                                  ui->Edit_Set_PinDes4};
    const std::array directions{ui->Edit_Set_PinDir1, ui->Edit_Set_PinDir2, ui->Edit_Set_PinDir3, ui->Edit_Set_PinDir4};
    const std::array latches{ui->Edit_Set_PinVal1, ui->Edit_Set_PinVal2, ui->Edit_Set_PinVal3, ui->Edit_Set_PinVal4};
    clickRow(wrapper_, &DeviceWrapper::Set_GP_Pin_Config, inputs(ui->Edit_GPIO_WTS, designations, directions, latches),
             outputs(ui->Edit_GP_SCon_Res1, ui->Edit_GP_SCon_Res2));
}

void TForm1::Button_Set_GP_Pin_DirClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_GP_Pin_Dir, inputs(ui->Edit_SP_PinDir, ui->Edit_SPinNo, ui->Edit_SPinDir),
             outputs(ui->Edit_SP_PinDir_Res1, ui->Edit_SP_PinDir_Res2));
}
