#include "WindowCloseRequests.h"

#include <QGuiApplication>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLibraryThread)

#if defined(BRIDGE_XCB_RECORD)

#include <xcb/record.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

namespace {

// The categories of RECORD's replies.
constexpr uint8_t kFromServer = 0;
constexpr uint8_t kStartOfData = 4;
constexpr uint8_t kEndOfData = 5;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The X server hands the window manager's WM_DELETE_WINDOW to Qt's connection, where Qt keeps it
// with the user's input. A RECORD context on the client of Qt's connection gets a copy of each
// client message delivered to it, on a connection of this watch's own, read on a thread of its own.
class X11CloseRequests final : public WindowCloseRequests
{
public:
    X11CloseRequests(xcb_connection_t* control, xcb_connection_t* data, xcb_record_context_t context, Handler handler)
        : control_(control), data_(data), context_(context), handler_(std::move(handler)),
          protocols_(atom(control, "WM_PROTOCOLS")), deleteWindow_(atom(control, "WM_DELETE_WINDOW"))
    {
        std::promise<bool> started;
        std::future<bool> recording = started.get_future();
        reader_ = std::thread([this, started = std::move(started)]() mutable { read(started); });
        if (recording.wait_for(std::chrono::seconds(2)) != std::future_status::ready || !recording.get())
            qCWarning(lcLibraryThread, "the X server's RECORD context did not start");
    }

    ~X11CloseRequests() override
    {
        xcb_record_disable_context(control_, context_);
        xcb_flush(control_);
        reader_.join();
        xcb_record_free_context(control_, context_);
        xcb_flush(control_);
        xcb_disconnect(data_);
        xcb_disconnect(control_);
    }

    X11CloseRequests(const X11CloseRequests&) = delete;
    X11CloseRequests& operator=(const X11CloseRequests&) = delete;

private:
    void read(std::promise<bool>& started)
    {
        bool told = false;
        const xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(data_, context_);
        xcb_flush(data_);
        while (xcb_record_enable_context_reply_t* reply = xcb_record_enable_context_reply(data_, cookie, nullptr)) {
            const uint8_t category = reply->category;
            if (category == kStartOfData && !told) {
                started.set_value(true);
                told = true;
            } else if (category == kFromServer && !reply->client_swapped) {
                const uint8_t* events = xcb_record_enable_context_data(reply);
                const int length = xcb_record_enable_context_data_length(reply);
                for (int at = 0; at + 32 <= length; at += 32)
                    look(events + at);
            }
            std::free(reply);
            if (category == kEndOfData)
                break;
        }
        if (!told)
            started.set_value(false);
    }

    void look(const uint8_t* bytes)
    {
        xcb_client_message_event_t message;
        std::memcpy(&message, bytes, sizeof message);
        if ((message.response_type & 0x7F) == XCB_CLIENT_MESSAGE && message.format == 32 &&
            message.type == protocols_ && message.data.data32[0] == deleteWindow_)
            handler_(WId(message.window));
    }

    xcb_connection_t* const control_;
    xcb_connection_t* const data_;
    const xcb_record_context_t context_;
    const Handler handler_;
    const xcb_atom_t protocols_;
    const xcb_atom_t deleteWindow_;
    std::thread reader_;
};

xcb_connection_t* connectToQtsDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return connection;
}

} // namespace

std::unique_ptr<WindowCloseRequests> WindowCloseRequests::watch(WId anyWindow, Handler handler)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    xcb_connection_t* const control = connectToQtsDisplay();
    if (!control)
        return nullptr;
    const xcb_query_extension_reply_t* const record = xcb_get_extension_data(control, &xcb_record_id);
    if (!record || !record->present) {
        xcb_disconnect(control);
        return nullptr;
    }
    // The client of Qt's connection, named by its resource base as RECORD allows.
    xcb_record_client_spec_t client = xcb_record_client_spec_t(anyWindow) & ~xcb_get_setup(control)->resource_id_mask;
    xcb_record_range_t range{};
    range.delivered_events.first = XCB_CLIENT_MESSAGE;
    range.delivered_events.last = XCB_CLIENT_MESSAGE;
    const xcb_record_context_t context = xcb_generate_id(control);
    xcb_generic_error_t* const error =
        xcb_request_check(control, xcb_record_create_context_checked(control, context, 0, 1, 1, &client, &range));
    xcb_connection_t* const data = error ? nullptr : connectToQtsDisplay();
    if (!data) {
        std::free(error);
        xcb_disconnect(control);
        return nullptr;
    }
    return std::make_unique<X11CloseRequests>(control, data, context, std::move(handler));
}

#elif defined(Q_OS_WIN)

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace {

// A WM_CLOSE sent to a window (the title bar's close, Alt+F4, another program's SendMessage)
// reaches Qt's window procedure, and its native event filters, at once; a posted one Qt's event
// dispatcher takes from the queue and keeps with the user's input, which a WH_GETMESSAGE hook of
// the window's thread sees as it is taken.
class WindowsCloseRequests final : public WindowCloseRequests, public QAbstractNativeEventFilter
{
public:
    explicit WindowsCloseRequests(Handler handler) : handler_(std::move(handler))
    {
        watching = this;
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, &taken, nullptr, GetCurrentThreadId());
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~WindowsCloseRequests() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
        if (hook_)
            UnhookWindowsHookEx(hook_);
        watching = nullptr;
    }
    WindowsCloseRequests(const WindowsCloseRequests&) = delete;
    WindowsCloseRequests& operator=(const WindowsCloseRequests&) = delete;

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
#else
    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
#endif
    {
        const MSG* const msg = static_cast<const MSG*>(message);
        if (type == "windows_generic_MSG" && msg->message == WM_CLOSE)
            handler_(WId(msg->hwnd));
        return false;
    }

private:
    static LRESULT CALLBACK taken(int code, WPARAM removed, LPARAM message)
    {
        const MSG* const msg = reinterpret_cast<const MSG*>(message);
        if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_CLOSE && watching)
            watching->handler_(WId(msg->hwnd));
        return CallNextHookEx(nullptr, code, removed, message);
    }

    static inline WindowsCloseRequests* watching = nullptr;
    const Handler handler_;
    HHOOK hook_ = nullptr;
};

} // namespace

std::unique_ptr<WindowCloseRequests> WindowCloseRequests::watch(WId, Handler handler)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return std::make_unique<WindowsCloseRequests>(std::move(handler));
}

#else

std::unique_ptr<WindowCloseRequests> WindowCloseRequests::watch(WId, Handler)
{
    return nullptr;
}

#endif
