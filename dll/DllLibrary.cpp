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
        return "is not a 32-bit Windows DLL: it is a 64-bit DLL, or no DLL at all";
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

    // What was there, naming the file by its name alone: the folder is named once, elsewhere.
    std::string said(const std::wstring& dllName) const
    {
        if (!found)
            return "The " + std::string(where) + " holds no file of that name";
        return "In the " + std::string(where) + ", the file of that name " + reason(error, isFolder) + " (error " +
               std::to_string(error) + ": " + errorText(error, dllName) + ")";
    }
};

// What the user can do about it: the DLL, by its name, into the program's folder, by its path.
std::string advice(const std::wstring& dllName, const std::wstring& programFolder, bool inPlaceOfOneThere)
{
    return "\n\nPut the 32-bit " + narrow(dllName) + " into the program's folder, " + narrow(programFolder) +
           (inPlaceOfOneThere ? ", in place of what is there now," : ",") + " and start the program again";
}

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
    const Attempt* from = nullptr;
    for (Attempt& attempt : attempts) {
        attempt.path = attempt.folder + L"\\" + dllName;
        if ((module = tryLoad(attempt))) {
            from = &attempt;
            break;
        }
    }
    const Attempt& programs = attempts[0];
    const Attempt& systems = attempts[1];
    if (!module) {
        // The system folder is named here, the program's folder in the advice: each path once.
        std::string message = narrow(dllName) +
                              " could not be loaded from the program's folder or the system folder (" +
                              narrow(systems.folder) + ")";
        if (!programs.found && !systems.found)
            message += ": neither holds a file of that name";
        else
            for (const Attempt& attempt : attempts)
                message += ". " + attempt.said(dllName);
        throw DllLibraryError(message + "." + advice(dllName, programs.folder, programs.found));
    }
    module_ = module;
    const bool inProgramsFolder = from == &programs;
    const std::string loadedFrom = "The " + narrow(dllName) + " in the " + from->where +
                                   (inProgramsFolder ? "" : " (" + narrow(from->folder) + ")");

#define DLL_LIBRARY_RESOLVE(name, arity, types)                                                                        \
    functions_.name = resolve(module, #name, arity);                                                                   \
    if (!functions_.name) {                                                                                            \
        const std::string message =                                                                                    \
            loadedFrom + " has no function " #name "." + advice(dllName, programs.folder, inProgramsFolder);           \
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
