#pragma once

// The chip's USB identity as it keeps it in flash, with its factory values. The strings and
// versions are fixed (SimUsb.cpp).

#include <cstdint>

struct UsbIdentity
{
    int32_t vid = 0x04D8;
    int32_t pid = 0x00DD;
    int32_t powerSource = 0; // 0 bus-powered, 1 self-powered
    int32_t currentMilliamperes = 100;
    uint8_t remoteWakeup = 0;
    uint8_t serialNumberEnumeration = 0;

    // A self-powered chip has a supply of its own beside the USB cable's.
    bool selfPowered() const { return powerSource == 1; }

    friend bool operator==(const UsbIdentity&, const UsbIdentity&) = default;
};
