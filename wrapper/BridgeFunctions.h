#pragma once

// The bridge library's 53 functions as one list, for code that must treat all of them alike:
// the vendor DLL's loader and forwarders, the stand-in DLL's exports, the test doubles.
//
// BRIDGE_LIBRARY_FUNCTIONS(X) calls X(name, arity, (parameter types)) once per function, in the
// order of BridgeLibrary; the list gives the types, and the arity is counted from them.
// BRIDGE_PARAMS(arity, types) spells a parameter list with the names a0, a1, ..., and
// BRIDGE_ARGS(arity) the matching argument list. The static_asserts below keep the list and
// BridgeLibrary in step.

#include "BridgeLibrary.h"

#include <type_traits>

// clang-format off
#define BRIDGE_LIBRARY_FUNCTION_LIST(X, F)                                             \
    F(X, DllInit, ())                                                                  \
    F(X, GetDevCount, ())                                                              \
    F(X, GetConnectionStatus, ())                                                      \
    F(X, GetUsbVid, ())                                                                \
    F(X, GetUsbPid, ())                                                                \
    F(X, SetUsbVidPid, (int32_t, int32_t))                                             \
    F(X, GetUsbPowerSource, ())                                                        \
    F(X, SetUsbPowerSource, (int32_t))                                                 \
    F(X, GetUsbRemoteWakeupEnable, ())                                                 \
    F(X, GetSerialNumberEnumerationEnable, ())                                         \
    F(X, SetUsbRemoteWakeupEnable, (uint8_t))                                          \
    F(X, SetSerialNumberEnumerationEnable, (uint8_t))                                  \
    F(X, GetUsbCurrentRequirement, ())                                                 \
    F(X, SetUsbCurrentRequirement, (int32_t))                                          \
    F(X, GetUsbStringManufacturer, (uint8_t*))                                         \
    F(X, GetUsbStringDescriptor, (uint8_t*))                                           \
    F(X, GetSerialNumber, (uint8_t*))                                                  \
    F(X, GetFactorySerialNumber, (uint8_t*))                                           \
    F(X, GetFirmwareVersion, (uint8_t*))                                               \
    F(X, GetHardwareVersion, (uint8_t*))                                               \
    F(X, GetInterruptPinMode, (int32_t))                                               \
    F(X, SetInterruptPinMode, (int32_t, int32_t))                                      \
    F(X, GetClockPinDividerValue, (int32_t))                                           \
    F(X, GetClockPinDutyCycle, (int32_t))                                              \
    F(X, SetClockPinConfiguration, (int32_t, int32_t, int32_t))                        \
    F(X, GetGpPinConfiguration, (int32_t, uint8_t*, uint8_t*, uint8_t*))               \
    F(X, SetGpPinConfiguration, (uint8_t, const uint8_t*, const uint8_t*, const uint8_t*)) \
    F(X, GetGpPinDirection, (int32_t, int32_t))                                        \
    F(X, SetGpPinDirection, (int32_t, int32_t, int32_t))                               \
    F(X, GetDacVoltageReference, ())                                                   \
    F(X, GetAdcVoltageReference, ())                                                   \
    F(X, GetDacValue, ())                                                              \
    F(X, SetDacVoltageReference, (int32_t, int32_t))                                   \
    F(X, SetAdcVoltageReference, (int32_t, int32_t))                                   \
    F(X, SetDacValue, (int32_t, int32_t))                                              \
    F(X, GetInitialPinValueLedUartTx, ())                                              \
    F(X, GetInitialPinValueLedUartRx, ())                                              \
    F(X, GetInitialPinValueLedI2c, ())                                                 \
    F(X, GetInitialPinValueSspnd, ())                                                  \
    F(X, GetInitialPinValueUsbcfg, ())                                                 \
    F(X, SetInitialPinValueLedUartTx, (int32_t))                                       \
    F(X, SetInitialPinValueLedUartRx, (int32_t))                                       \
    F(X, SetInitialPinValueLedI2c, (int32_t))                                          \
    F(X, SetInitialPinValueSspnd, (int32_t))                                           \
    F(X, SetInitialPinValueUsbcfg, (int32_t))                                          \
    F(X, ResetDevice, ())                                                              \
    F(X, ClearInterruptPinState, ())                                                   \
    F(X, StopI2cDataTransfer, ())                                                      \
    F(X, GetAdcData, (uint16_t*))                                                      \
    F(X, ReadGpioPinValue, (int32_t))                                                  \
    F(X, WriteGpioPinValue, (int32_t, int32_t))                                        \
    F(X, WriteI2cData, (uint8_t, const uint8_t*, int32_t, int32_t))                    \
    F(X, ReadI2cData, (int32_t, uint8_t*, int32_t, int32_t))

// Each function's arity, counted from its parameter types: X is called with it.
#define BRIDGE_LIBRARY_FUNCTIONS(X) BRIDGE_LIBRARY_FUNCTION_LIST(X, BRIDGE_WITH_ARITY)
#define BRIDGE_WITH_ARITY(X, name, types) X(name, BRIDGE_ARITY(types), types)
#define BRIDGE_ARITY(types) BRIDGE_ARITY_OF types
#define BRIDGE_ARITY_OF(...) BRIDGE_ARITY_PICK(__VA_ARGS__ __VA_OPT__(,) 4, 3, 2, 1, 0)
#define BRIDGE_ARITY_PICK(a, b, c, d, arity, ...) arity

#define BRIDGE_TYPE_0(a, ...) a
#define BRIDGE_TYPE_1(a, b, ...) b
#define BRIDGE_TYPE_2(a, b, c, ...) c
#define BRIDGE_TYPE_3(a, b, c, d, ...) d

#define BRIDGE_PARAMS(arity, types) BRIDGE_PARAMS_##arity(types)
#define BRIDGE_PARAMS_0(types)
#define BRIDGE_PARAMS_1(types) BRIDGE_TYPE_0 types a0
#define BRIDGE_PARAMS_2(types) BRIDGE_PARAMS_1(types), BRIDGE_TYPE_1 types a1
#define BRIDGE_PARAMS_3(types) BRIDGE_PARAMS_2(types), BRIDGE_TYPE_2 types a2
#define BRIDGE_PARAMS_4(types) BRIDGE_PARAMS_3(types), BRIDGE_TYPE_3 types a3

#define BRIDGE_ARGS(arity) BRIDGE_ARGS_##arity
#define BRIDGE_ARGS_0
#define BRIDGE_ARGS_1 a0
#define BRIDGE_ARGS_2 a0, a1
#define BRIDGE_ARGS_3 a0, a1, a2
#define BRIDGE_ARGS_4 a0, a1, a2, a3
// clang-format on

namespace bridge_functions_check {
#define BRIDGE_CHECK_SIGNATURE(name, arity, types)                                                                     \
    static_assert(std::is_same_v<decltype(&BridgeLibrary::name), int32_t(BridgeLibrary::*) types>,                     \
                  #name " differs from BridgeLibrary");
BRIDGE_LIBRARY_FUNCTIONS(BRIDGE_CHECK_SIGNATURE)
#undef BRIDGE_CHECK_SIGNATURE

template <class... A> constexpr int arityOf(int32_t (BridgeLibrary::*)(A...))
{
    return static_cast<int>(sizeof...(A));
}
#define BRIDGE_CHECK_ARITY(name, arity, types)                                                                         \
    static_assert(arityOf(&BridgeLibrary::name) == (arity), #name "'s arity is miscounted");
BRIDGE_LIBRARY_FUNCTIONS(BRIDGE_CHECK_ARITY)
#undef BRIDGE_CHECK_ARITY

#define BRIDGE_COUNT_ONE(name, arity, types) +1
inline constexpr int kFunctionCount = 0 BRIDGE_LIBRARY_FUNCTIONS(BRIDGE_COUNT_ONE);
#undef BRIDGE_COUNT_ONE
static_assert(kFunctionCount == 53, "BridgeLibrary has 53 functions");
} // namespace bridge_functions_check
