#pragma once

// The window's library calls run on a thread kept for them, one at a time, while the window's
// thread waits for each to return. A wait, unlike a call, can look at the clock: once a call has
// taken longer than kBusyAfter, the window's thread puts up the busy cursor and, until the call
// returns, goes on drawing the windows (paint, expose, resize) and counting device changes, but
// takes no user input and runs no timer: those wait, in the order they came, until the call has
// returned, as Windows queues the input of a busy program. So every library call of the window
// comes from that one thread, and none starts while another is in flight.
//
//     callLibrary([&] { wrapper_.Get_ADC_Data(adcTexts, Response1, Response2); });
//
// A call that comes while another is in flight (from a slot, a timer, an event handled during the
// wait, a nested event loop), or from any thread but the window's, is refused with
// LibraryCallRefused, which the error box shows; the call in flight goes on undisturbed.
//
// The main windows own the thread: the first one made starts it, the last one gone stops it.
// A window closed during a call closes once the call has returned; a call that has not returned
// kCloseLimit after the close ends the program anyway, saying so on standard error.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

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
    void awaitShowingBusy();

    struct Worker;
    struct Windows;
    class WakeOnReturn;
    std::unique_ptr<Worker> worker_;
    std::unique_ptr<Windows> windows_;
    const std::thread::id windowThread_;
    bool inFlight_ = false; // read and written on the window's thread only
};

// Runs a wrapper operation, and with it its library call, on the library thread.
inline void callLibrary(const std::function<void()>& call)
{
    LibraryThread::current().run(call);
}
