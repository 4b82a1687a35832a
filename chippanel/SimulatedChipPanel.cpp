#include "SimulatedChipPanel.h"

#include "AnalogBox.h"
#include "BusBox.h"
#include "ClockBox.h"
#include "FaultsBox.h"
#include "LinkBox.h"
#include "PanelPlacement.h"
#include "PinsBox.h"
#include "simulator/ChipBench.h"
#include "wrapper/ChipFacts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kGap = 8;
// Below the main window the panel is worth placing only with this much room at least.
constexpr int kLeastUsefulHeight = 240;

} // namespace

QKeySequence SimulatedChipPanel::showShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
}

SimulatedChipPanel::SimulatedChipPanel(ChipBench& bench, QWidget* parent) : QWidget(parent), bench_(bench)
{
    setObjectName(QStringLiteral("SimulatedChipPanel"));
    setWindowTitle(QStringLiteral("Simulated MCP2221"));
    // Closing the main window ends the program, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // It comes up beside the main window, which keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* link = new LinkBox(bench_);
    leftBoxes_ = {link, new PinsBox(bench_), new AnalogBox(bench_), new ClockBox(bench_)};
    rightBoxes_ = {new BusBox(bench_), new FaultsBox(bench_)};
    connect(link, &LinkBox::plugChanged, this, [this] { emit deviceChanged(mcp2221::kDevicesChanged); });

    auto* content = new QWidget;
    columns_ = new QHBoxLayout(content);
    columns_->setSpacing(kGap);
    left_ = new QVBoxLayout;
    left_->setSpacing(kGap);
    right_ = new QVBoxLayout;
    right_->setSpacing(kGap);
    columns_->addLayout(left_, 1);
    columns_->addLayout(right_, 1);

    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(content);
    benchbox::watchWheelGestures(scroll_->viewport());
    // Tab reaches it too, and the arrow keys then scroll the panel.
    scroll_->setAccessibleName(windowTitle());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    hint_ = new QLabel(
        QStringLiteral("%1 on Form1 shows this window again.").arg(showShortcut().toString(QKeySequence::NativeText)));
    hint_->setContentsMargins(kGap, 0, kGap, kGap / 2);
    outer->addWidget(hint_);
    arrangeColumns();
    for (const std::vector<BenchBox*>* column : {&leftBoxes_, &rightBoxes_})
        for (BenchBox* box : *column)
            benchbox::nameControls(box);

    auto* timer = new QTimer(this);
    timer->setInterval(static_cast<int>(kRefreshInterval.count()));
    connect(timer, &QTimer::timeout, this, &SimulatedChipPanel::refresh);
    timer->start();
    // Told on whichever thread made the call: only a refresh is queued, at most one at a time.
    bench_.setObserver([this] {
        if (!refreshQueued_.exchange(true))
            QMetaObject::invokeMethod(this, &SimulatedChipPanel::refresh, Qt::QueuedConnection);
    });
}

SimulatedChipPanel::~SimulatedChipPanel()
{
    bench_.setObserver(nullptr);
}

int SimulatedChipPanel::columnWidth(const std::vector<BenchBox*>& boxes)
{
    int width = 0;
    for (const BenchBox* box : boxes)
        width = std::max(width, box->sizeHint().width());
    return width;
}

int SimulatedChipPanel::columnHeight(const std::vector<BenchBox*>& boxes)
{
    int height = 0;
    for (const BenchBox* box : boxes)
        height += box->sizeHint().height() + kGap;
    return height;
}

QSize SimulatedChipPanel::clientSize(int columns) const
{
    // The columns, their margins and the hint below them; the scroll bar's room beside them, so
    // that a panel shorter than its content loses no width to it.
    const QMargins margins = columns_->contentsMargins();
    std::vector<BenchBox*> all = leftBoxes_;
    all.insert(all.end(), rightBoxes_.begin(), rightBoxes_.end());
    const int width =
        columns == 2 ? columnWidth(leftBoxes_) + columns_->spacing() + columnWidth(rightBoxes_) : columnWidth(all);
    const int height = columns == 2 ? std::max(columnHeight(leftBoxes_), columnHeight(rightBoxes_)) : columnHeight(all);
    return {margins.left() + width + margins.right() + scroll_->verticalScrollBar()->sizeHint().width(),
            margins.top() + height + margins.bottom() + hint_->sizeHint().height()};
}

QSize SimulatedChipPanel::sizeHint() const
{
    return clientSize(2);
}

PanelSizes SimulatedChipPanel::frameSizes() const
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return {clientSize(2).grownBy(frame), clientSize(1).grownBy(frame), kLeastUsefulHeight};
}

void SimulatedChipPanel::arrangeColumns()
{
    const int columns = width() >= clientSize(2).width() ? 2 : 1;
    if (columns == columnCount_)
        return;
    columnCount_ = columns;
    for (QVBoxLayout* column : {left_, right_})
        while (QLayoutItem* item = column->takeAt(0))
            delete item; // the boxes themselves stay
    for (BenchBox* box : leftBoxes_)
        left_->addWidget(box);
    for (BenchBox* box : rightBoxes_)
        (columns == 2 ? right_ : left_)->addWidget(box);
    left_->addStretch();
    right_->addStretch();
}

void SimulatedChipPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeColumns();
}

void SimulatedChipPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    if (placementPending_ && !settleTimer_) {
        // The window manager frames the window some moments after it is shown; Qt learns the
        // frame's size from it (_NET_FRAME_EXTENTS), with or without a move.
        settleTimer_ = new QTimer(this);
        settleTimer_->setInterval(50);
        connect(settleTimer_, &QTimer::timeout, this, &SimulatedChipPanel::settlePlacement);
        settleTimer_->start();
    }
}

void SimulatedChipPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    settlePlacement();
}

void SimulatedChipPanel::settlePlacement()
{
    if (!placementPending_ || !windowHandle() || !isVisible())
        return;
    const QMargins margins = windowHandle()->frameMargins();
    const bool mainFramed =
        !mainWindow_ || !mainWindow_->windowHandle() || !mainWindow_->windowHandle()->frameMargins().isNull();
    if (margins.isNull() || !mainFramed) {
        if (settleTimer_ && ++settleTries_ >= 200) // ten seconds: a window manager without frames
            settleTimer_->stop();
        return;
    }
    placementPending_ = false;
    if (settleTimer_)
        settleTimer_->stop();
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect mainFrame = mainWindow_ ? mainWindow_->frameGeometry() : mainFrame_;
    const PanelPlace place = placePanel(shownOn->availableGeometry(), mainFrame, frameSizes(), kGap);
    setGeometry(place.frame.marginsRemoved(margins));
    if (place.behind && mainWindow_)
        mainWindow_->raise();
}

void SimulatedChipPanel::showAndRaise()
{
    // Where the person left it, as they left it.
    show();
    raise();
    activateWindow();
}

bool SimulatedChipPanel::placeBeside(QWidget& mainWindow)
{
    const bool behind = placeBeside(mainWindow.frameGeometry());
    mainWindow_ = &mainWindow;
    return behind;
}

bool SimulatedChipPanel::placeBeside(const QRect& frame)
{
    mainWindow_ = nullptr;
    // The window of its own, made now, knows its frame's margins where the system tells them
    // before the window is shown (Windows does; an X11 window manager tells them later).
    winId();
    // Its sizes with what it shows now, the texts that never change among them.
    showLook(bench_.look());
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const PanelSizes sizes = frameSizes();
    const QRect area = screen ? screen->availableGeometry() : QRect(frame.topLeft(), sizes.twoColumns);
    const PanelPlace place = placePanel(area, frame, sizes, kGap);
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    mainFrame_ = frame;
    placementPending_ = margins.isNull();
    const QRect client = place.frame.marginsRemoved(margins);
    resize(client.size());
    move(place.frame.topLeft()); // a top-level widget's position is that of its frame
    return place.behind;
}

void SimulatedChipPanel::refresh()
{
    refreshQueued_ = false;
    if (isVisible())
        showLook(bench_.look());
}

void SimulatedChipPanel::showLook(const BenchLook& look)
{
    for (const std::vector<BenchBox*>* column : {&leftBoxes_, &rightBoxes_})
        for (BenchBox* box : *column)
            box->showLook(look);
}
