#pragma once

// The window system's requests to close the program's windows, told as they come, also while the
// window's thread keeps user input queued (QEventLoop::ExcludeUserInputEvents), where Qt keeps
// such a request with the input: on X11 (xcb) a WM_DELETE_WINDOW message, which this watch sees
// through the X server's RECORD extension on connections of its own; on Windows a WM_CLOSE,
// posted or sent. The request itself stays where Qt keeps it and is handled once input is.

#include <QtGui/qwindowdefs.h>

#include <functional>
#include <memory>

class WindowCloseRequests
{
public:
    // Told the native window a close is asked for, on any thread.
    using Handler = std::function<void(WId)>;

    // Starts the watch of the program's windows (`anyWindow` is one of them, shown); nullptr where
    // the platform gives no way to watch (another platform, an X server without RECORD).
    static std::unique_ptr<WindowCloseRequests> watch(WId anyWindow, Handler handler);

    virtual ~WindowCloseRequests() = default;
};
