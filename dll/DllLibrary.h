#pragma once

// The bridge library backed by the vendor's MCP2221DLL-UM_x86.dll (Windows only). The DLL is
// loaded from the program's own folder or else the system folder, never from the working
// directory or PATH, and all 53 functions are resolved when the object is made. Calls are
// right for a DLL built with __stdcall or with __cdecl (dll/DllCall.h).

#include "DllCall.h"
#include "wrapper/BridgeFunctions.h"

#include <stdexcept>
#include <string>

// The DLL or one of its functions cannot be had; the message names the DLL, the folders it was
// looked for in (each once), what was found there and why it could not be used, and then what
// to do: put the 32-bit DLL into the program's folder and start the program again.
class DllLibraryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class DllLibrary : public BridgeLibrary
{
public:
    static constexpr const wchar_t* kDefaultDllName = L"MCP2221DLL-UM_x86.dll";

    // Throws DllLibraryError when the DLL cannot be loaded or lacks a function.
    explicit DllLibrary(const std::wstring& dllName = kDefaultDllName);
    ~DllLibrary() override;
    DllLibrary(const DllLibrary&) = delete;
    DllLibrary& operator=(const DllLibrary&) = delete;

#define DLL_LIBRARY_FORWARD(name, arity, types)                                                                        \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        return dllcall::DllCall{functions_.name}(BRIDGE_ARGS(arity));                                                  \
    }
    BRIDGE_LIBRARY_FUNCTIONS(DLL_LIBRARY_FORWARD)
#undef DLL_LIBRARY_FORWARD

private:
    struct Functions
    {
#define DLL_LIBRARY_ADDRESS(name, arity, types) const void* name = nullptr;
        BRIDGE_LIBRARY_FUNCTIONS(DLL_LIBRARY_ADDRESS)
#undef DLL_LIBRARY_ADDRESS
    };

    void* module_ = nullptr; // HMODULE
    Functions functions_;
};
