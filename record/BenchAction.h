#pragma once

// What a person did on the simulated chip's bench, as a line of a script: the cable pulled out
// or plugged in, a pin held from outside, an edge, an ADC input held at a voltage, an address
// made deaf, real bus time, a planned fault, the factory settings, an EEPROM cell typed in. The
// call log writes these lines in order with the library calls, and the runner makes them again
// on the simulated chip, so that a session with faults and unplugging replays exactly.
//
//     @Unplug()                     the cable out (every call but DllInit and GetDevCount: -6)
//     @PlugIn()                     and in again
//     @FromOutside(GP2, Low)        GP0 to GP3 held Low or High from outside, or back to its
//                                   Signal (the built-in square wave)
//     @Edge(Rising)                 one Rising or Falling edge on GP1, held at the level after it
//     @AdcInput(ADC2, 1.200 V)      ADC1 to ADC3 held at 0 to 3.3 V (volts with up to three
//                                   decimals, or whole millivolts: 1200 mV), or back to its Wave
//     @NothingAcknowledges($50)     nothing acknowledges at that address, $00 to $7F; None: the
//                                   targets answer again
//     @RealBusTime(On)              transfers take their real bus time, On or Off
//     @PlanFault(GetUsbVid, -5, 2)  the next 2 calls of the function answer -5; 0 calls takes
//                                   its plan out
//     @ClearFaults()                every planned fault taken out
//     @FactorySettings()            the power-up settings and USB identity of a fresh chip
//     @EepromByte($10, $48)         EEPROM cell $10 holds $48; the address pointer stays
//
// - A bench line begins with `@` and its action's name, spelled as above, then its arguments in
//   brackets, separated by commas. The words (GP2, Low, Signal, ADC2, Wave, Rising, None, On)
//   are spelled as shown, in the panel's words; the function as BridgeLibrary spells it.
// - Numbers are decimal, or hexadecimal after `$` or `0x`, with an optional sign; the log writes
//   addresses, cells and bytes with `$`, codes and counts in decimal.
// - Nothing follows but a comment: a bench action gives nothing back to check.
// - Writing an action and reading the line back gives the same action.
//
// The built-in waves follow the time since the chip started, so a script that reads them reads
// what the moment gives; pins held from outside and ADC inputs held at a voltage replay exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calls {
enum class Function : uint8_t;
}

namespace script {

enum class BenchKind : uint8_t
{
    None, // not a bench action: a library call
    Unplug,
    PlugIn,
    FromOutside,
    Edge,
    AdcInput,
    NothingAcknowledges,
    RealBusTime,
    PlanFault,
    ClearFaults,
    FactorySettings,
    EepromByte,
};

// FromOutside's levels, in the order the bench names what drives a pin.
inline constexpr int32_t kSignal = 0; // its built-in square wave
inline constexpr int32_t kLow = 1;
inline constexpr int32_t kHigh = 2;

inline constexpr int32_t kPins = 4;             // GP0 to GP3
inline constexpr int32_t kAdcChannels = 3;      // ADC1 to ADC3
inline constexpr int32_t kMaxMillivolts = 3300; // the simulated chip's supply, Vdd
inline constexpr int32_t kMaxAddress = 0x7F;    // 7-bit I2C addresses
inline constexpr int32_t kNoAddress = -1;       // NothingAcknowledges(None)
inline constexpr int32_t kAdcWave = -1;         // AdcInput(…, Wave)

// One bench action. What `target` and `value` hold depends on the kind:
//   FromOutside          the pin (0 = GP0), the level (kSignal, kLow, kHigh)
//   Edge                 -, 1 rising or 0 falling
//   AdcInput             the channel (0 = ADC1), millivolts or kAdcWave
//   NothingAcknowledges  the address or kNoAddress, -
//   RealBusTime          -, 1 on or 0 off
//   PlanFault            -, the code; `function`, `times` (0 or more)
//   EepromByte           the cell, the byte
// Every other field is 0.
struct BenchAction
{
    BenchKind kind = BenchKind::None;
    calls::Function function{};
    int32_t target = 0;
    int32_t value = 0;
    int32_t times = 0;

    friend bool operator==(const BenchAction&, const BenchAction&) = default;
};

// "@FromOutside", as a line writes it.
std::string_view benchName(BenchKind kind);
// Its arguments as a line writes them: "GP2, Low".
std::string formatBenchArguments(const BenchAction& action);
// The whole line: "@FromOutside(GP2, Low)".
std::string formatBenchAction(const BenchAction& action);

// Reads a bench line, from its `@` on (a comment may follow); the message when it cannot.
std::optional<BenchAction> readBenchAction(std::string_view text, std::string& error);

// Whether `newer`, made right after `older` with no call between them, leaves the bench as if
// `older` had not been made: the same setting set again (an ADC input, the deaf address, the
// bus time, an EEPROM cell, one function's fault plan). The log then keeps only the newer one,
// so that dragging a slider writes one line.
bool replaces(const BenchAction& newer, const BenchAction& older);

// Makes bench actions happen: what the runner has on the simulated chip. A backend without a
// bench offers none, and the runner then refuses a script with a bench line.
class BenchActions
{
public:
    virtual ~BenchActions() = default;
    virtual void perform(const BenchAction& action) = 0;
};

} // namespace script
