#pragma once

// The bridge library backed by the vendor's MCP2221DLL-UM_x86.dll (Windows only). The DLL is
// loaded from the program's own folder or the system folder, never from the working directory
// or PATH, and all 53 functions are resolved when the object is made.

#include "wrapper/BridgeFunctions.h"

#include <stdexcept>
#include <string>

// The DLL's calling convention; __stdcall unless the build says otherwise.
#ifndef BRIDGE_DLL_CALL
#define BRIDGE_DLL_CALL __stdcall
#endif

// The DLL or one of its functions cannot be had; the message names it and where it was sought.
class VendorLibraryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class VendorLibrary : public BridgeLibrary
{
public:
    static constexpr const wchar_t* kDefaultDllName = L"MCP2221DLL-UM_x86.dll";

    // Throws VendorLibraryError when the DLL is missing or lacks a function.
    explicit VendorLibrary(const std::wstring& dllName = kDefaultDllName);
    ~VendorLibrary() override;
    VendorLibrary(const VendorLibrary&) = delete;
    VendorLibrary& operator=(const VendorLibrary&) = delete;

#define VENDOR_LIBRARY_FORWARD(name, arity, types)                                                                     \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        return functions_.name(BRIDGE_ARGS(arity));                                                                    \
    }
    BRIDGE_LIBRARY_FUNCTIONS(VENDOR_LIBRARY_FORWARD)
#undef VENDOR_LIBRARY_FORWARD

private:
    struct Functions
    {
#define VENDOR_LIBRARY_POINTER(name, arity, types) int32_t(BRIDGE_DLL_CALL* name) types = nullptr;
        BRIDGE_LIBRARY_FUNCTIONS(VENDOR_LIBRARY_POINTER)
#undef VENDOR_LIBRARY_POINTER
    };

    void* module_ = nullptr; // HMODULE
    Functions functions_;
};
