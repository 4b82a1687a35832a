#pragma once

// The chip inside the stand-in DLL and the test program's own chip are made at different
// moments; their pins would show the signals of different times (ADC readings, GPIO inputs,
// interrupt edges). Both chips take this clock instead, stopped at one instant where every
// ADC channel reads a value of its own.

#include "simulator/DeviceState.h"

inline device::Clock standInClock()
{
    return [] { return device::Elapsed{2500}; };
}
