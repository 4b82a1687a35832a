/*
 * Translates between BenchControl, the variant the bench works with, and script::BenchAction, the
 * flat record of a script line. While recording, the bench's listener passes a used control
 * through benchLine() to the recorder; in a replay, BenchPerformer sends an action through
 * benchControl() back to the bench. The two conversions mirror each other, so a change to how one
 * kind uses target and value has to be made in both.
 */
#include "SimulatedBench.h"

#include "record/CallRecorder.h"
#include "simulator/ChipBench.h"

#include <algorithm>

static_assert(script::kMaxMillivolts == device::kVddMillivolts, "a bench line holds an ADC input at 0 to Vdd");
// Pins and channels cross over as plain numbers, so the script and the chip must agree on how many
// there are; a difference stops the build.
static_assert(script::kPins == static_cast<int32_t>(mcp2221::kPinCount));
static_assert(script::kAdcChannels == static_cast<int32_t>(mcp2221::kAdcChannelCount));
// A Drive is cast to its number and back without a lookup, so both sets of values must match one
// for one.
static_assert(script::kSignal == static_cast<int32_t>(device::Drive::Signal) &&
              script::kLow == static_cast<int32_t>(device::Drive::Low) &&
              script::kHigh == static_cast<int32_t>(device::Drive::High));

namespace {

// Joins lambdas into one callable, from which std::visit picks the overload for the alternative
// held. A control type that none of them accepts fails to compile.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
// C++17 needs this guide to deduce the base classes from the lambdas in the braces.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Kinds without a target or value leave them 0; a planned fault fills in its function and count
// afterwards.
script::BenchAction action(script::BenchKind kind, int32_t target = 0, int32_t value = 0)
{
    script::BenchAction made;
    made.kind = kind;
    made.target = target;
    made.value = value;
    return made;
}

} // namespace

std::optional<script::BenchAction> benchLine(const BenchControl& control)
{
    using script::BenchKind;
    // Each lambda spells out its return type because std::visit needs the same one from all, and a
    // planned fault may give nullopt.
    return std::visit(Overloaded{
                          [](const control::Plug& c) -> std::optional<script::BenchAction> {
                              return action(c.plugged ? BenchKind::PlugIn : BenchKind::Unplug);
                          },
                          [](const control::AdcInput& c) -> std::optional<script::BenchAction> {
                              // A fixed 1200 mV on channel 1 becomes target 1, value 1200; an
                              // input that is not fixed becomes kAdcWave, whatever its millivolts
                              // hold.
                              return action(BenchKind::AdcInput, static_cast<int32_t>(c.channel),
                                            c.input.fixed ? c.input.millivolts : script::kAdcWave);
                          },
                          [](const control::DrivePin& c) -> std::optional<script::BenchAction> {
                              return action(BenchKind::FromOutside, static_cast<int32_t>(c.pin),
                                            static_cast<int32_t>(c.drive));
                          },
                          [](const control::InterruptEdge& c) -> std::optional<script::BenchAction> {
                              return action(BenchKind::Edge, 0, c.rising ? 1 : 0);
                          },
                          [](const control::EepromByte& c) -> std::optional<script::BenchAction> {
                              return action(BenchKind::EepromByte, c.index, c.value);
                          },
                          [](const control::PlanFault& c) -> std::optional<script::BenchAction> {
                              // The bench names the function by text, the script line by its
                              // enumerator; benchControl() turns it back into text.
                              const std::optional<calls::Function> function = calls::functionNamed(c.function);
                              if (!function)
                                  return std::nullopt;
                              script::BenchAction made = action(BenchKind::PlanFault, 0, c.code);
                              made.function = *function;
                              // A negative count is written as 0, so -1 gives 0 while 3 stays 3.
                              made.times = std::max(c.times, 0);
                              return made;
                          },
                          [](const control::ClearFaults&) -> std::optional<script::BenchAction> {
                              return action(BenchKind::ClearFaults);
                          },
                          [](const control::UnresponsiveAddress& c) -> std::optional<script::BenchAction> {
                              // An address beyond 7 bits is refused (-2) before any target could answer, so
                              // making it deaf is the same as making none deaf.
                              const bool address = c.address && *c.address >= 0 && *c.address <= script::kMaxAddress;
                              // Address 80 is kept as target 80; 200, a negative number or no
                              // address gives kNoAddress.
                              return action(BenchKind::NothingAcknowledges, address ? *c.address : script::kNoAddress);
                          },
                          [](const control::RealBusTime& c) -> std::optional<script::BenchAction> {
                              return action(BenchKind::RealBusTime, 0, c.on ? 1 : 0);
                          },
                          [](const control::FactorySettings&) -> std::optional<script::BenchAction> {
                              return action(BenchKind::FactorySettings);
                          },
                      },
                      control);
}

BenchControl benchControl(const script::BenchAction& action)
{
    using script::BenchKind;
    switch (action.kind) {
    case BenchKind::Unplug:
        return control::Plug{false};
    case BenchKind::PlugIn:
        return control::Plug{true};
    case BenchKind::FromOutside:
        // The casts check nothing: target and value must already be within the range of their
        // kind.
        return control::DrivePin{static_cast<std::size_t>(action.target), static_cast<device::Drive>(action.value)};
    case BenchKind::Edge:
        return control::InterruptEdge{action.value != 0};
    case BenchKind::AdcInput:
        // kAdcWave gives a default-made input; other values give one fixed at that many
        // millivolts.
        return control::AdcInput{static_cast<std::size_t>(action.target), action.value == script::kAdcWave
                                                                              ? device::AdcInput{}
                                                                              : device::AdcInput{true, action.value}};
    case BenchKind::NothingAcknowledges:
        return control::UnresponsiveAddress{
            action.target == script::kNoAddress ? std::nullopt : std::optional<int32_t>(action.target)};
    case BenchKind::RealBusTime:
        return control::RealBusTime{action.value != 0};
    case BenchKind::PlanFault:
        return control::PlanFault{std::string(calls::info(action.function).name), action.value, action.times};
    case BenchKind::ClearFaults:
        return control::ClearFaults{};
    case BenchKind::FactorySettings:
        return control::FactorySettings{};
    case BenchKind::EepromByte:
        // Both numbers are narrowed to a byte, so only 0 to 255 come through unchanged; 256 would
        // turn into 0.
        return control::EepromByte{static_cast<uint8_t>(action.target), static_cast<uint8_t>(action.value)};
    case BenchKind::None:
        break;
    }
    return control::ClearFaults{}; // not reached: a read bench line has a kind
}

void recordBenchControls(ChipBench& bench, CallRecorder& recorder)
{
    // The listener keeps a reference to the recorder, which therefore has to be alive whenever the
    // bench calls it.
    bench.setControlListener([&recorder](const BenchControl& used, bool whileACallIsOnTheBus) {
        // A use that has no bench line is left out of the record.
        if (const std::optional<script::BenchAction> line = benchLine(used))
            recorder.noteBench(*line, whileACallIsOnTheBus);
    });
}

void BenchPerformer::perform(const script::BenchAction& action)
{
    bench_.use(benchControl(action));
}
