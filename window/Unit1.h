#pragma once

// The main window: eight pages, one per group of chip functions. Every button calls one
// wrapper operation with the texts of its row's green input fields and writes the results
// into the row's read-only fields (window/RowClick.h). The handlers of each page live in a
// source file of their own, named after the page. Only the Initialize page, shown at start, is
// built with the window; the other pages are built right after its first frame (LaterPage.h).

#include "LaterPage.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class DeviceWrapper;
class LibraryThread;
class QPushButton;
namespace Ui {
class TForm1;
class UsbPage;
class InterruptClockPage;
class GpioConfigPage;
class DacAdcPage;
class InitialPinValPage;
class DevicePage;
class I2cPage;
} // namespace Ui

// TForm1, Form1 and the Button_<operation>Click handlers are the form's given names; so are its
// misspellings ("Firmvare", "Hardvare", "Wich_To_Set", "PIN informations"), kept so that every name
// and caption reads as the form states it.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(DeviceWrapper& wrapper, QWidget* parent = nullptr);
    ~TForm1() override;

    // One device-change notification of the operating system; eventCode 7 means a device was
    // added to or removed from the system. Counts 1 to 9 and round again; shows the count on
    // code 7 only.
    void FormDeviceChange(uintptr_t eventCode);
    int32_t usbMessageCounter() const { return UsbMessageCounter; }

    // Builds the pages not built yet, all of them in tab order, so that every control exists.
    // The window does this itself right after its first frame is painted, a page at a time with
    // the event loop running in between, or at once when the page shown changes first or its
    // code needs a control of a page not built; code that finds controls by name (tests, tools)
    // calls it first.
    void buildPages();
    bool pagesBuilt() const { return pagesBuilt_; }

public slots:
    // Initialize page (Unit1.cpp)
    void Button_DLLStartClick();

    // USB page (UsbPage.cpp)
    void Button_Get_VID_PIDClick();
    void Button_Get_Power_SourceClick();
    void Button_Get_Rem_Wakeup_EnableClick();
    void Button_Get_Current_RequirementClick();
    void Button_Get_ManufClick();
    void Button_Get_DescriptorClick();
    void Button_Get_Ser_NumberClick();
    void Button_Get_Fac_Ser_NumberClick();
    void Button_Get_Ser_Num_En_EnableClick();
    void Button_Get_Firmvare_VersionClick();
    void Button_Get_Hardvare_VersionClick();
    void Button_Get_Con_StatusClick();
    void Button_Get_Device_CountClick();
    void Button_Set_VID_PIDClick();
    void Button_Set_Power_SourceClick();
    void Button_Set_Rem_Wakeup_EnableClick();
    void Button_Set_Current_RequirementClick();
    void Button_Set_Ser_Num_En_EnableClick();

    // Interrupt pin and GP Clock, GPIO Config. pages (PinPages.cpp)
    void Button_Get_Int_Pin_ModeClick();
    void Button_Get_Clock_Pin_Div_ValClick();
    void Button_Get_Clock_Pin_Duty_CycleClick();
    void Button_Set_Int_Pin_ModeClick();
    void Button_Set_Clock_Pin_ConfigClick();
    void Button_Get_GP_Pin_ConfigurationClick();
    void Button_Get_GP_Pin_DirClick();
    void Button_Set_GP_Pin_ConfigurationClick();
    void Button_Set_GP_Pin_DirClick();

    // DAC and ADC, Initial Pin Val. pages (AnalogPages.cpp)
    void Button_Get_DAC_VrefClick();
    void Button_Get_Dac_ValueClick();
    void Button_Get_ADC_RefClick();
    void Button_Set_DAC_VrefClick();
    void Button_Set_Dac_ValueClick();
    void Button_Set_ADC_RefClick();
    void Button_Get_In_Pin_Val_LEDUartTxClick();
    void Button_Get_In_Pin_Val_LEDUartRxClick();
    void Button_Get_In_Pin_Val_LEDI2CClick();
    void Button_Get_In_Pin_Val_SspndClick();
    void Button_Get_In_Pin_Val_USBcfgClick();
    void Button_Set_In_Pin_Val_LEDUartTxClick();
    void Button_Set_In_Pin_Val_LEDUartRxClick();
    void Button_Set_In_Pin_Val_LEDI2CClick();
    void Button_Set_In_Pin_Val_SspndClick();
    void Button_Set_In_Pin_Val_USBcfgClick();

    // Device Oper. page (DevicePage.cpp)
    void Button_Reset_DeviceClick();
    void Button_Get_ADC_DataClick();
    void Button_Clear_Int_Pin_StateClick();
    void Button_Read_GPIO_PinValueClick();
    void Button_Write_GPIO_PinValueClick();

    // I2C Operations page (I2cPage.cpp)
    void TabSheet9Show();
    void Button_Read_I2C_DataClick();
    void Button_Write_I2C_DataClick();
    void Button_Stop_I2C_DataTransferClick();

protected:
    // The first time the window is shown, it takes its place on the screen (WindowPlacement.h).
    void showEvent(QShowEvent* event) override;
#ifdef Q_OS_WIN
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#else
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
#endif
#endif

private:
    // Connects a button's click to its handler behind the error box: whatever leaves the
    // handler (a ConversionError, any other exception) is shown there and goes no further.
    void onClick(QPushButton* button, void (TForm1::*handler)());

    // Colours the page's fields, gives each its right-click menu and names its controls for
    // assistive technology (AccessibleNames.h), once the page is built.
    void preparePage(QWidget* page);
    // Builds the controls of the next page not built, then queues the next step; the last step
    // is buildPages, which colours and wires them all.
    void buildNextPage();

    // One block of connections per page.
    void wireInitializePage();
    void wireUsbPage();
    void wirePinPages();
    void wireAnalogPages();
    void wireDevicePage();
    void wireI2cPage();

    std::unique_ptr<Ui::TForm1> ui; // the form, the tab control and the Initialize page
    template <class PageUi> using Page = LaterPage<TForm1, PageUi>;
    Page<Ui::UsbPage> usbPage;
    Page<Ui::InterruptClockPage> clockPage;
    Page<Ui::GpioConfigPage> gpioPage;
    Page<Ui::DacAdcPage> dacAdcPage;
    Page<Ui::InitialPinValPage> initialValuesPage;
    Page<Ui::DevicePage> devicePage;
    Page<Ui::I2cPage> i2cPage;
    bool pagesBuilt_ = false;
    int nextPage_ = 0; // of the steps after the first frame
    DeviceWrapper& wrapper_;
    int32_t UsbMessageCounter = 0;
    bool placed_ = false;
    std::shared_ptr<LibraryThread> libraryThread_; // the program's, shared by its windows (LibraryThread.h)
};
