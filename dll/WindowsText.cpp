/*
 * Wraps Win32 calls that fill wide-character buffers so callers get owned strings; failures come
 * back as empty strings rather than exceptions, and error messages pass through the UTF-8
 * conversion last.
 */
#include "WindowsText.h"

#include <windows.h>

namespace windowstext {

std::string narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    // The first call only measures. Because the length is passed explicitly, no terminator is
    // counted, so the result needs no trimming.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring modulePath(void* module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(static_cast<HMODULE>(module), path.data(), static_cast<DWORD>(path.size()));
        // A full buffer means the path was cut off, so it doubles and retries: a 300-character
        // path fills 260, then fits in 520. Failure returns 0 and yields an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring systemFolder()
{
    // A 32-bit program on 64-bit Windows finds its system DLLs in SysWOW64 (System32 is
    // redirected there), so that is the folder to name.
    wchar_t folder[MAX_PATH] = {};
    BOOL wow64 = FALSE;
    UINT length = 0;
    if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64)
        length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    // Zero means not WOW64 or a failed call; MAX_PATH or more means the folder did not fit.
    if (length == 0 || length >= MAX_PATH)
        length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

std::string errorText(unsigned long code, const std::wstring& file)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // If the system has no message for the code, the buffer stays null and the length 0, giving
    // empty text.
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    // IGNORE_INSERTS left "%1" in place. The search resumes after the inserted name, so a name
    // containing "%1" cannot loop forever.
    for (size_t at = text.find(L"%1"); at != std::wstring::npos; at = text.find(L"%1", at + file.size()))
        text.replace(at, 2, file);
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return narrow(text);
}

} // namespace windowstext
