#pragma once

// The visible top-level windows of a process, with their titles and window classes, for the
// Windows tests that read what a program shows. A system message box has the class "#32770"
// (kMessageBoxClass) and its message in the static control kMessageBoxText.

#include <windows.h>

#include <string>
#include <vector>

namespace toplevel {

constexpr const wchar_t* kMessageBoxClass = L"#32770";
constexpr int kMessageBoxText = 0xFFFF;

inline std::wstring windowText(HWND window)
{
    wchar_t buffer[4096] = {};
    GetWindowTextW(window, buffer, 4096);
    return buffer;
}

struct Shown
{
    HWND window = nullptr;
    std::wstring title;
    std::wstring className;
};

struct WindowSearch
{
    DWORD process;
    std::vector<Shown> found;
};

inline BOOL CALLBACK noteWindow(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.process && IsWindowVisible(window)) {
        wchar_t className[256] = {};
        GetClassNameW(window, className, 256);
        search.found.push_back({window, windowText(window), className});
    }
    return TRUE;
}

inline std::vector<Shown> windowsOf(DWORD process)
{
    WindowSearch search{process, {}};
    EnumWindows(noteWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace toplevel
