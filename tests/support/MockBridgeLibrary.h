#pragma once

// A GoogleMock double of every bridge library function, for tests that state strict
// expectations of the calls. The functions come from the one list of them.

#include "wrapper/BridgeFunctions.h"
#include "wrapper/BridgeLibrary.h"

#include <gmock/gmock.h>

class MockBridgeLibrary : public BridgeLibrary
{
public:
#define MOCK_BRIDGE_LIBRARY_FUNCTION(name, arity, types) MOCK_METHOD(int32_t, name, types, (override));
    BRIDGE_LIBRARY_FUNCTIONS(MOCK_BRIDGE_LIBRARY_FUNCTION)
#undef MOCK_BRIDGE_LIBRARY_FUNCTION
};
