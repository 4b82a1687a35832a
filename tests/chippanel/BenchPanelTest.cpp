// The program on the simulated chip as app/ wires it: Form1 with the "Simulated MCP2221" panel
// beside it. Each test does on the panel what a person would and checks Form1, or the other way
// round: unplug and plug, ADC inputs, the DAC voltage, the EEPROM both ways, planned faults, a
// deaf address, the busy cursor during a slow transfer, live pins and interrupts, the factory
// settings, the Faults box's names, the panel used while calls run on the library thread, and
// the panel as a window: where it stands at start with Form1 active, reopened by its shortcut
// where it was put, reflowed when narrow, its texts never cut and nothing moving as values
// change, the wheel scrolling it past controls without focus.

#include "app/Backend.h"
#include "chippanel/BenchBox.h"
#include "chippanel/EepromView.h"
#include "chippanel/PanelPlacement.h"
#include "chippanel/SimulatedChipPanel.h"
#include "simulator/SimulatedChip.h"
#include "support/BusyCursorSignal.h"
#include "support/TestClasses.h"
#include "window/LibraryThread.h"
#include "window/StringGrid.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"

#include "support/TabWalk.h"
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>

namespace {

template <class T = QWidget> T* find(const QWidget& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

// The program on the simulated chip, wired as Project1 wires it.
struct Program
{
    std::unique_ptr<Backend> backend = makeBackend();
    DeviceWrapper wrapper{backend->library()};
    TForm1 form{wrapper};
    SimulatedChipPanel* panel = nullptr;

    Program()
    {
        form.show();
        form.buildPages(); // as right after the first frame, so that every control is there
        backend->besideMainWindow(form);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<SimulatedChipPanel*>(window))
                panel = found;
        if (!panel)
            qFatal("no panel beside Form1");
        press("Button_DLLStart");
    }

    // Form1
    QString text(const char* field) const { return find<QLineEdit>(form, field)->text(); }
    void type(const char* field, const QString& text) const { find<QLineEdit>(form, field)->setText(text); }
    void press(const char* button) const { find<QPushButton>(form, button)->click(); }

    // The panel, after the refresh that a change queues has run.
    template <class T = QWidget> T* onPanel(const char* name) const { return find<T>(*panel, name); }
    QString shown(const char* name) const
    {
        QCoreApplication::processEvents();
        if (auto* label = panel->findChild<QLabel*>(name))
            return label->text();
        if (auto* elided = panel->findChild<ElidedText*>(name))
            return elided->text();
        QStringList lines;
        auto* list = onPanel<QListWidget>(name);
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines.join('\n');
    }
    // A function chosen in the Faults box, by its library name.
    void chooseFault(const char* function) const
    {
        auto* box = onPanel<QComboBox>("FaultFunction");
        box->setCurrentIndex(box->findData(QString(function)));
        QVERIFY(box->currentIndex() >= 0);
    }
    void pressOnPanel(const char* button) const { onPanel<QPushButton>(button)->click(); }
    // An item of a list on the panel, chosen as a person chooses it.
    void chooseOnPanel(const char* list, int index) const
    {
        auto* box = onPanel<QComboBox>(list);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // A setting in effect (selector 1) set on Form1: the selector, the value, the button.
    void setInEffect(const char* selectorField, const char* valueField, const QString& value, const char* button)
    {
        type(selectorField, "1");
        type(valueField, value);
        press(button);
    }

    // Form1's current settings for the four pins, on the GPIO Config. page.
    void configurePins(const QStringList& designations, const QStringList& directions, const QStringList& latches)
    {
        type("Edit_GPIO_WTS", "1");
        for (int pin = 0; pin < 4; ++pin) {
            type(qPrintable(QStringLiteral("Edit_Set_PinDes%1").arg(pin + 1)), designations[pin]);
            type(qPrintable(QStringLiteral("Edit_Set_PinDir%1").arg(pin + 1)), directions[pin]);
            type(qPrintable(QStringLiteral("Edit_Set_PinVal%1").arg(pin + 1)), latches[pin]);
        }
        press("Button_Set_GP_Pin_Configuration");
        QCOMPARE(text("Edit_GP_SCon_Res2"), QString("OK"));
    }
    // A read on the I2C page.
    void readI2c(const QString& address, int length, int speed = 100000)
    {
        type("Edit_Ri2c_Addr", address);
        type("Edit_Receive_Length", QString::number(length));
        type("Edit_Rec_Bus_Speed", QString::number(speed));
        press("Button_Read_I2C_Data");
    }
    // A write on the I2C page.
    void writeI2c(const QString& address, const QStringList& bytes)
    {
        type("Edit_Wi2c_Addr", address);
        type("Edit_Transm_Length", QString::number(bytes.size()));
        type("Edit_Tr_Bus_Speed", "100000");
        auto* grid = find<StringGrid>(form, "StringGrid_Sen_i2c_Data");
        for (int k = 0; k < bytes.size(); ++k)
            grid->setCellText(1, k + 1, bytes[k]);
        press("Button_Write_I2C_Data");
        QCOMPARE(text("Edit_i2C_Wr_Res2"), QString("OK"));
    }
    QString received(int row) const { return find<StringGrid>(form, "StringGrid_Rec_i2c_Data")->cellText(1, row); }
};

// One pass over the panel's controls, each set to something new for the round: every way the
// panel changes the bench, and a look shown in full.
void useEveryControl(const Program& p, int round)
{
    for (int pin = 0; pin < 4; ++pin)
        p.chooseOnPanel(qPrintable(QStringLiteral("Gp%1Drive").arg(pin)), (round + pin) % 3);
    for (int adc = 1; adc <= 3; ++adc) {
        p.chooseOnPanel(qPrintable(QStringLiteral("Adc%1Source").arg(adc)), round % 2);
        p.onPanel<QSlider>(qPrintable(QStringLiteral("Adc%1Slider").arg(adc)))->setValue(100 * round + adc);
    }
    p.pressOnPanel(round % 2 == 0 ? "RisingEdgeButton" : "FallingEdgeButton");
    QAbstractItemModel* eeprom = p.onPanel<EepromView>("EepromView")->model();
    eeprom->setData(eeprom->index(round % 16, 0), QString::number(round, 16));
    auto* faultFunction = p.onPanel<QComboBox>("FaultFunction");
    faultFunction->setCurrentIndex(round % faultFunction->count());
    p.onPanel<QSpinBox>("FaultTimes")->setValue(1 + round % 3);
    p.pressOnPanel("PlanFaultButton");
    if (round % 4 == 3)
        p.pressOnPanel("ClearFaultsButton");
    p.onPanel<QCheckBox>("DeafAddressCheck")->setChecked(round % 2 == 0);
    p.pressOnPanel("PlugButton"); // unplugged
    p.pressOnPanel("PlugButton"); // and in again
    p.pressOnPanel("FactoryButton");
    auto* busTime = p.onPanel<QCheckBox>("RealBusTime");
    busTime->setChecked(false);
    busTime->setChecked(true);
    p.panel->refresh();
}

} // namespace

class BenchPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void unplugFailsTheConnectionAndCountsADeviceChangePlugRestoresBoth()
    {
        Program p;
        p.press("Button_Get_Con_Status");
        QCOMPARE(p.text("Edit_Get_Con_Status"), QString("CON"));
        QCOMPARE(p.text("Edit1"), QString("0"));

        p.pressOnPanel("PlugButton");
        QCOMPARE(p.text("Edit1"), QString("1"));
        QVERIFY(p.shown("LinkState").startsWith("Unplugged"));
        p.press("Button_Get_Con_Status");
        QCOMPARE(p.text("Edit_Get_Con_Status"), QString("NO CON"));
        QCOMPARE(p.text("Edit_CS_Response"), QString("-66"));
        p.press("Button_Get_Device_Count");
        QCOMPARE(p.text("Edit_Num_Of_Dev"), QString("0"));
        p.press("Button_Get_DAC_Vref");
        QCOMPARE(p.text("Edit_GDAC_Res1"), QString::number(simulated::kNoDevice));
        QCOMPARE(p.text("Edit_GDAC_Vref"), QString("FAIL"));

        p.pressOnPanel("PlugButton");
        QCOMPARE(p.text("Edit1"), QString("2"));
        p.press("Button_Get_Con_Status");
        QCOMPARE(p.text("Edit_Get_Con_Status"), QString("CON"));
        QCOMPARE(p.text("Edit_CS_Response"), QString("0"));
        p.press("Button_Get_Device_Count");
        QCOMPARE(p.text("Edit_Num_Of_Dev"), QString("1"));
    }

    void aFixedAdcVoltageReadsForEveryReference()
    {
        Program p;
        p.configurePins({"0", "2", "2", "2"}, {"1", "1", "1", "1"}, {"0", "0", "0", "0"});
        p.onPanel<QDoubleSpinBox>("Adc2Volts")->setValue(1.0); // typed: holds ADC2 at 1 V
        p.onPanel<QSlider>("Adc3Slider")->setValue(3300);      // moved: holds ADC3 at Vdd
        QCoreApplication::processEvents();
        QCOMPARE(p.onPanel<QComboBox>("Adc2Source")->currentText(), QString("Fixed"));
        const struct
        {
            const char* code;
            const char* adc2;
            const char* adc3;
        } references[] = {{"0", "310", "1023"}, {"1", "1000", "1023"}, {"2", "500", "1023"}, {"3", "250", "825"}};
        for (const auto& reference : references) {
            p.setInEffect("Edit_ADC_WTS", "Edit_ADC_Vref", reference.code, "Button_Set_ADC_Ref");
            p.press("Button_Get_ADC_Data");
            QCOMPARE(p.text("Edit_ADC2"), QString(reference.adc2));
            QCOMPARE(p.text("Edit_ADC3"), QString(reference.adc3));
            QCOMPARE(p.shown("Adc2Now"), QString("reads %1").arg(reference.adc2));
        }
        p.chooseOnPanel("Adc2Source", 0);
        QCOMPARE(p.onPanel<QComboBox>("Adc2Source")->currentText(), QString("Wave"));
    }

    void theDacOutputShowsInVolts()
    {
        Program p;
        const struct
        {
            const char* reference;
            const char* value;
            const char* volts;
        } cases[] = {{"0", "16", "1.650 V"}, {"1", "31", "0.992 V"}, {"2", "8", "0.512 V"}, {"3", "31", "3.300 V"}};
        for (const auto& c : cases) {
            p.setInEffect("Edit_DAC_WTS", "Edit_DAC_Vref", c.reference, "Button_Set_DAC_Vref");
            p.setInEffect("Edit_DACV_WTS", "Edit_SDAC_Value", c.value, "Button_Set_Dac_Value");
            QCOMPARE(p.shown("DacOutput"), QString("%1 (no pin is a DAC output)").arg(c.volts));
        }
        p.configurePins({"0", "0", "3", "0"}, {"1", "1", "1", "1"}, {"0", "0", "0", "0"});
        QCOMPARE(p.shown("DacOutput"), QString("3.300 V on GP2 (DAC1)"));
        QCOMPARE(p.shown("Gp2Level"), QString("3.300 V out"));
    }

    void anEepromByteGoesBothWaysBetweenPanelAndI2cPage()
    {
        Program p;
        auto* view = p.onPanel<EepromView>("EepromView");
        // Typed into the cell of $12, as a person types it.
        const QModelIndex cell = view->model()->index(2, 2); // 8 bytes a row
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "a5g"); // the g is no hex digit and is not taken
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view takes what the editor holds
        QCOMPARE(cell.data().toString(), QString("A5"));
        // What is no byte is not taken: the cell goes on showing what the EEPROM holds.
        QVERIFY(!view->model()->setData(cell, "1A5"));
        QCOMPARE(cell.data().toString(), QString("A5"));

        p.writeI2c("$50", {"$12"}); // the pointer
        p.readI2c("$50", 2);
        QCOMPARE(p.text("Edit_i2C_Re_Res2"), QString("OK"));
        QCOMPARE(p.received(1), QString("165"));
        QCOMPARE(p.received(2), QString("255"));

        p.writeI2c("$50", {"$20", "17", "34"});
        QCoreApplication::processEvents();
        QCOMPARE(view->model()->index(4, 0).data().toString(), QString("11"));
        QCOMPARE(view->model()->index(4, 1).data().toString(), QString("22"));
        QCOMPARE(p.shown("EepromTitle"), QString("EEPROM at $50, address pointer at $22"));

        // The text column beside the bytes: printable ASCII as it is, a dot for anything else.
        p.writeI2c("$50", {"$50", "$48", "$65", "$6C", "$6C", "$6F", "$00"});
        QCoreApplication::processEvents();
        QCOMPARE(view->text(0x50, 6), QString("Hello."));
        QCOMPARE(view->text(0x50, 5), QString("Hello"));
    }

    void theFaultsListNamesFunctionsByTheirButtons()
    {
        Program p;
        auto* functions = p.onPanel<QComboBox>("FaultFunction");
        QCOMPARE(functions->count(), 53);
        QCOMPARE(functions->itemText(functions->findData(QString("GetUsbStringManufacturer"))),
                 QString("Get_Manufacturer"));
        // One button, two functions: each says which.
        QCOMPARE(functions->itemText(functions->findData(QString("GetUsbPid"))), QString("Get_VID_PID (GetUsbPid)"));
        QVERIFY(
            p.onPanel<QSpinBox>("FaultCode")->toolTip().contains(QString("%1 no device").arg(simulated::kNoDevice)));
    }

    void aPlannedCodeIsAnsweredThenNormalAnswersReturn()
    {
        Program p;
        p.chooseFault("GetDacValue");
        p.onPanel<QSpinBox>("FaultCode")->setValue(-7);
        p.onPanel<QSpinBox>("FaultTimes")->setValue(2);
        p.pressOnPanel("PlanFaultButton");
        QCOMPARE(p.shown("PlannedFaults"), QString("Get_DAC_Value answers -7 on its next 2 calls"));
        for (const char* expected : {"-7", "-7", "0"}) {
            p.press("Button_Get_Dac_Value");
            QCOMPARE(p.text("Edit_GDAC_Value"), QString(expected));
        }
        QCOMPARE(p.text("Edit_GDAC_Res2"), QString("OK"));
        QCOMPARE(p.shown("PlannedFaults"), QString("No fault planned"));

        // Once, with a code no reference has.
        p.chooseFault("GetAdcVoltageReference");
        p.onPanel<QSpinBox>("FaultCode")->setValue(9);
        p.onPanel<QSpinBox>("FaultTimes")->setValue(1);
        p.pressOnPanel("PlanFaultButton");
        p.press("Button_Get_ADC_Ref");
        QCOMPARE(p.text("Edit_RADC_Res1"), QString("9"));
        QCOMPARE(p.text("Edit_Get_ADC_Ref"), QString(""));
        QVERIFY(p.shown("LastCall").startsWith("Last library call: Get_ADC_Ref answered 9"));
        p.press("Button_Get_ADC_Ref");
        QCOMPARE(p.text("Edit_Get_ADC_Ref"), QString("Vdd (default)"));
    }

    void aDeafAddressFailsOnTheI2cPage()
    {
        Program p;
        p.onPanel<QSpinBox>("DeafAddress")->setValue(0x50);
        p.onPanel<QCheckBox>("DeafAddressCheck")->setChecked(true);
        p.readI2c("$50", 4);
        QCOMPARE(p.text("Edit_i2C_Re_Res1"), QString::number(simulated::kNoAcknowledge));
        QCOMPARE(p.text("Edit_i2C_Re_Res2"), QString("FAIL"));
        QCOMPARE(p.received(1), QString(""));
        QCOMPARE(p.shown("LastTransfer"),
                 QString("read $50 ($A1), 4 bytes at 100000 bit/s: NACK at the address, 0.09 ms on the bus"));

        p.onPanel<QCheckBox>("DeafAddressCheck")->setChecked(false);
        p.readI2c("$50", 4);
        QCOMPARE(p.text("Edit_i2C_Re_Res2"), QString("OK"));
        QCOMPARE(p.received(1), QString("255"));
    }

    void aSlowTransferShowsTheBusyCursor()
    {
        Program p;
        int busy = 0;
        bool waitCursor = false;
        const BusyCursorSignal busyCursor;
        connect(&busyCursor, &BusyCursorSignal::shown, p.panel, [&] {
            ++busy;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
        });
        p.readI2c("$50", 1024, 50000);
        QCOMPARE(busy, 0); // without the bus time the transfer takes no time

        p.onPanel<QCheckBox>("RealBusTime")->setChecked(true);
        p.readI2c("$50", 1024, 50000); // 1025 bytes of 9 bits at 50 kbit/s: 184.5 ms
        QCOMPARE(busy, 1);
        QVERIFY(waitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(p.text("Edit_i2C_Re_Res2"), QString("OK"));
        QCOMPARE(p.received(1024), QString("255"));
        QVERIFY(p.shown("LastTransfer").endsWith("ACK, 184.50 ms on the bus"));
    }

    void thePanelWorksWhileCallsRunOnTheLibraryThread()
    {
        // The program's calls run on the library thread while the panel's controls are used on
        // the window's thread, which waits for the call but for the moment the busy cursor goes
        // up: from there it goes over every control, at least kRounds times and until a batch
        // of calls has run from start to end while it did, and the calls go on until it is
        // done. Under ThreadSanitizer any touch of the bench outside its lock shows as a race.
        Program p;
        p.onPanel<QCheckBox>("RealBusTime")->setChecked(true);
        constexpr int kRounds = 20;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::atomic<bool> panelInUse{false};
        std::atomic<bool> panelDone{false};
        std::atomic<int> callsWhilePanelUsed{0};
        int rounds = 0;
        const BusyCursorSignal busyCursor;
        const QMetaObject::Connection usePanel = connect(&busyCursor, &BusyCursorSignal::shown, p.panel, [&] {
            panelInUse = true;
            // On a loaded machine the library thread may not run at all during the first
            // rounds, so the rounds go on until calls have overlapped them.
            while ((rounds < kRounds || callsWhilePanelUsed == 0) && std::chrono::steady_clock::now() < giveUp)
                useEveryControl(p, rounds++);
            panelInUse = false;
            panelDone = true;
        });
        BridgeLibrary& library = p.backend->library();
        int calls = 0;
        callLibrary([&] {
            std::array<uint8_t, 16> bytes{};
            std::array<uint16_t, 3> adc{};
            const std::array<uint8_t, 4> designations{0, 4, 2, 3}, directions{1, 1, 1, 1}, latches{};
            while (!panelDone && std::chrono::steady_clock::now() < giveUp) {
                const bool panelInUseAtStart = panelInUse;
                library.ReadI2cData(0x50, bytes.data(), 16, 400000); // 17 bytes on the bus: 382 us
                library.WriteI2cData(0x50, bytes.data(), 3, 400000);
                library.GetAdcData(adc.data());
                library.ReadGpioPinValue(calls % 4);
                library.ClearInterruptPinState();
                library.SetGpPinConfiguration(1, designations.data(), directions.data(), latches.data());
                library.SetUsbPowerSource(calls % 2);
                library.ResetDevice();
                calls += 8;
                if (panelInUseAtStart && panelInUse)
                    callsWhilePanelUsed += 8;
            }
        });
        disconnect(usePanel);
        QVERIFY2(panelDone, "the panel was not used during the calls");
        QVERIFY(rounds >= kRounds);
        QVERIFY2(callsWhilePanelUsed > 0, "no call ran while the panel was used");
        // Every call was counted, the one that started the library included.
        QVERIFY(p.shown("LastCall").endsWith(QStringLiteral("(%1 calls so far)").arg(calls + 1)));
    }

    void pinsAndInterruptShowAsTheyChange()
    {
        Program p;
        // GP1 held high from the start, so that its square wave makes no edge of its own.
        p.chooseOnPanel("Gp1Drive", 2);
        p.configurePins({"0", "4", "0", "0"}, {"0", "1", "1", "1"}, {"1", "0", "0", "0"});
        // Shown at once, by the refresh the calls queued, not by the panel's timer.
        QCOMPARE(p.shown("Gp0Function"), QString("GPIO output, high"));
        QCOMPARE(p.shown("Gp0Level"), QString("high"));
        QCOMPARE(p.shown("Gp0PowerUp"), QString("GPIO input"));
        QCOMPARE(p.shown("Gp1Function"), QString("IOC"));

        p.chooseOnPanel("Gp2Drive", 1); // held low
        p.type("Edit_R_Pin_Number", "2");
        p.press("Button_Read_GPIO_PinValue");
        QCOMPARE(p.text("Edit_Read_GPIO_Res1"), QString("0"));
        QCOMPARE(p.shown("Gp2Level"), QString("low"));

        p.setInEffect("Edit_SIPM_WTS", "Edit_Int_Mode_To_Set", "2", "Button_Set_Int_Pin_Mode");
        QCOMPARE(p.shown("InterruptMode"), QString("falling edges on GP1 (IOC)"));
        p.pressOnPanel("RisingEdgeButton");
        QCOMPARE(p.shown("InterruptPending"), QString("No interrupt pending"));
        p.pressOnPanel("FallingEdgeButton");
        QCOMPARE(p.shown("InterruptPending"), QString("Interrupt pending"));
        p.press("Button_Clear_Int_Pin_State");
        QCOMPARE(p.text("Edit_IPS_Res1"), QString("1"));
        QCOMPARE(p.shown("InterruptPending"), QString("No interrupt pending"));
    }

    void factorySettingsPutTheUsbIdentityBack()
    {
        Program p;
        p.type("Edit_New_VID", "1234");
        p.type("Edit_New_PID", "5678");
        p.press("Button_Set_VID_PID");
        QCOMPARE(p.shown("VidPid"), QString("1234 / 5678"));
        p.pressOnPanel("FactoryButton");
        QCOMPARE(p.shown("VidPid"), QString("04D8 / 00DD"));
        p.press("Button_Get_VID_PID");
        QCOMPARE(p.text("Edit_VID"), QString("04D8"));
    }

    void thePanelClosesComesBackAndLeavesTheEndToForm1()
    {
        Program p;
        QVERIFY(!p.panel->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(p.panel->windowTitle(), QString("Simulated MCP2221"));
        p.panel->close();
        QVERIFY(!p.panel->isVisible());
        p.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        QTest::keySequence(&p.form, SimulatedChipPanel::showShortcut());
        QVERIFY(p.panel->isVisible());
    }

    void form1HasTheKeyboardAndThePanelStandsWhereThePlacementPutsIt()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.form));
        QCOMPARE(QApplication::activeWindow(), &p.form);
        QVERIFY(p.panel->isVisible());
        const QRect area = p.form.screen()->availableGeometry();
        const PanelPlace place = placePanel(area, p.form.frameGeometry(), p.panel->frameSizes());
        QCOMPARE(p.panel->frameGeometry(), place.frame);
        QCOMPARE(place.behind, place.frame.intersects(p.form.frameGeometry()));
    }

    void theWheelScrollsThePanelUnlessTheControlHasTheFocus()
    {
        Program p;
        p.panel->resize(p.panel->sizeHint().width() / 2, 300); // one column, scrolling
        QCoreApplication::processEvents();
        auto* scroll = p.panel->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QScrollBar* bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        auto* drive = p.onPanel<QComboBox>("Gp2Drive");
        scroll->ensureWidgetVisible(drive);
        QCoreApplication::processEvents();
        // A notch of the mouse wheel down over the middle of a control.
        const auto wheel = [&](QWidget* over) {
            const QPoint at = over->rect().center();
            QWheelEvent event(QPointF(at), QPointF(over->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &event);
        };
        // Two notches over a drop-down that has not the focus: the panel scrolls, Signal stays.
        const int before = bar->value();
        wheel(drive);
        wheel(drive);
        QCOMPARE(drive->currentIndex(), 0);
        QVERIFY(bar->value() > before);
        // The same over an ADC input's source, slider and number.
        for (const char* name : {"Adc1Source", "Adc1Slider", "Adc1Volts"}) {
            auto* control = p.onPanel(name);
            scroll->ensureWidgetVisible(control);
            QCoreApplication::processEvents();
            const int at = bar->value();
            const bool fixed = p.onPanel<QComboBox>("Adc1Source")->currentIndex() == 1;
            wheel(control);
            QVERIFY2(bar->value() != at || at == bar->maximum(), name);
            QCOMPARE(p.onPanel<QComboBox>("Adc1Source")->currentIndex() == 1, fixed);
        }
        // Given the focus by a click, the control takes the wheel.
        QVERIFY(drive->focusPolicy() & Qt::ClickFocus);
        QVERIFY(!(drive->focusPolicy() & Qt::WheelFocus & ~Qt::StrongFocus));
        p.panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.panel));
        drive->setFocus(Qt::MouseFocusReason);
        QVERIFY(drive->hasFocus());
        const int still = bar->value();
        wheel(drive);
        QCOMPARE(drive->currentIndex(), 1);
        QCOMPARE(bar->value(), still);
    }

    void theWheelStaysWithTheGestureItBeganIn()
    {
        Program p;
        p.panel->resize(p.panel->sizeHint().width() / 2, 300); // one column, scrolling
        p.panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.panel));
        auto* scroll = p.panel->findChild<QScrollArea*>();
        QScrollBar* bar = scroll->verticalScrollBar();
        auto* address = p.onPanel<QSpinBox>("DeafAddress");
        scroll->ensureWidgetVisible(address);
        QCoreApplication::processEvents();
        address->setFocus(Qt::MouseFocusReason); // clicked earlier
        QCOMPARE(address->value(), 0x50);
        bar->setValue(bar->value() - 40); // the box a little lower, so that wheeling up brings it under the pointer
        ulong time = 100000;
        // A notch up at `time` over `over`, as the system delivers it: to the control under the pointer.
        const auto wheel = [&](QWidget* over, ulong at) {
            const QPoint where = over->rect().center();
            QWheelEvent event(QPointF(where), QPointF(over->mapToGlobal(where)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            event.setTimestamp(at);
            QApplication::sendEvent(over, &event);
        };
        // The gesture begins over the panel between its controls, and goes on over the number box.
        wheel(scroll->viewport(), time);
        wheel(address, time += 50);
        wheel(address, time += 50);
        QCOMPARE(address->value(), 0x50);
        // A gesture of its own, begun over the number box with the focus, turns it.
        wheel(address, time += 1000);
        QCOMPARE(address->value(), 0x51);
        const int still = bar->value();
        wheel(address, time += 50);
        QCOMPARE(address->value(), 0x52);
        QCOMPARE(bar->value(), still);
    }

    // A value is selected by dragging across it, as on any selectable label, to be copied.
    void aValueIsSelectedByDraggingAcrossIt()
    {
        Program p;
        p.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.panel));
        for (const char* name : {"LinkState", "Gp0Level"}) {
            auto* label = p.onPanel<QLabel>(name);
            QVERIFY(!label->hasSelectedText());
            const QString shown = p.shown(name);
            // Through the panel's window, as the window system hands the mouse over.
            QWindow* window = p.panel->windowHandle();
            const QPoint from = label->mapTo(p.panel, QPoint(0, label->height() / 2));
            const QPoint to = from + QPoint(label->width() - 1, 0);
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            QTest::mouseMove(window, to);
            QTest::mouseRelease(window, Qt::LeftButton, {}, to);
            QVERIFY2(label->hasSelectedText(), name);
            QCOMPARE(label->selectedText(), shown);
        }
    }

    void everyControlIsNamedByItsBoxAndRow()
    {
        Program p;
        const std::pair<const char*, const char*> names[] = {
            {"Adc2Source", "ADC2 source"},
            {"Adc2Slider", "ADC2 slider"},
            {"Adc2Volts", "ADC2 volts"},
            {"Gp0Drive", "GP0 from outside"},
            {"FaultFunction", "Function"},
            {"FaultCode", "Answers"},
            {"FaultTimes", "Calls"},
            {"DeafAddress", "Nothing acknowledges at address, address"},
            {"PlannedFaults", "Planned faults"},
            {"EepromView", "EEPROM"},
        };
        for (const auto& [control, name] : names)
            QCOMPARE(p.onPanel(control)->accessibleName(), QString(name));
        // Each drop-down is also its row caption's buddy, which Qt on Linux reads as its label.
        QCOMPARE(p.onPanel("Adc2Source"), [&]() -> QWidget* {
            for (QLabel* label : p.panel->findChildren<QLabel*>())
                if (label->text() == "ADC2")
                    return label->buddy();
            return nullptr;
        }());
        // Every control that takes the focus has a name of its own.
        QSet<QString> seen;
        for (QWidget* control : tabStops(p.panel)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            QVERIFY(face);
            const QString name =
                qobject_cast<QComboBox*>(control) ? control->accessibleName() : face->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName() + " " + control->metaObject()->className()));
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
        }
    }

    void tabAloneVisitsEveryControlOfThePanelOnce()
    {
        Program p;
        p.panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.panel));
        const QSet<QWidget*> stops = tabStops(p.panel);
        QVERIFY(stops.contains(p.onPanel("EepromView")));
        const std::vector<QWidget*> walk = tabWalk(p.onPanel("PlugButton"), 2 * int(stops.size()) + 2);
        const QString fault = tabWalkFault(walk, stops);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void noTextIsCutAndNothingMovesAsValuesChange()
    {
        Program p;
        p.panel->resize(p.panel->sizeHint());
        QCoreApplication::processEvents();
        std::map<QString, QRect> places;
        for (const auto* box : p.panel->findChildren<BenchBox*>())
            places[box->objectName()] = box->geometry();
        const auto check = [&](const char* state) {
            QCoreApplication::processEvents();
            for (const QLabel* label : p.panel->findChildren<QLabel*>()) {
                if (!label->isVisible())
                    continue;
                for (const QString& line : label->text().split('\n'))
                    QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
                             qPrintable(QString("%1: \"%2\" cut %3").arg(state, line, label->objectName())));
            }
            for (const auto* box : p.panel->findChildren<BenchBox*>())
                QVERIFY2(places[box->objectName()] == box->geometry(),
                         qPrintable(QString(state) + " moved " + box->objectName()));
        };
        check("started");
        // The walk-through's states: pins, ADC and DAC, an interrupt, I2C, faults, unplugged.
        p.configurePins({"0", "1", "2", "3"}, {"0", "1", "1", "1"}, {"1", "0", "0", "0"});
        p.onPanel<QDoubleSpinBox>("Adc2Volts")->setValue(1.2);
        p.setInEffect("Edit_DACV_WTS", "Edit_SDAC_Value", "20", "Button_Set_Dac_Value");
        check("pins and analog");
        p.configurePins({"0", "4", "0", "0"}, {"0", "1", "1", "1"}, {"1", "0", "0", "0"});
        p.setInEffect("Edit_SIPM_WTS", "Edit_Int_Mode_To_Set", "3", "Button_Set_Int_Pin_Mode");
        p.pressOnPanel("RisingEdgeButton");
        check("interrupt");
        p.writeI2c("$50", {"$00", "$48", "$65", "$6C", "$6C", "$6F"});
        p.onPanel<QSpinBox>("DeafAddress")->setValue(0x48);
        p.onPanel<QCheckBox>("DeafAddressCheck")->setChecked(true);
        p.readI2c("$48", 1024, 400000);
        check("I2C");
        for (const char* function : {"GetInitialPinValueLedUartTx", "GetUsbVid", "ReadI2cData", "WriteI2cData"}) {
            p.chooseFault(function);
            p.onPanel<QSpinBox>("FaultCode")->setValue(-2147483647);
            p.onPanel<QSpinBox>("FaultTimes")->setValue(9999);
            p.pressOnPanel("PlanFaultButton");
        }
        check("faults");
        p.pressOnPanel("PlugButton");
        check("unplugged");
        p.pressOnPanel("PlugButton");
        p.pressOnPanel("FactoryButton");
        check("factory settings");
    }

    void aPanelMovedByThePersonStaysWhereItWasPut()
    {
        Program p;
        const QRect put(40, 30, 500, 400);
        p.panel->setGeometry(put);
        QCoreApplication::processEvents();
        p.panel->close();
        QTest::keySequence(&p.form, SimulatedChipPanel::showShortcut());
        QVERIFY(p.panel->isVisible());
        QCOMPARE(p.panel->geometry(), put);
    }

    void thePanelStandsBesideAWindowAndReflowsWhenNarrow()
    {
        Program p;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect beside(area.topLeft(), QSize(100, 100));
        p.panel->placeBeside(beside);
        QVERIFY(!p.panel->frameGeometry().intersects(beside));
        QVERIFY(area.contains(p.panel->frameGeometry()));

        const auto* link = p.onPanel("LinkBox");
        const auto* bus = p.onPanel("BusBox");
        p.panel->resize(p.panel->sizeHint());
        QCoreApplication::processEvents();
        QVERIFY2(bus->x() > link->geometry().right(), "two columns side by side");
        p.panel->resize(p.panel->sizeHint().width() / 2, 400);
        QCoreApplication::processEvents();
        QCOMPARE(bus->x(), link->x());
        QVERIFY(bus->y() > link->geometry().bottom());
    }
};

BRIDGE_TEST_MAIN(BenchPanelTest)
#include "BenchPanelTest.moc"
