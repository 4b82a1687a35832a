#include "Unit1.h"

#include "ErrorBox.h"
#include "LibraryThread.h"
#include "RowClick.h"
#include "ui_UsbPage.h"
#include "wrapper/ChipFacts.h"
#include "wrapper/DeviceWrapper.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

// The USB page: thirteen reads on the left, five setters on the right. The four string reads
// and the two version reads give the library a buffer of the handler's own and show its bytes
// as text.

namespace {

using mcp2221::kVersionSize;

// Bytes as characters of the window's 8-bit character set: the system's code page on Windows,
// Latin-1 elsewhere.
QString eightBitText(const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes);
#else
    return QString::fromLatin1(bytes);
#endif
}

// The string display: the field starts empty and takes the first `shown` bytes one by one,
// each written into it as it is appended. A field's text ends at its first zero character, so
// an appended zero byte leaves it as it was: the field shows the non-zero bytes in order, with
// nothing between them. The bytes are converted together, as a multi-byte code page needs.
void showStringBytes(QLineEdit* field, const uint8_t* bytes, std::size_t shown)
{
    QByteArray text;
    field->setText(QString());
    for (std::size_t i = 0; i < shown; ++i) {
        if (bytes[i] == 0)
            continue;
        text.append(static_cast<char>(bytes[i]));
        field->setText(eightBitText(text));
    }
}

// The version display: the four bytes as one text of four characters, of which the field keeps
// what stands before the first zero.
void showVersionBytes(QLineEdit* field, const std::array<uint8_t, kVersionSize>& bytes)
{
    QByteArray text;
    for (const uint8_t byte : bytes) {
        if (byte == 0)
            break;
        text.append(static_cast<char>(byte));
    }
    field->setText(eightBitText(text));
}

// A string read with a buffer of `Size` bytes, of which all but the last are shown. The buffer
// starts zero-filled, so the field shows only what the library wrote.
template <std::size_t Size>
void readStringRow(DeviceWrapper& wrapper, void (DeviceWrapper::*operation)(uint8_t*, std::string&),
                   QLineEdit* stringField, QLineEdit* resultField)
{
    std::array<uint8_t, Size> buffer{};
    std::string Response1;
    callLibrary([&] { (wrapper.*operation)(buffer.data(), Response1); });
    showStringBytes(stringField, buffer.data(), Size - 1);
    rowclick::writeText(resultField, Response1);
}

// A version read with a buffer of four zero bytes; the version is shown whatever the result.
void readVersionRow(DeviceWrapper& wrapper, void (DeviceWrapper::*operation)(uint8_t*, std::string&, std::string&),
                    QLineEdit* versionField, QLineEdit* result1Field, QLineEdit* result2Field)
{
    std::array<uint8_t, kVersionSize> buffer{};
    std::string Response1, Response2;
    callLibrary([&] { (wrapper.*operation)(buffer.data(), Response1, Response2); });
    showVersionBytes(versionField, buffer);
    rowclick::writeText(result1Field, Response1);
    rowclick::writeText(result2Field, Response2);
}

} // namespace

void TForm1::wireUsbPage()
{
    onClick(usbPage->Button_Get_VID_PID, &TForm1::Button_Get_VID_PIDClick);
    onClick(usbPage->Button_Get_Power_Source, &TForm1::Button_Get_Power_SourceClick);
    onClick(usbPage->Button_Get_Rem_Wakeup_Enable, &TForm1::Button_Get_Rem_Wakeup_EnableClick);
    onClick(usbPage->Button_Get_Current_Requirement, &TForm1::Button_Get_Current_RequirementClick);
    onClick(usbPage->Button_Get_Manuf, &TForm1::Button_Get_ManufClick);
    onClick(usbPage->Button_Get_Descriptor, &TForm1::Button_Get_DescriptorClick);
    onClick(usbPage->Button_Get_Ser_Number, &TForm1::Button_Get_Ser_NumberClick);
    onClick(usbPage->Button_Get_Fac_Ser_Number, &TForm1::Button_Get_Fac_Ser_NumberClick);
    onClick(usbPage->Button_Get_Ser_Num_En_Enable, &TForm1::Button_Get_Ser_Num_En_EnableClick);
    onClick(usbPage->Button_Get_Firmvare_Version, &TForm1::Button_Get_Firmvare_VersionClick);
    onClick(usbPage->Button_Get_Hardvare_Version, &TForm1::Button_Get_Hardvare_VersionClick);
    onClick(usbPage->Button_Get_Con_Status, &TForm1::Button_Get_Con_StatusClick);
    onClick(usbPage->Button_Get_Device_Count, &TForm1::Button_Get_Device_CountClick);
    onClick(usbPage->Button_Set_VID_PID, &TForm1::Button_Set_VID_PIDClick);
    onClick(usbPage->Button_Set_Power_Source, &TForm1::Button_Set_Power_SourceClick);
    onClick(usbPage->Button_Set_Rem_Wakeup_Enable, &TForm1::Button_Set_Rem_Wakeup_EnableClick);
    onClick(usbPage->Button_Set_Current_Requirement, &TForm1::Button_Set_Current_RequirementClick);
    onClick(usbPage->Button_Set_Ser_Num_En_Enable, &TForm1::Button_Set_Ser_Num_En_EnableClick);
}

void TForm1::Button_Get_VID_PIDClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_VID_PID, inputs(),
             outputs(usbPage->Edit_VID, usbPage->Edit_PID, usbPage->Edit_Res_VID_PID));
}

void TForm1::Button_Get_Power_SourceClick()
{
    // This operation gives its status word first; the row shows the number first.
    clickRow(wrapper_, &DeviceWrapper::Get_Power_Source, inputs(), outputs(usbPage->Edit_PS_Status, usbPage->Edit_PS),
             writeOrder<1, 0>);
}

void TForm1::Button_Get_Rem_Wakeup_EnableClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Rem_Wakeup_Enable, inputs(),
             outputs(usbPage->Edit_RWE, usbPage->Edit_RWEret));
}

void TForm1::Button_Get_Current_RequirementClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Current_Requirement, inputs(),
             outputs(usbPage->Edit_Cur_Req, usbPage->Edit_Unit));
}

void TForm1::Button_Get_ManufClick()
{
    readStringRow<mcp2221::kManufacturerSize>(wrapper_, &DeviceWrapper::Get_Manufacturer, usbPage->Edit_Manufacturer,
                                              usbPage->Edit_Manuf_Res);
}

void TForm1::Button_Get_DescriptorClick()
{
    readStringRow<mcp2221::kDescriptorSize>(wrapper_, &DeviceWrapper::Get_Descriptor, usbPage->Edit_Descriptor,
                                            usbPage->Edit_Desc_Res);
}

void TForm1::Button_Get_Ser_NumberClick()
{
    readStringRow<mcp2221::kSerialNumberSize>(wrapper_, &DeviceWrapper::Get_Ser_Number, usbPage->Edit_SerNumber,
                                              usbPage->Edit_SerRet);
}

void TForm1::Button_Get_Fac_Ser_NumberClick()
{
    readStringRow<mcp2221::kFactorySerialNumberSize>(wrapper_, &DeviceWrapper::Get_Fac_Ser_Number,
                                                     usbPage->Edit_Fac_SerNumber, usbPage->Edit_F_SerNoRet);
}

void TForm1::Button_Get_Ser_Num_En_EnableClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Ser_Num_En_Enable, inputs(),
             outputs(usbPage->Edit_Se_Nu_En_En, usbPage->Edit_Se_Nu_En_En_Res));
}

void TForm1::Button_Get_Firmvare_VersionClick()
{
    readVersionRow(wrapper_, &DeviceWrapper::Get_Firmware_Version, usbPage->Edit_Firmware_Version,
                   usbPage->Edit_Fi_Ver_Res1, usbPage->Edit_Fi_Ver_Res2);
}

void TForm1::Button_Get_Hardvare_VersionClick()
{
    readVersionRow(wrapper_, &DeviceWrapper::Get_Hardware_Version, usbPage->Edit_Hardware_Version,
                   usbPage->Edit_Ha_Ver_Res1, usbPage->Edit_Ha_Ver_Res2);
}

void TForm1::Button_Get_Con_StatusClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Connection_Status, inputs(),
             outputs(usbPage->Edit_Get_Con_Status, usbPage->Edit_CS_Response));
}

void TForm1::Button_Get_Device_CountClick()
{
    clickRow(wrapper_, &DeviceWrapper::Get_Device_Count, inputs(), outputs(usbPage->Edit_Num_Of_Dev));
}

void TForm1::Button_Set_VID_PIDClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_VID_PID, inputs(usbPage->Edit_New_VID, usbPage->Edit_New_PID),
             outputs(usbPage->Edit_VIDPID_Result1, usbPage->Edit_VIDPID_Result2));
}

void TForm1::Button_Set_Power_SourceClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_Power_Source, inputs(usbPage->Edit_New_PS),
             outputs(usbPage->Edit_PSret, usbPage->Edit_NewPs_Result));
}

void TForm1::Button_Set_Rem_Wakeup_EnableClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_Rem_Wakeup_Enable, inputs(usbPage->Edit_New_RWE),
             outputs(usbPage->Edit_RWEset, usbPage->Edit_RWE_Res));
}

void TForm1::Button_Set_Current_RequirementClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_Current_Requirement, inputs(usbPage->Edit_New_Cur),
             outputs(usbPage->Edit_New_Curr_Res1, usbPage->Edit_New_Curr_Res2));
}

void TForm1::Button_Set_Ser_Num_En_EnableClick()
{
    clickRow(wrapper_, &DeviceWrapper::Set_Ser_Num_En_Enable, inputs(usbPage->Edit_Set_Se_Nu_En_En),
             outputs(usbPage->Edit_SNEE_Res1, usbPage->Edit_SNEE_Res2));
}
