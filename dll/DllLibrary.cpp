#include "DllLibrary.h"

#include "WindowsText.h"

#include <windows.h>

#include <string>

using windowstext::errorText;
using windowstext::modulePath;
using windowstext::narrow;

namespace {

std::wstring folderOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Why a file that is there could not be loaded, in words.
std::string reason(DWORD error, bool isFolder)
{
    switch (error) {
    case ERROR_MOD_NOT_FOUND:
        return "needs another DLL that could not be found";
    case ERROR_BAD_EXE_FORMAT:
        return "is not a 32-bit Windows DLL (it is a 64-bit DLL, or not a DLL at all)";
    case ERROR_ACCESS_DENIED:
        return isFolder ? "is a folder, not a DLL" : "could not be read";
    case ERROR_DLL_INIT_FAILED:
        return "refused to start (its initialisation failed)";
    default:
        return "could not be loaded";
    }
}

// One place the DLL is looked for, and what became of it there.
struct Attempt
{
    const char* where; // "program's folder"
    std::wstring folder;
    std::wstring path;
    bool found = false;
    bool isFolder = false;
    DWORD error = 0;

    std::string said() const
    {
        if (!found)
            return "The " + std::string(where) + " holds no file of that name";
        return "In the " + std::string(where) + ", " + narrow(path) + " " + reason(error, isFolder) + " (error " +
               std::to_string(error) + ": " + errorText(error, path) + ")";
    }
};

// Tries the file in `attempt`'s folder. Its own dependencies are looked for beside it, beside
// the program and in the system folder, never in the working directory or on PATH.
HMODULE tryLoad(Attempt& attempt)
{
    const DWORD attributes = GetFileAttributesW(attempt.path.c_str());
    attempt.found = attributes != INVALID_FILE_ATTRIBUTES;
    if (!attempt.found)
        return nullptr;
    attempt.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // No "cannot load" box of the system's own: the program says it.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExW(attempt.path.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                                        LOAD_LIBRARY_SEARCH_SYSTEM32);
    attempt.error = module ? 0 : GetLastError();
    SetErrorMode(oldMode);
    return module;
}

// Resolves an export by its plain name, or by its stdcall-decorated name (_name@bytes), each
// argument taking 4 bytes on the 32-bit stack.
const void* resolve(HMODULE module, const char* name, int arity)
{
    FARPROC function = GetProcAddress(module, name);
    if (!function) {
        const std::string decorated = "_" + std::string(name) + "@" + std::to_string(4 * arity);
        function = GetProcAddress(module, decorated.c_str());
    }
    return reinterpret_cast<const void*>(function);
}

} // namespace

DllLibrary::DllLibrary(const std::wstring& dllName)
{
    // The program's folder first, then the system folder, each by its full path.
    Attempt attempts[] = {{"program's folder", folderOf(modulePath(nullptr)), {}},
                          {"system folder", windowstext::systemFolder(), {}}};
    HMODULE module = nullptr;
    for (Attempt& attempt : attempts) {
        attempt.path = attempt.folder + L"\\" + dllName;
        if ((module = tryLoad(attempt)))
            break;
    }
    if (!module) {
        std::string message = narrow(dllName) + " could not be loaded from the program's folder (" +
                              narrow(attempts[0].folder) + ") or the system folder (" + narrow(attempts[1].folder) +
                              ")";
        if (!attempts[0].found && !attempts[1].found)
            message += ". Neither folder holds a file of that name";
        else
            for (const Attempt& attempt : attempts)
                message += ". " + attempt.said();
        throw DllLibraryError(message);
    }
    module_ = module;

#define DLL_LIBRARY_RESOLVE(name, arity, types)                                                                        \
    functions_.name = resolve(module, #name, arity);                                                                   \
    if (!functions_.name) {                                                                                            \
        const std::string message = narrow(dllName) + " (" + narrow(modulePath(module)) + ") has no function " #name;  \
        FreeLibrary(module);                                                                                           \
        module_ = nullptr;                                                                                             \
        throw DllLibraryError(message);                                                                                \
    }
    BRIDGE_LIBRARY_FUNCTIONS(DLL_LIBRARY_RESOLVE)
#undef DLL_LIBRARY_RESOLVE
}

DllLibrary::~DllLibrary()
{
    if (module_)
        FreeLibrary(static_cast<HMODULE>(module_));
}
