#include "LibraryThread.h"

#include "LibraryCallObserver.h"
#include "WindowCloseRequests.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcLibraryThread, "mcp2221.librarythread", QtWarningMsg)

namespace {

using Clock = std::chrono::steady_clock;

// Before it sleeps, the window's thread watches for the return this long: enough for the quick
// calls of most buttons, whose return would otherwise cost a wake from sleep.
constexpr std::chrono::microseconds kWatchBeforeSleeping{50};

const QEvent::Type kCallEvent = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kReturnedEvent = QEvent::Type(QEvent::registerEventType());

std::weak_ptr<LibraryThread> sharedThread; // only a reference: the windows own the thread
LibraryThread* currentThread = nullptr;    // read and written on the window's thread
LibraryCallObserver* observer = nullptr;

double milliseconds(Clock::duration time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

// Ends the program at once, after saying why: a library call that does not return cannot be
// waited for, nor can the thread it runs on be stopped.
[[noreturn]] void endWithoutTheCall(const std::string& program, const char* after)
{
    const std::string line = program + ": a library call has not returned " +
                             std::to_string(LibraryThread::kCloseLimit.count()) + " s after " + after + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

struct Call
{
    const std::function<void()>* body;
    unsigned number;
    std::exception_ptr thrown;
    Clock::time_point returnedAt;
};

struct CallEvent : QEvent
{
    explicit CallEvent(Call& call) : QEvent(kCallEvent), call(call) {}
    Call& call;
};

struct ReturnedEvent : QEvent
{
    explicit ReturnedEvent(unsigned number) : QEvent(kReturnedEvent), number(number) {}
    unsigned number;
};

} // namespace

struct LibraryThread::Shared
{
    // On the library thread: makes each call posted to it, then tells the window's thread.
    class Worker final : public QObject
    {
    public:
        explicit Worker(Shared& shared) : shared_(shared) {}
        bool event(QEvent* event) override
        {
            shared_.handedOver();
            if (event->type() != kCallEvent)
                return QObject::event(event);
            Call& call = static_cast<CallEvent*>(event)->call;
            try {
                (*call.body)();
            } catch (...) {
                call.thrown = std::current_exception();
            }
            call.returnedAt = Clock::now();
            shared_.returned(call.number);
            return true;
        }

    private:
        Shared& shared_;
    };

    // On the window's thread: the return of the call it waits for ends its wait.
    class Waiter final : public QObject
    {
    public:
        explicit Waiter(Shared& shared) : shared_(shared) {}
        QEventLoop* loop = nullptr;
        unsigned awaited = 0;
        bool event(QEvent* event) override
        {
            shared_.handedOver();
            if (event->type() != kReturnedEvent)
                return QObject::event(event);
            if (loop && static_cast<ReturnedEvent*>(event)->number == awaited)
                loop->quit();
            return true;
        }

    private:
        Shared& shared_;
    };

    // On each main window: a close while a call is in flight starts the close limit.
    class CloseNotice final : public QObject
    {
    public:
        explicit CloseNotice(Shared& shared) : shared_(shared) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close && shared_.inFlight)
                shared_.startCloseLimit();
            return false;
        }

    private:
        Shared& shared_;
    };

    const std::thread::id windowThread = std::this_thread::get_id();
    const std::string program = QCoreApplication::applicationName().toStdString();
    std::vector<QPointer<QWidget>> windows;
    bool inFlight = false; // on the window's thread
    unsigned calls = 0;
    Waiter waiter{*this};
    CloseNotice closeNotice{*this};
    std::unique_ptr<WindowCloseRequests> closeRequests;
    bool closeRequestsTried = false;

    std::mutex mutex; // guards what follows
    std::condition_variable changed;
    unsigned returnedCall = 0;    // the number of the last call that returned
    unsigned waitingCall = 0;     // the call the window's thread waits for in its event loop
    std::vector<WId> mainWindows; // their native windows, taken as a wait begins
    std::vector<WId> closeAsked;  // close requests during the call in flight
    bool limitRunning = false;
    std::thread limit;

    QThread thread;
    Worker* worker = new Worker(*this);

    Shared()
    {
        thread.setObjectName(QStringLiteral("library calls"));
        worker->moveToThread(&thread);
        thread.start();
    }

    ~Shared()
    {
        closeRequests.reset();
        thread.quit();
        if (!thread.wait(std::chrono::duration_cast<std::chrono::milliseconds>(kCloseLimit).count()))
            endWithoutTheCall(program, "the program began to end; it ends without waiting for the call");
        handedOver(); // what the ended thread did is done
        delete worker;
    }

    // On the library thread, as call `number` returns.
    void returned(unsigned number)
    {
        std::unique_lock lock(mutex);
        returnedCall = number;
        auto wake = waitingCall == number ? std::make_unique<ReturnedEvent>(number) : nullptr;
        changed.notify_all(); // under the lock: once the thread has ended, ~Shared may destroy it
        lock.unlock();
        if (wake)
            QCoreApplication::postEvent(&waiter, wake.release());
    }

    // Qt hands a posted event over to the receiving thread under locks of its own; taking this
    // one too, after the event was made under it, shows that hand-over to ThreadSanitizer, which
    // does not see into Qt.
    void handedOver() { const std::lock_guard lock(mutex); }

    bool hasReturned(unsigned number)
    {
        const std::lock_guard lock(mutex);
        return returnedCall == number;
    }

    // Whether call `number` returns within `patience`; if not, the window's thread is from now on
    // woken by the return.
    bool returnsWithin(unsigned number, std::chrono::milliseconds patience)
    {
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < kWatchBeforeSleeping) {
            if (hasReturned(number))
                return true;
            std::this_thread::yield(); // the library thread may be waiting for this very processor
        }
        std::unique_lock lock(mutex);
        if (changed.wait_until(lock, start + patience, [&] { return returnedCall == number; }))
            return true;
        waitingCall = number;
        mainWindows.clear();
        for (const QPointer<QWidget>& window : windows)
            if (window && window->internalWinId())
                mainWindows.push_back(window->internalWinId());
        if (std::any_of(closeAsked.begin(), closeAsked.end(), [this](WId id) { return isMainWindow(id); }))
            startCloseLimitLocked();
        return false;
    }

    void awaitReturn(unsigned number)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return returnedCall == number; });
    }

    // On the window's thread once the call has returned.
    void endCall()
    {
        waiter.loop = nullptr;
        std::unique_lock lock(mutex);
        waitingCall = 0;
        closeAsked.clear();
        limitRunning = false;
        std::thread ended = std::move(limit);
        lock.unlock();
        changed.notify_all();
        if (ended.joinable())
            ended.join();
    }

    bool isMainWindow(WId id) const
    {
        return std::find(mainWindows.begin(), mainWindows.end(), id) != mainWindows.end();
    }

    // On any thread: the window system asks to close window `id`.
    void closeRequested(WId id)
    {
        const std::lock_guard lock(mutex);
        if (returnedCall == calls)
            return; // no call in flight
        closeAsked.push_back(id);
        if (waitingCall != 0 && isMainWindow(id))
            startCloseLimitLocked();
    }

    void startCloseLimit()
    {
        const std::lock_guard lock(mutex);
        startCloseLimitLocked();
    }

    // Once a main window is asked to close during a call, the call has kCloseLimit to return;
    // after that the program ends without it, on a thread of its own, since the window's thread
    // waits for the call.
    void startCloseLimitLocked()
    {
        if (limitRunning || returnedCall == calls)
            return;
        limitRunning = true;
        qCDebug(lcLibraryThread, "call %u: a main window was asked to close; the call has %d s to return", calls,
                int(kCloseLimit.count()));
        limit = std::thread([this, number = calls] {
            std::unique_lock lock(mutex);
            if (!changed.wait_for(lock, kCloseLimit, [&] { return returnedCall == number || !limitRunning; }))
                endWithoutTheCall(program, "the window was closed; the program ends without waiting for it");
        });
    }

    // The close requests of the window system, watched from the first call on, once a main
    // window has its native window.
    void watchCloseRequests()
    {
        if (closeRequestsTried)
            return;
        for (const QPointer<QWidget>& window : windows)
            if (window && window->internalWinId()) {
                closeRequestsTried = true;
                closeRequests =
                    WindowCloseRequests::watch(window->internalWinId(), [this](WId id) { closeRequested(id); });
                qCDebug(lcLibraryThread, "close requests of the window system %s",
                        closeRequests ? "are watched during calls" : "cannot be watched here");
                return;
            }
    }
};

void observeLibraryCalls(LibraryCallObserver* newObserver)
{
    observer = newObserver;
}

LibraryThread::LibraryThread() : d_(std::make_unique<Shared>())
{
    currentThread = this;
}

LibraryThread::~LibraryThread()
{
    if (currentThread == this)
        currentThread = nullptr;
}

std::shared_ptr<LibraryThread> LibraryThread::forWindow(QWidget& window)
{
    std::shared_ptr<LibraryThread> thread = sharedThread.lock();
    if (!thread) {
        thread.reset(new LibraryThread);
        sharedThread = thread;
    }
    std::vector<QPointer<QWidget>>& windows = thread->d_->windows;
    windows.erase(std::remove(windows.begin(), windows.end(), nullptr), windows.end());
    windows.emplace_back(&window);
    window.installEventFilter(&thread->d_->closeNotice);
    return thread;
}

LibraryThread& LibraryThread::current()
{
    if (!currentThread)
        throw LibraryCallRefused("No window is open to make library calls from; this one was not made");
    return *currentThread;
}

void LibraryThread::run(const std::function<void()>& body)
{
    Shared& d = *d_;
    if (std::this_thread::get_id() != d.windowThread)
        throw LibraryCallRefused("Library calls are made from the window's thread only; this one was not made");
    if (d.inFlight)
        throw LibraryCallRefused("A library call is still running; this one was not made");
    d.watchCloseRequests();

    Call call{&body, 0, nullptr, {}};
    auto callEvent = std::make_unique<CallEvent>(call);
    {
        const std::lock_guard lock(d.mutex);
        call.number = ++d.calls;
    }
    const Clock::time_point start = Clock::now();
    qCDebug(lcLibraryThread, "call %u started", call.number);
    bool busy = false;
    {
        // Whatever leaves this block, the call has returned first: the library thread never runs
        // a call whose caller is gone.
        struct InFlight
        {
            Shared& d;
            unsigned number;
            explicit InFlight(Shared& shared, unsigned n) : d(shared), number(n) { d.inFlight = true; }
            ~InFlight()
            {
                d.awaitReturn(number);
                d.endCall();
                d.inFlight = false;
            }
            InFlight(const InFlight&) = delete;
            InFlight& operator=(const InFlight&) = delete;
        } inFlight(d, call.number);

        QCoreApplication::postEvent(d.worker, callEvent.release());
        if (!d.returnsWithin(call.number, kBusyAfter)) {
            busy = true;
            const BusyCursor cursor;
            qCDebug(lcLibraryThread, "call %u: no return after %lld ms; the busy cursor is up", call.number,
                    static_cast<long long>(kBusyAfter.count()));
            if (observer)
                observer->busyCursorShown();
            QEventLoop loop;
            d.waiter.loop = &loop;
            d.waiter.awaited = call.number;
            // Ends with the call's return, or at once when the program is ending (then the call is
            // waited for without running events).
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    const Clock::time_point seen = Clock::now();
    qCDebug(lcLibraryThread,
            "call %u returned after %.3f ms; the window's thread waited %.3f ms%s and saw the return %.3f ms after it",
            call.number, milliseconds(call.returnedAt - start), milliseconds(seen - start),
            busy ? " with the busy cursor" : "", milliseconds(seen - call.returnedAt));
    if (call.thrown)
        std::rethrow_exception(call.thrown);
}
