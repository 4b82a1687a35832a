#pragma once

// "Simulated MCP2221": the bench the simulated chip sits on, as a window of its own beside the
// main window. It shows what the chip does, always current (ChipBench::look), and lets a person
// do what they would do at a bench: plug and unplug the chip, set the ADC inputs, drive the
// pins, make interrupt edges, edit the EEPROM, plan faults, make an I2C address deaf, let
// transfers take their real bus time, and put the factory settings back.
//
// It knows the bench and Qt only. A plug or unplug is announced with deviceChanged, which the
// program's wiring hands to the main window as a device change.

#include <QKeySequence>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class ChipBench;
struct BenchLook;

class SimulatedChipPanel : public QWidget
{
    Q_OBJECT

public:
    // The event code of the device change a plug or unplug gives: a device was added to or
    // removed from the system (DBT_DEVNODES_CHANGED).
    static constexpr uintptr_t kDevicesChanged = 7;
    // How often the panel looks at signals that move by themselves (the built-in waveforms);
    // a change made by a library call or on the panel shows at once.
    static constexpr std::chrono::milliseconds kRefreshInterval{200};
    // The key that the program's wiring gives the main window to bring the panel back.
    static QKeySequence showShortcut();

    explicit SimulatedChipPanel(ChipBench& bench, QWidget* parent = nullptr);
    ~SimulatedChipPanel() override;

    // Places the panel beside a window with this frame, within the available screen area: on
    // its right, else on its left, else where the most room is.
    void placeBeside(const QRect& frame);
    // Both columns with everything in them.
    QSize sizeHint() const override;

public slots:
    void showAndRaise();
    // Shows what the bench looks like now.
    void refresh();

signals:
    void deviceChanged(uintptr_t eventCode);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Widgets;

    QWidget* buildLink();
    QWidget* buildPins();
    QWidget* buildAnalog();
    QWidget* buildClockAndInterrupt();
    QWidget* buildBus();
    QWidget* buildFaults();
    // One column when narrow, two when there is room for both side by side.
    void arrangeColumns();
    static int columnWidth(const std::vector<QWidget*>& boxes);
    static int columnHeight(const std::vector<QWidget*>& boxes);
    int oneColumnWidth() const;
    int twoColumnWidth() const;

    void showLink(const BenchLook& look);
    void showPins(const BenchLook& look);
    void showAnalog(const BenchLook& look);
    void showClockAndInterrupt(const BenchLook& look);
    void showBus(const BenchLook& look);
    void showFaults(const BenchLook& look);

    void togglePlug();
    void setAdcFixed(std::size_t channel, int32_t millivolts);
    void takeDeafAddress();

    ChipBench& bench_;
    std::unique_ptr<Widgets> w_;
    std::atomic<bool> refreshQueued_{false};
    int columns_ = 0;
};
