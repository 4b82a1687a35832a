#pragma once

// Settings that exist twice, as on the chip: the power-up set (flash, selector 0), which the
// chip starts with and a reset copies into the current set, and the current set (SRAM,
// selector 1), which is in effect now.

#include <cstdint>

namespace simulated {

// The selector ("which") of the functions that write such settings.
inline constexpr int32_t kPowerUpSettings = 0;
inline constexpr int32_t kCurrentSettings = 1;

} // namespace simulated

template <class SetType> struct PowerUpAndCurrent
{
    using Set = SetType;

    Set powerUp; // selector 0, restored by a reset
    Set current; // selector 1, in effect now

    // The set a selector names, nullptr for any selector but 0 and 1.
    Set* select(int32_t which)
    {
        switch (which) {
        case simulated::kPowerUpSettings:
            return &powerUp;
        case simulated::kCurrentSettings:
            return &current;
        default:
            return nullptr;
        }
    }

    // What a reset does to these settings.
    void restorePowerUp() { current = powerUp; }
};
