#pragma once

// The window's library calls run one at a time on a QThread kept for them, while the window's
// thread waits:
//
//     callLibrary([&] { wrapper_.Get_ADC_Data(adcTexts, Response1, Response2); });
//
// How: `run` posts the call to a worker object on the library thread, which makes it and says it
// has returned. The window's thread waits for that without running events for kBusyAfter; then it
// puts up the busy cursor and runs a local QEventLoop that excludes user input
// (QEventLoop::ExcludeUserInputEvents), so Qt keeps the user's input queued, in order, in its own
// queues while windows are drawn and device changes counted; the call's return posts the event
// that ends that loop. A close request from the window system counts as user input, so Qt keeps
// it queued too: WindowCloseRequests notices it as it comes and starts kCloseLimit.
//
// A call while another is in flight, or from any thread but the window's, is refused with
// LibraryCallRefused (the error box shows it); the call in flight goes on undisturbed. The main
// windows own the thread: the first one made starts it, the last one gone stops it. A main window
// closed during a call (by the window system, or by the program) gives the call kCloseLimit to
// return; after that the program ends, saying so on standard error. Logging category
// "mcp2221.librarythread" (off by default) tells each call's start, return, time and wait.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;

// A library call that was not made: another is in flight, or it came from a thread that is not
// the window's.
class LibraryCallRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class LibraryThread
{
public:
    static constexpr std::chrono::milliseconds kBusyAfter{100};
    static constexpr std::chrono::seconds kCloseLimit{5};

    // The program's library thread, shared by its main windows: made (on the calling thread,
    // which becomes the window's thread) with the first window that asks, stopped when the last
    // owner lets it go. A close of `window` during a call starts the kCloseLimit.
    static std::shared_ptr<LibraryThread> forWindow(QWidget& window);

    // The library thread of the running program; throws LibraryCallRefused when no window owns one.
    static LibraryThread& current();

    // Runs `call` on the library thread and waits for it to return; what it throws is thrown
    // here. Refused (LibraryCallRefused) while another call is in flight, and from any thread
    // but the window's.
    void run(const std::function<void()>& call);

    // Stops the thread: a call in flight is waited for, at most kCloseLimit, after which the
    // program ends with a message on standard error.
    ~LibraryThread();

    LibraryThread(const LibraryThread&) = delete;
    LibraryThread& operator=(const LibraryThread&) = delete;

private:
    LibraryThread();

    struct Shared;
    std::unique_ptr<Shared> d_;
};

// Runs a wrapper operation, and with it its library call, on the library thread.
inline void callLibrary(const std::function<void()>& call)
{
    LibraryThread::current().run(call);
}
