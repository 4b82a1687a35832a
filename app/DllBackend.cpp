#include "Backend.h"

#include "BackendLibrary.h"

namespace {

// The vendor DLL, found and loaded as the runner finds it (BackendLibrary.h); nothing goes beside
// the main window.
class DllBackend final : public Backend
{
public:
    BridgeLibrary& library() override { return library_->library(); }
    QWidget* besideMainWindow(TForm1&) override { return nullptr; }
    void recordBenchActions(CallRecorder&) override {} // the DLL has no bench

private:
    std::unique_ptr<BackendLibrary> library_ = makeBackendLibrary();
};

} // namespace

std::unique_ptr<Backend> makeBackend()
{
    return std::make_unique<DllBackend>();
}
