#include "SimulatedChip.h"

// Connection: one chip, always attached and ready.

int32_t SimulatedChip::DllInit()
{
    return 0;
}

int32_t SimulatedChip::GetDevCount()
{
    return 1;
}

int32_t SimulatedChip::GetConnectionStatus()
{
    return 1;
}
