#include "SimulatedChip.h"

// Connection: one chip, attached. The library holds a connection to it once DllInit has started
// it; every other function answers whether or not it was started.

int32_t SimulatedChip::DllInit()
{
    started_ = true;
    return 0;
}

int32_t SimulatedChip::GetDevCount()
{
    return 1;
}

int32_t SimulatedChip::GetConnectionStatus()
{
    return started_ ? 1 : 0;
}
