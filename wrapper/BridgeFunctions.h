/*
 * One macro list drives generated code through the X-macro pattern: a user defines a macro of
 * three parameters, passes it as X and gets one expansion per function. Each entry keeps its types
 * in parentheses, so that their commas do not split the entry and the group can be reused as a
 * parameter list. The helper macros turn that group into named parameters and matching arguments,
 * choosing a variant by arity. The checks at the end expand the same list twice, once to compare
 * signatures and once to count.
 */
#pragma once

// The bridge library's 53 functions as one list, for code that must treat all of them alike:
// the vendor DLL's loader and forwarders, the stand-in DLL's exports, the test doubles.
//
// BRIDGE_LIBRARY_FUNCTIONS(X) calls X(name, arity, (parameter types)) once per function, in the
// order of BridgeLibrary. BRIDGE_PARAMS(arity, types) spells a parameter list with the names
// a0, a1, ..., and BRIDGE_ARGS(arity) the matching argument list. The static_asserts below keep
// the list and BridgeLibrary in step.

#include "BridgeLibrary.h"

#include <type_traits>

// clang-format off
#define BRIDGE_LIBRARY_FUNCTIONS(X)                                                    \
    X(DllInit, 0, ())                                                                  \
    X(GetDevCount, 0, ())                                                              \
    X(GetConnectionStatus, 0, ())                                                      \
    X(GetUsbVid, 0, ())                                                                \
    X(GetUsbPid, 0, ())                                                                \
    X(SetUsbVidPid, 2, (int32_t, int32_t))                                             \
    X(GetUsbPowerSource, 0, ())                                                        \
    X(SetUsbPowerSource, 1, (int32_t))                                                 \
    X(GetUsbRemoteWakeupEnable, 0, ())                                                 \
    X(GetSerialNumberEnumerationEnable, 0, ())                                         \
    X(SetUsbRemoteWakeupEnable, 1, (uint8_t))                                          \
    X(SetSerialNumberEnumerationEnable, 1, (uint8_t))                                  \
    X(GetUsbCurrentRequirement, 0, ())                                                 \
    X(SetUsbCurrentRequirement, 1, (int32_t))                                          \
    X(GetUsbStringManufacturer, 1, (uint8_t*))                                         \
    X(GetUsbStringDescriptor, 1, (uint8_t*))                                           \
    X(GetSerialNumber, 1, (uint8_t*))                                                  \
    X(GetFactorySerialNumber, 1, (uint8_t*))                                           \
    X(GetFirmwareVersion, 1, (uint8_t*))                                               \
    X(GetHardwareVersion, 1, (uint8_t*))                                               \
    X(GetInterruptPinMode, 1, (int32_t))                                               \
    X(SetInterruptPinMode, 2, (int32_t, int32_t))                                      \
    X(GetClockPinDividerValue, 1, (int32_t))                                           \
    X(GetClockPinDutyCycle, 1, (int32_t))                                              \
    X(SetClockPinConfiguration, 3, (int32_t, int32_t, int32_t))                        \
    X(GetGpPinConfiguration, 4, (int32_t, uint8_t*, uint8_t*, uint8_t*))               \
    X(SetGpPinConfiguration, 4, (uint8_t, const uint8_t*, const uint8_t*, const uint8_t*)) \
    X(GetGpPinDirection, 2, (int32_t, int32_t))                                        \
    X(SetGpPinDirection, 3, (int32_t, int32_t, int32_t))                               \
    X(GetDacVoltageReference, 0, ())                                                   \
    X(GetAdcVoltageReference, 0, ())                                                   \
    X(GetDacValue, 0, ())                                                              \
    X(SetDacVoltageReference, 2, (int32_t, int32_t))                                   \
    X(SetAdcVoltageReference, 2, (int32_t, int32_t))                                   \
    X(SetDacValue, 2, (int32_t, int32_t))                                              \
    X(GetInitialPinValueLedUartTx, 0, ())                                              \
    X(GetInitialPinValueLedUartRx, 0, ())                                              \
    X(GetInitialPinValueLedI2c, 0, ())                                                 \
    X(GetInitialPinValueSspnd, 0, ())                                                  \
    X(GetInitialPinValueUsbcfg, 0, ())                                                 \
    X(SetInitialPinValueLedUartTx, 1, (int32_t))                                       \
    X(SetInitialPinValueLedUartRx, 1, (int32_t))                                       \
    X(SetInitialPinValueLedI2c, 1, (int32_t))                                          \
    X(SetInitialPinValueSspnd, 1, (int32_t))                                           \
    X(SetInitialPinValueUsbcfg, 1, (int32_t))                                          \
    X(ResetDevice, 0, ())                                                              \
    X(ClearInterruptPinState, 0, ())                                                   \
    X(StopI2cDataTransfer, 0, ())                                                      \
    X(GetAdcData, 1, (uint16_t*))                                                      \
    X(ReadGpioPinValue, 1, (int32_t))                                                  \
    X(WriteGpioPinValue, 2, (int32_t, int32_t))                                        \
    X(WriteI2cData, 4, (uint8_t, const uint8_t*, int32_t, int32_t))                    \
    X(ReadI2cData, 4, (int32_t, uint8_t*, int32_t, int32_t))

// Each picker returns the type at its own position, counted from 0, and drops the rest. It is
// written before a parenthesised type group without parentheses of its own: BRIDGE_TYPE_1
// (uint8_t, int32_t) becomes a macro call that yields int32_t.
#define BRIDGE_TYPE_0(a, ...) a
#define BRIDGE_TYPE_1(a, b, ...) b
#define BRIDGE_TYPE_2(a, b, c, ...) c
#define BRIDGE_TYPE_3(a, b, c, d, ...) d

// The ## pastes the arity as it is spelled, without expanding it first, so a direct use needs a
// plain digit from 0 to 4. A function with five parameters would need a new picker, a
// BRIDGE_PARAMS_5 and a BRIDGE_ARGS_5.
#define BRIDGE_PARAMS(arity, types) BRIDGE_PARAMS_##arity(types)
// Expands to nothing, so that a function without parameters gets an empty list.
#define BRIDGE_PARAMS_0(types)
#define BRIDGE_PARAMS_1(types) BRIDGE_TYPE_0 types a0
// Each variant builds on the one before and adds one parameter. For (int32_t, int32_t),
// BRIDGE_PARAMS_1 gives "int32_t a0" and this line adds ", int32_t a1".
#define BRIDGE_PARAMS_2(types) BRIDGE_PARAMS_1(types), BRIDGE_TYPE_1 types a1
#define BRIDGE_PARAMS_3(types) BRIDGE_PARAMS_2(types), BRIDGE_TYPE_2 types a2
// For WriteI2cData the full chain gives "uint8_t a0, const uint8_t* a1, int32_t a2, int32_t a3".
#define BRIDGE_PARAMS_4(types) BRIDGE_PARAMS_3(types), BRIDGE_TYPE_3 types a3

// Takes no types, since a forwarded call needs only the names. These must stay the names that
// BRIDGE_PARAMS declares, in the same order.
#define BRIDGE_ARGS(arity) BRIDGE_ARGS_##arity
#define BRIDGE_ARGS_0
#define BRIDGE_ARGS_1 a0
#define BRIDGE_ARGS_2 a0, a1
#define BRIDGE_ARGS_3 a0, a1, a2
#define BRIDGE_ARGS_4 a0, a1, a2, a3
// clang-format on

namespace bridge_functions_check {
// The parenthesised types serve directly as the parameter list of a member pointer type. The match
// is exact: int32_t in place of uint8_t fails, although a call would convert it. The arity takes
// no part in the comparison, so it has to be kept equal to the number of types by hand.
#define BRIDGE_CHECK_SIGNATURE(name, arity, types)                                                                     \
    static_assert(std::is_same_v<decltype(&BridgeLibrary::name), int32_t(BridgeLibrary::*) types>,                     \
                  #name " differs from BridgeLibrary");
// No semicolon follows because each expansion ends with its own. An entry whose name is not in
// BridgeLibrary fails to compile here as well.
BRIDGE_LIBRARY_FUNCTIONS(BRIDGE_CHECK_SIGNATURE)
#undef BRIDGE_CHECK_SIGNATURE

#define BRIDGE_COUNT_ONE(name, arity, types) +1
inline constexpr int kFunctionCount = 0 BRIDGE_LIBRARY_FUNCTIONS(BRIDGE_COUNT_ONE);
#undef BRIDGE_COUNT_ONE
// The signature check sees only listed entries, so a dropped one shows up here: 52 entries add up
// to 52 and the build stops. Adding a function means raising this number together with the class
// and the list. The table in CallingOperations.h takes its size from kFunctionCount and needs a
// new entry too.
static_assert(kFunctionCount == 53, "BridgeLibrary has 53 functions");
} // namespace bridge_functions_check
