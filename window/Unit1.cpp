#include "Unit1.h"

#include "AccessibleNames.h"
#include "ErrorBox.h"
#include "FieldMenus.h"
#include "FirstFrame.h"
#include "LibraryThread.h"
#include "RowClick.h"
#include "StringGrid.h"
#include "WindowPlacement.h"
#include "ui_DacAdcPage.h"
#include "ui_DevicePage.h"
#include "ui_GpioConfigPage.h"
#include "ui_I2cPage.h"
#include "ui_InitialPinValPage.h"
#include "ui_InterruptClockPage.h"
#include "ui_Unit1.h"
#include "ui_UsbPage.h"
#include "wrapper/DeviceWrapper.h"

#ifdef Q_OS_LINUX
#include "DeviceChangeMonitor.h"
#endif

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QWindow>

#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr QRgb kInputFieldColour = 0x80FF80;   // light green, 8454016
constexpr QRgb kInputTextColour = 0x000000;    // black
constexpr QRgb kInputCaptionColour = 0x008000; // green
// Result fields look like Windows' disabled edit fields: grey text (109, 109, 109) on the
// button face (240, 240, 240). Their contrast, 4.5:1, is what text needs to read well.
constexpr QRgb kResultTextColour = 0x6D6D6D;
constexpr QRgb kResultFieldColour = 0xF0F0F0;

// The form is laid out for "MS Sans Serif"; where it is missing, an Arial-metric font keeps
// every caption inside its control.
void substituteFormFont()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo"), QStringLiteral("Arial")});
}

void setColour(QWidget* widget, QPalette::ColorRole role, QRgb colour, QPalette::ColorGroup group = QPalette::All)
{
    QPalette palette = widget->palette();
    palette.setColor(group, role, QColor(colour));
    widget->setPalette(palette);
}

// Input fields are the editable line edits and grids, black on light green; result fields the
// disabled line edits, readable grey on the button face; the input column's caption is green.
// No field limits the length of its text.
void prepareFields(QWidget* form)
{
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        field->setMaxLength(std::numeric_limits<int>::max());
        if (field->isEnabled()) {
            setColour(field, QPalette::Base, kInputFieldColour);
            setColour(field, QPalette::Text, kInputTextColour);
        } else {
            setColour(field, QPalette::Base, kResultFieldColour, QPalette::Disabled);
            setColour(field, QPalette::Text, kResultTextColour, QPalette::Disabled);
        }
    }
    for (StringGrid* grid : form->findChildren<StringGrid*>())
        if (grid->editableCells()) {
            setColour(grid, QPalette::Base, kInputFieldColour);
            setColour(grid, QPalette::Text, kInputTextColour);
        }
    const QString caption = QString::fromUtf8(kInputCaption);
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->text() == caption)
            setColour(label, QPalette::WindowText, kInputCaptionColour);
}

} // namespace

TForm1::TForm1(DeviceWrapper& wrapper, QWidget* parent)
    : QWidget(parent), ui(new Ui::TForm1), usbPage(*this), clockPage(*this), gpioPage(*this), dacAdcPage(*this),
      initialValuesPage(*this), devicePage(*this), i2cPage(*this), wrapper_(wrapper),
      libraryThread_(LibraryThread::forWindow(*this))
{
    substituteFormFont();
    ui->setupUi(this);
    preparePage(ui->TabSheet1);

    // Beyond the form's size the window shows the button face, as the form does.
    ui->ClientScrollArea->viewport()->setBackgroundRole(QPalette::Window);

    wireInitializePage();
    // A page chosen before the other pages are built has them built at once, before it is drawn.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TForm1::buildPages);

#ifdef Q_OS_LINUX
    if (DeviceChangeMonitor* monitor = DeviceChangeMonitor::watchingUdev(this))
        connect(monitor, &DeviceChangeMonitor::deviceChanged, this, &TForm1::FormDeviceChange);
#endif
}

TForm1::~TForm1() = default;

void TForm1::buildPages()
{
    if (pagesBuilt_)
        return;
    pagesBuilt_ = true;
    usbPage.build(ui->TabSheet2);
    clockPage.build(ui->TabSheet4);
    gpioPage.build(ui->TabSheet5);
    dacAdcPage.build(ui->TabSheet6);
    initialValuesPage.build(ui->TabSheet7);
    devicePage.build(ui->TabSheet8);
    i2cPage.build(ui->TabSheet9);
    for (QWidget* page :
         {ui->TabSheet2, ui->TabSheet4, ui->TabSheet5, ui->TabSheet6, ui->TabSheet7, ui->TabSheet8, ui->TabSheet9}) {
        preparePage(page);
        // Controls made inside a page already on the screen are shown with it.
        if (page->isVisible())
            for (QWidget* control : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                control->show();
    }
    wireUsbPage();
    wirePinPages();
    wireAnalogPages();
    wireDevicePage();
    wireI2cPage();
}

void TForm1::buildNextPage()
{
    if (pagesBuilt_)
        return;
    // One page a pass of the event loop, so that what else waits (another window's first
    // frame, a key) waits for one page at most, not for all seven.
    switch (nextPage_++) {
    case 0:
        usbPage.build(ui->TabSheet2);
        break;
    case 1:
        clockPage.build(ui->TabSheet4);
        break;
    case 2:
        gpioPage.build(ui->TabSheet5);
        break;
    case 3:
        dacAdcPage.build(ui->TabSheet6);
        break;
    case 4:
        initialValuesPage.build(ui->TabSheet7);
        break;
    case 5:
        devicePage.build(ui->TabSheet8);
        break;
    case 6:
        i2cPage.build(ui->TabSheet9);
        break;
    default:
        buildPages();
        return;
    }
    QMetaObject::invokeMethod(this, &TForm1::buildNextPage, Qt::QueuedConnection);
}

void TForm1::preparePage(QWidget* page)
{
    prepareFields(page);
    addFieldCopyMenus(page);
    nameFormControls(page);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (placed_ || !isWindow())
        return;
    placed_ = true;
    if (QWindow* shown = windowHandle())
        afterFirstFrame(*shown, *this, [this] { buildNextPage(); });
    // The window exists by now, so its frame is known where the system tells it before the
    // window appears (Windows; on X11 only once a window manager has framed it).
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect outer = startFrameGeometry(shownOn->availableGeometry(), size(), frame,
                                           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    resize(outer.size().shrunkBy(frame));
    move(outer.topLeft()); // a window's position is its frame's
}

void TForm1::onClick(QPushButton* button, void (TForm1::*handler)())
{
    connect(button, &QPushButton::clicked, this,
            [this, handler] { runBehindErrorBox(this, [this, handler] { (this->*handler)(); }); });
}

void TForm1::wireInitializePage()
{
    onClick(ui->Button_DLLStart, &TForm1::Button_DLLStartClick);
}

void TForm1::Button_DLLStartClick()
{
    // The status word goes into EditDLLStartNum, first, then the number into EditDLLStartStatus.
    clickRow(wrapper_, &DeviceWrapper::DLLStart, inputs(), outputs(ui->EditDLLStartStatus, ui->EditDLLStartNum),
             writeOrder<1, 0>);
}

void TForm1::FormDeviceChange(uintptr_t eventCode)
{
    UsbMessageCounter = UsbMessageCounter + 1 >= 10 ? 1 : UsbMessageCounter + 1;
    if (eventCode == mcp2221::kDevicesChanged)
        ui->Edit1->setText(QString::number(UsbMessageCounter));
}

#ifdef Q_OS_WIN
// WM_DEVICECHANGE reaches top-level windows only as a native message. Default handling answers
// it first, so Windows gets the default answer; then it is counted.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
#else
bool TForm1::nativeEvent(const QByteArray& eventType, void* message, long* result)
#endif
{
    const bool handled = QWidget::nativeEvent(eventType, message, result);
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_DEVICECHANGE)
        FormDeviceChange(static_cast<uintptr_t>(msg->wParam));
    return handled;
}
#endif
