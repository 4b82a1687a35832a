#include "Backend.h"

#include "simulator/SimulatedChip.h"

std::unique_ptr<BridgeLibrary> makeBridgeLibrary()
{
    return std::make_unique<SimulatedChip>();
}
