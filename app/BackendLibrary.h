#pragma once

// The bridge library alone, as the build chose it (BRIDGE_BACKEND), for a program without a
// window: the runner mcp2221-run. The vendor DLL is found as Project1 finds it; the simulated
// chip starts as it powers up, on its bench with the cable plugged in.

#include "wrapper/BridgeLibrary.h"

#include <memory>

namespace script {
class BenchActions;
}

class BackendLibrary
{
public:
    virtual ~BackendLibrary() = default;
    virtual BridgeLibrary& library() = 0;
    // What makes a script's bench lines happen: the simulated chip's bench; none for the DLL.
    virtual script::BenchActions* bench() = 0;
};

// Whether the library the build chose stands on a bench (bench() is not null), known before the
// library is had: a script with bench lines is refused without one.
bool backendHasBench();

// Throws std::runtime_error with the same message as Project1's error box when the library
// cannot be had.
std::unique_ptr<BackendLibrary> makeBackendLibrary();
