#pragma once

// The bridge library alone, as the build chose it (BRIDGE_BACKEND), for a program without a
// window: the runner mcp2221-run. The vendor DLL is found as Project1 finds it; the simulated
// chip starts as it powers up, on its bench with the cable plugged in.

#include "wrapper/BridgeLibrary.h"

#include <memory>

class BackendLibrary
{
public:
    virtual ~BackendLibrary() = default;
    virtual BridgeLibrary& library() = 0;
};

// Throws std::runtime_error with the same message as Project1's error box when the library
// cannot be had.
std::unique_ptr<BackendLibrary> makeBackendLibrary();
