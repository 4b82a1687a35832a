#pragma once

// The bridge library behind the program, chosen when building (BRIDGE_BACKEND): the vendor
// DLL or the simulated chip. Throws std::runtime_error with a readable message when the
// library cannot be had.

#include "wrapper/BridgeLibrary.h"

#include <memory>

std::unique_ptr<BridgeLibrary> makeBridgeLibrary();
