#pragma once

// A GoogleMock double of every bridge library function.

#include "wrapper/BridgeFunctions.h"

#include <gmock/gmock.h>

class MockBridgeLibrary : public BridgeLibrary
{
public:
#define MOCK_BRIDGE_FUNCTION(name, arity, types) MOCK_METHOD(int32_t, name, types, (override));
    BRIDGE_LIBRARY_FUNCTIONS(MOCK_BRIDGE_FUNCTION)
#undef MOCK_BRIDGE_FUNCTION
};
