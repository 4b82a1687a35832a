#include "Backend.h"

#include "dll/DllLibrary.h"

namespace {

// The vendor DLL; nothing goes beside the main window.
class DllBackend final : public Backend
{
public:
    BridgeLibrary& library() override { return library_; }
    void besideMainWindow(TForm1&) override {}

private:
    DllLibrary library_;
};

} // namespace

std::unique_ptr<Backend> makeBackend()
{
    return std::make_unique<DllBackend>();
}
