#include "Backend.h"

#include "vendor/VendorLibrary.h"

namespace {

// The vendor DLL; nothing goes beside the main window.
class VendorBackend final : public Backend
{
public:
    BridgeLibrary& library() override { return library_; }
    void besideMainWindow(TForm1&) override {}

private:
    VendorLibrary library_;
};

} // namespace

std::unique_ptr<Backend> makeBackend()
{
    return std::make_unique<VendorBackend>();
}
