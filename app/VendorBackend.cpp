#include "Backend.h"

#include "vendor/VendorLibrary.h"

std::unique_ptr<BridgeLibrary> makeBridgeLibrary()
{
    return std::make_unique<VendorLibrary>();
}
