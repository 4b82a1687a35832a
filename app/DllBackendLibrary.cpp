/*
 * Holds a DllLibrary by value, so it is built and destroyed with its BackendLibrary, and reports
 * no bench before and after.
 */
#include "BackendLibrary.h"

#include "dll/DllLibrary.h"

namespace {

class DllBackendLibrary final : public BackendLibrary
{
public:
    BridgeLibrary& library() override { return library_; }
    script::BenchActions* bench() override { return nullptr; }

private:
    DllLibrary library_;
};

} // namespace

bool backendHasBench()
{
    return false;
}

std::unique_ptr<BackendLibrary> makeBackendLibrary()
{
    return std::make_unique<DllBackendLibrary>();
}
