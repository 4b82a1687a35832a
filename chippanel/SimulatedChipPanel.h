#pragma once

// "Simulated MCP2221": the bench the simulated chip sits on, as a window of its own beside the
// main window. It shows what the chip does, always current (ChipBench::look), in six boxes
// (USB link, GP pins, DAC and ADC, clock output and interrupt, I2C bus, faults), each of which
// lets a person do at the bench what belongs to it. The panel is their arrangement: two columns
// when there is room, one when narrow, scrolling when smaller than what it holds.
//
// It knows the bench and Qt only. A plug or unplug is announced with deviceChanged, which the
// program's wiring hands to the main window as a device change.

#include <QKeySequence>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

class BenchBox;
class ChipBench;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;
struct BenchLook;
struct PanelSizes;

class SimulatedChipPanel : public QWidget
{
    Q_OBJECT

public:
    // How often the panel looks at signals that move by themselves (the built-in waveforms);
    // a change made by a library call or on the panel shows at once.
    static constexpr std::chrono::milliseconds kRefreshInterval{200};
    // The key that the program's wiring gives the main window to bring the panel back.
    static QKeySequence showShortcut();

    explicit SimulatedChipPanel(ChipBench& bench, QWidget* parent = nullptr);
    ~SimulatedChipPanel() override;

    // Places the panel where it covers nothing of a main window with this frame (PanelPlacement.h).
    // True when no place was free: it then stands behind that window, which must be raised.
    bool placeBeside(const QRect& frame);
    // The same beside the main window itself; where the window manager tells the frames only
    // once the windows are shown (X11), it is placed again then, beside the main window's frame
    // as it has become.
    bool placeBeside(QWidget& mainWindow);
    // The frame sizes the panel asks for: two columns, one column, the least useful height.
    PanelSizes frameSizes() const;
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
    void moveEvent(QMoveEvent* event) override;

private:
    // One column when narrow, two when there is room for both side by side.
    void arrangeColumns();
    static int columnWidth(const std::vector<BenchBox*>& boxes);
    static int columnHeight(const std::vector<BenchBox*>& boxes);
    QSize clientSize(int columns) const;
    void showLook(const BenchLook& look);
    // Places the panel once more when the window manager has told its frame only after it was
    // shown (X11): the frame, title bar included, goes where the place was meant for it.
    void settlePlacement();

    ChipBench& bench_;
    std::vector<BenchBox*> leftBoxes_, rightBoxes_;
    QScrollArea* scroll_ = nullptr;
    QHBoxLayout* columns_ = nullptr;
    QVBoxLayout *left_ = nullptr, *right_ = nullptr;
    QLabel* hint_ = nullptr;
    std::atomic<bool> refreshQueued_{false};
    int columnCount_ = 0;
    QRect mainFrame_;               // the main window's frame it was placed beside
    QPointer<QWidget> mainWindow_;  // and the main window, when it was given
    bool placementPending_ = false; // placed without knowing its frame
    QTimer* settleTimer_ = nullptr;
    int settleTries_ = 0;
};
