#pragma once

// What the simulated chip's pins see from outside, and the interrupt state it keeps.
//
// The signals on the pins are pure functions of the time since the chip started, so that the
// same time always gives the same reading. That time comes from the chip's clock: the steady
// clock by default, or one the owner gives (a test that looks at chosen times, or that keeps
// two chips in step):
//   - each ADC channel sees a slow triangle wave between 0 V and Vdd (3.3 V), channel 1 with a
//     period of 8 s, channel 2 of 12 s, channel 3 of 16 s; channel 1 starts at 0 V, channel 2 a
//     quarter period on (half of Vdd, rising), channel 3 half a period on (at Vdd);
//   - each GP pin sees a square wave that starts high and changes every 1 s (GP0), 1.5 s (GP1),
//     2 s (GP2) or 2.5 s (GP3). A GPIO input reads it; the interrupt pin (GP1) reacts to its
//     edges.
// On the bench (ChipBench.h) an ADC input can be held at a voltage and a pin at a level instead
// (OutsideSignals).

#include "PinSettings.h"
#include "wrapper/ChipFacts.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace device {

using Elapsed = std::chrono::milliseconds; // time since the chip started

// Answers the time since the chip started; it must never go backwards.
using Clock = std::function<Elapsed()>;

// The steady clock, counted from the moment this is called.
inline Clock steadyClockFromNow()
{
    const auto started = std::chrono::steady_clock::now();
    return [started] { return std::chrono::duration_cast<Elapsed>(std::chrono::steady_clock::now() - started); };
}

inline constexpr int32_t kVddMillivolts = 3300;
inline constexpr uint16_t kMaxAdcReading = 1023; // 10 bits

// The pin of each ADC channel, with designation mcp2221::kAdcDesignation: GP1, GP2, GP3.
inline constexpr std::array<std::size_t, mcp2221::kAdcChannelCount> kAdcPins{1, 2, 3};

// The interrupt-on-change function: GP1 with designation mcp2221::kInterruptDesignation.
inline constexpr std::size_t kInterruptPin = 1;

// Interrupt pin modes beside "off" (0).
inline constexpr int32_t kRisingEdge = 1;
inline constexpr int32_t kFallingEdge = 2;
inline constexpr int32_t kBothEdges = 3;

inline constexpr std::array<int64_t, mcp2221::kAdcChannelCount> kAdcPeriodsMs{8000, 12000, 16000};
inline constexpr std::array<int64_t, mcp2221::kPinCount> kLevelHalfPeriodsMs{1000, 1500, 2000, 2500};

// The voltage on an ADC channel's pin (0 = channel 1) at a time, in millivolts.
constexpr int32_t adcInputMillivolts(std::size_t channel, Elapsed time)
{
    const int64_t period = kAdcPeriodsMs[channel];
    const int64_t half = period / 2;
    const int64_t phase = period * static_cast<int64_t>(channel) / 4;
    int64_t position = (time.count() + phase) % period;
    if (position < 0)
        position += period;
    const int64_t rising = position < half ? position : period - position; // 0 up to half and down again
    return static_cast<int32_t>(kVddMillivolts * rising / half);
}

// A 10-bit conversion: the input as a fraction of the reference, 1024 steps, at most 1023.
constexpr uint16_t adcReading(int32_t inputMillivolts, int32_t referenceMillivolts)
{
    if (inputMillivolts <= 0 || referenceMillivolts <= 0)
        return 0;
    const int64_t steps = int64_t{inputMillivolts} * (kMaxAdcReading + 1) / referenceMillivolts;
    return static_cast<uint16_t>(std::min<int64_t>(steps, kMaxAdcReading));
}

// The level seen on a GP pin from outside at a time: 1 (high) or 0 (low).
constexpr uint8_t externalLevel(std::size_t pin, Elapsed time)
{
    const int64_t changes = time.count() / kLevelHalfPeriodsMs[pin];
    return changes % 2 == 0 ? mcp2221::kHigh : mcp2221::kLow;
}

// Whether the level on a pin has an edge that an interrupt pin mode reacts to after `from`, up
// to and including `to`. The level changes at every multiple k of the half period: rising for
// an even k (low to high), falling for an odd one.
constexpr bool edgeBetween(std::size_t pin, int32_t mode, Elapsed from, Elapsed to)
{
    if (to <= from)
        return false;
    const int64_t halfPeriod = kLevelHalfPeriodsMs[pin];
    const int64_t first = from.count() / halfPeriod + 1; // first change after `from`
    const int64_t last = to.count() / halfPeriod;        // last change up to `to`
    if (last < first)
        return false;
    const bool rising = first % 2 == 0 || last > first;
    const bool falling = first % 2 != 0 || last > first;
    switch (mode) {
    case kRisingEdge:
        return rising;
    case kFallingEdge:
        return falling;
    case kBothEdges:
        return true;
    default:
        return false;
    }
}

// Whether an interrupt pin mode reacts to one edge, rising or falling.
constexpr bool reactsTo(int32_t mode, bool rising)
{
    return mode == kBothEdges || mode == (rising ? kRisingEdge : kFallingEdge);
}

// What drives a GP pin from outside: its built-in square wave, or a level held on the bench.
enum class Drive : uint8_t
{
    Signal,
    Low,
    High,
};

// What an ADC input sees: its built-in triangle wave, or a fixed voltage (0 to Vdd) held on the
// bench.
struct AdcInput
{
    bool fixed = false;
    int32_t millivolts = 0;

    friend bool operator==(const AdcInput&, const AdcInput&) = default;
};

// What the world outside the chip puts on its pins: the built-in signals above unless the bench
// holds an input at a voltage or a pin at a level.
struct OutsideSignals
{
    std::array<AdcInput, mcp2221::kAdcChannelCount> adcInputs{};
    std::array<Drive, mcp2221::kPinCount> drives{Drive::Signal, Drive::Signal, Drive::Signal, Drive::Signal};

    int32_t adcMillivolts(std::size_t channel, Elapsed time) const
    {
        const AdcInput& input = adcInputs[channel];
        return input.fixed ? input.millivolts : adcInputMillivolts(channel, time);
    }

    uint8_t level(std::size_t pin, Elapsed time) const
    {
        switch (drives[pin]) {
        case Drive::Low:
            return mcp2221::kLow;
        case Drive::High:
            return mcp2221::kHigh;
        default:
            return externalLevel(pin, time);
        }
    }

    // A pin held at a level has no edges of its own; the bench makes them when it changes the level.
    bool edgeBetween(std::size_t pin, int32_t mode, Elapsed from, Elapsed to) const
    {
        return drives[pin] == Drive::Signal && device::edgeBetween(pin, mode, from, to);
    }
};

} // namespace device

// The interrupt state: set when the interrupt pin sees an edge of the kind its mode names,
// cleared on request and by a reset. The chip looks at the pin whenever one of its device
// actions is called, taking the pin configuration it finds then to have held since the look
// before; it looks too before the configuration of GP1 or the level on it changes, so that every
// edge is judged by the configuration in effect when it came.
struct DeviceState
{
    device::Clock clock = device::steadyClockFromNow();
    device::Elapsed lastLook{0};
    bool interruptPending = false;
    device::OutsideSignals outside;

    device::Elapsed elapsed() const { return clock(); }

    static bool isInterruptPin(const PinSettings::Set& current)
    {
        return current.designations[device::kInterruptPin] == mcp2221::kInterruptDesignation;
    }

    // Whether an interrupt is pending at `now`, with the edges since the last look that the
    // current settings detect; nothing changes.
    bool pendingAt(const PinSettings::Set& current, device::Elapsed now) const
    {
        return interruptPending || (isInterruptPin(current) &&
                                    outside.edgeBetween(device::kInterruptPin, current.interruptMode, lastLook, now));
    }

    // Catches the edges since the last look, when the current settings make GP1 the interrupt pin.
    void watchInterruptPin(const PinSettings::Set& current, device::Elapsed now)
    {
        interruptPending = pendingAt(current, now);
        lastLook = std::max(lastLook, now);
    }

    // One edge on GP1 from outside, now; the edges before it must have been caught.
    void edgeOnInterruptPin(const PinSettings::Set& current, bool rising)
    {
        if (isInterruptPin(current) && device::reactsTo(current.interruptMode, rising))
            interruptPending = true;
    }

    // Clears the interrupt state; true when an interrupt was pending.
    bool clearInterrupt()
    {
        const bool wasPending = interruptPending;
        interruptPending = false;
        return wasPending;
    }
};
