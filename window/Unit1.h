#pragma once

// The main window: eight pages, one per group of chip functions. Every button calls one
// wrapper operation with the texts of its row's green input fields and writes the results
// into the row's read-only fields (window/RowClick.h). The handlers of each page live in a
// source file of their own, named after the page.

#include <QWidget>

#include <cstdint>
#include <memory>

class DeviceWrapper;
class QPushButton;
class DeviceChangeMonitor;
namespace Ui {
class TForm1;
}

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

public slots:
    // Initialize page (Unit1.cpp)
    void Button_DLLStartClick();

    // USB page (UsbPage.cpp)

    // Interrupt pin and GP Clock, GPIO Config. pages (PinPages.cpp)

    // DAC and ADC, Initial Pin Val. pages (AnalogPages.cpp)

    // Device Oper. page (DevicePage.cpp)

    // I2C Operations page (I2cPage.cpp)

protected:
#ifdef Q_OS_WIN
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#else
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
#endif
#endif

private:
    // Connects a button's click to its handler behind the error box: a ConversionError that
    // leaves the handler is shown there and goes no further.
    void onClick(QPushButton* button, void (TForm1::*handler)());

    // One block of connections per page.
    void wireInitializePage();
    void wireUsbPage();
    void wirePinPages();
    void wireAnalogPages();
    void wireDevicePage();
    void wireI2cPage();

    std::unique_ptr<Ui::TForm1> ui;
    DeviceWrapper& wrapper_;
    DeviceChangeMonitor* deviceChangeMonitor_ = nullptr;
    int32_t UsbMessageCounter = 0;
};
