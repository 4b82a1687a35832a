/*
 * Puts a ChipBench behind the BackendLibrary interface, with a performer that carries out a
 * script's bench lines on that same bench.
 */
#include "BackendLibrary.h"

#include "SimulatedBench.h"
#include "simulator/ChipBench.h"

namespace {

class SimulatedBackendLibrary final : public BackendLibrary
{
public:
    BridgeLibrary& library() override { return bench_.library(); }
    script::BenchActions* bench() override { return &performer_; }

private:
    ChipBench bench_;
    // Declared after bench_, whose reference it keeps.
    BenchPerformer performer_{bench_};
};

} // namespace

bool backendHasBench()
{
    return true;
}

std::unique_ptr<BackendLibrary> makeBackendLibrary()
{
    return std::make_unique<SimulatedBackendLibrary>();
}
