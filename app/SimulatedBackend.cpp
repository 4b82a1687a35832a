#include "Backend.h"

#include "SimulatedBench.h"
#include "chippanel/SimulatedChipPanel.h"
#include "simulator/ChipBench.h"
#include "window/Unit1.h"

#include <QShortcut>

namespace {

// The simulated chip on its bench, with the bench panel beside the main window. A plug or
// unplug on the panel reaches the main window as a device change, through the entry that the
// system's notifications take; a shortcut on the main window brings the panel back once closed.
class SimulatedBackend final : public Backend
{
public:
    BridgeLibrary& library() override { return bench_.library(); }
    void recordBenchActions(CallRecorder& recorder) override { recordBenchControls(bench_, recorder); }

    QWidget* besideMainWindow(TForm1& form) override
    {
        panel_ = std::make_unique<SimulatedChipPanel>(bench_);
        QObject::connect(panel_.get(), &SimulatedChipPanel::deviceChanged, &form, &TForm1::FormDeviceChange);
        auto* shortcut = new QShortcut(SimulatedChipPanel::showShortcut(), &form);
        QObject::connect(shortcut, &QShortcut::activated, panel_.get(), &SimulatedChipPanel::showAndRaise);
        // Beside Form1 where there is room; else behind it, with Form1 in front. Form1 keeps the
        // keyboard either way.
        const bool behind = panel_->placeBeside(form);
        panel_->show();
        if (behind)
            form.raise();
        form.activateWindow();
        return panel_.get();
    }

private:
    ChipBench bench_;
    std::unique_ptr<SimulatedChipPanel> panel_; // after bench_, so that it goes first
};

} // namespace

std::unique_ptr<Backend> makeBackend()
{
    return std::make_unique<SimulatedBackend>();
}
