/*
 * Loads the bridge DLL at run time and binds its exports to typed function pointers. The
 * constructor finds the module, then resolves each listed name through resolve() into functions_,
 * and the forwarding methods of the class call through those pointers. Construction either
 * succeeds with every pointer set or throws VendorLibraryError with the module released. The path
 * helpers serve the error messages alone, turning wide Windows paths into UTF-8 text.
 */
#include "VendorLibrary.h"

#include <windows.h>

#include <string>

namespace {

std::string narrow(const std::wstring& text)
{
    // WideCharToMultiByte rejects a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call has no buffer and only returns the number of bytes needed. As the length is
    // passed explicitly, no terminator is counted; a failure gives 0 and so an empty string.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring modulePath(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    // A truncated path comes back with a length equal to the buffer size, so only a smaller length
    // means that it fitted. The buffer grows from 260 to 520 characters and so on. A failed call
    // returns 0, which ends the loop with an empty path.
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring programFolder()
{
    // A null module stands for the running executable: C:\Tools\app.exe gives C:\Tools, without
    // the trailing slash.
    const std::wstring path = modulePath(nullptr);
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring systemFolder()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // With too small a buffer the call returns the size it needs, not the length written; that
    // case and a failure (0) both give an empty string.
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

// Resolves an export by its plain name, or by its stdcall-decorated name (_name@bytes), each
// argument taking 4 bytes on the 32-bit stack.
FARPROC resolve(HMODULE module, const char* name, int arity)
{
    if (FARPROC function = GetProcAddress(module, name))
        return function;
    // With two arguments, a function Name is sought as _Name@8. Null is returned when neither
    // spelling is exported.
    const std::string decorated = "_" + std::string(name) + "@" + std::to_string(4 * arity);
    return GetProcAddress(module, decorated.c_str());
}

} // namespace

VendorLibrary::VendorLibrary(const std::wstring& dllName)
{
    // Only the application folder and System32: a DLL of the same name in the working
    // directory or on PATH is never loaded.
    HMODULE module =
        LoadLibraryExW(dllName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) {
        // Read first, because the Windows calls made while building the message can overwrite the
        // thread's last error.
        const DWORD error = GetLastError();
        throw VendorLibraryError(narrow(dllName) + " could not be loaded from the program's folder (" +
                                 narrow(programFolder()) + ") or the system folder (" + narrow(systemFolder()) +
                                 ") (error " + std::to_string(error) + ")");
    }
    module_ = module;

// Runs once for each function in the list. The destructor does not run when a constructor throws,
// so the module is freed here. The message is built before FreeLibrary, as modulePath() needs the
// module still loaded to tell which copy of the DLL was found.
#define VENDOR_LIBRARY_RESOLVE(name, arity, types)                                                                     \
    functions_.name =                                                                                                  \
        reinterpret_cast<decltype(functions_.name)>(reinterpret_cast<void (*)()>(resolve(module, #name, arity)));      \
    if (!functions_.name) {                                                                                            \
        const std::string message = narrow(dllName) + " (" + narrow(modulePath(module)) + ") has no function " #name;  \
        FreeLibrary(module);                                                                                           \
        module_ = nullptr;                                                                                             \
        throw VendorLibraryError(message);                                                                             \
    }
    BRIDGE_LIBRARY_FUNCTIONS(VENDOR_LIBRARY_RESOLVE)
#undef VENDOR_LIBRARY_RESOLVE
}

VendorLibrary::~VendorLibrary()
{
    if (module_)
        FreeLibrary(static_cast<HMODULE>(module_));
}
