/*
 * Owns the DLL's library object and lends it out by reference.
 */
#include "BackendLibrary.h"

#include "dll/DllLibrary.h"

namespace {

class DllBackendLibrary final : public BackendLibrary
{
public:
    BridgeLibrary& library() override { return library_; }

private:
    DllLibrary library_;
};

} // namespace

std::unique_ptr<BackendLibrary> makeBackendLibrary()
{
    // Whatever DllLibrary's constructor throws reaches the caller.
    return std::make_unique<DllBackendLibrary>();
}
