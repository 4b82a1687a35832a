/*
 * Lends a program without a window the library of a bench it owns.
 */
#include "BackendLibrary.h"

#include "simulator/ChipBench.h"

namespace {

class SimulatedBackendLibrary final : public BackendLibrary
{
public:
    BridgeLibrary& library() override { return bench_.library(); }

private:
    // Each makeBackendLibrary() call builds its own bench.
    ChipBench bench_;
};

} // namespace

std::unique_ptr<BackendLibrary> makeBackendLibrary()
{
    return std::make_unique<SimulatedBackendLibrary>();
}
