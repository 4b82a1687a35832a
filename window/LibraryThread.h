#pragma once

// The window's library calls run on a thread kept for them, one at a time, while the window's
// thread waits for each to return and does nothing else: the window stays blocked during a call
// just as if it made the call itself. A wait, unlike a call, can look at the clock: once a call
// has taken longer than kBusyAfter, the window's thread puts up the busy cursor, which the
// windowing system shows at once although the event loop stands still, and takes it down when
// the call returns. So every library call of the window comes from that one thread.
//
//     callLibrary([&] { wrapper_.Get_ADC_Data(adcTexts, Response1, Response2); });

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class LibraryThread : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kBusyAfter{100};

    // The one library thread, started on first use; used from the window's thread.
    static LibraryThread& instance();

    // Runs `call` on the library thread and waits for it to return; what it throws is thrown
    // here. Called on the library thread itself, it runs `call` at once.
    void run(const std::function<void()>& call);

signals:
    // The busy cursor has just gone up: a call has taken kBusyAfter and has not returned yet.
    // Sent on the window's thread while it waits.
    void busyCursorShown();

private:
    LibraryThread();
    ~LibraryThread() override;

    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// Runs a wrapper operation, and with it its library call, on the library thread.
inline void callLibrary(const std::function<void()>& call)
{
    LibraryThread::instance().run(call);
}
