#pragma once

// Calls a function of the vendor DLL whatever its calling convention.
//
// On 32-bit x86 the DLL's functions are __stdcall (the callee pops its arguments) or __cdecl
// (the caller does). A call compiled for the one convention to a function of the other leaves
// the stack pointer off by the size of the arguments, and the program crashes soon after. So
// every call goes through a small thunk that pushes the arguments, calls, and then restores the
// stack pointer it had before the pushes: both conventions come out right. Every argument of
// the DLL's functions takes one 4-byte stack slot (32-bit integers, bytes, pointers).
//
// Elsewhere (64-bit builds) there is one calling convention and the call is a plain one.

#include <cstdint>
#include <type_traits>

#if defined(__i386__) || defined(_M_IX86)
#define BRIDGE_DLL_CALL_THUNK 1
extern "C" int32_t bridgeCallEitherConvention(const void* function, const uint32_t* slots, uint32_t count);
#else
#define BRIDGE_DLL_CALL_THUNK 0
#endif

namespace dllcall {

template <class T> uint32_t slot(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    else
        return static_cast<uint32_t>(value); // int32_t as is, bytes zero-extended as a caller would
}

// DllCall{address}(arguments...) calls the function at `address` with these arguments.
struct DllCall
{
    const void* function;

    template <class... Arguments> int32_t operator()(Arguments... arguments) const
    {
#if BRIDGE_DLL_CALL_THUNK
        const uint32_t slots[] = {slot(arguments)..., 0u};
        return bridgeCallEitherConvention(function, slots, sizeof...(Arguments));
#else
        using Function = int32_t (*)(Arguments...);
        return reinterpret_cast<Function>(reinterpret_cast<uintptr_t>(function))(arguments...);
#endif
    }
};

} // namespace dllcall
