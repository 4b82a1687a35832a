#include "LibraryThread.h"

#include "LibraryCallObserver.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The library thread sleeps until a call comes, makes it and says it has returned. The waiting
// side first watches for the return for a few microseconds, long enough for the quick calls of
// most buttons, and only then sleeps: a thread woken from sleep takes tens of microseconds to
// run again, which would cost every quick click twice over.
namespace {

constexpr std::chrono::microseconds kWatchBeforeSleeping{50};
// How long a wake of the window's thread may go unseen before the library thread wakes it again.
constexpr std::chrono::milliseconds kWakeAgainAfter{10};

std::atomic<LibraryThread*> currentThread{nullptr};
std::weak_ptr<LibraryThread> sharedThread; // only a reference: the windows own the thread
LibraryCallObserver* observer = nullptr;

// Ends the program at once, after saying why: a library call that does not return cannot be
// waited for, nor can the thread it runs on be stopped.
[[noreturn]] void endWithoutTheCall(const std::string& program, const std::string& why)
{
    const std::string line = program + ": " + why + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// The program's name, for its message on standard error; read on the window's thread.
std::string programName()
{
    return QCoreApplication::applicationName().toStdString();
}

std::string limitText()
{
    return std::to_string(LibraryThread::kCloseLimit.count()) + " s";
}

// The busy cursor, up while it lives.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A copy of an input event, to be handled once the call has returned; nullptr where the event
// cannot be copied (Qt 5 copies only mouse, key and wheel events, all that a click or a key
// needs).
std::unique_ptr<QEvent> copyOf(const QEvent& event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return std::unique_ptr<QEvent>(event.clone());
#else
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return std::make_unique<QMouseEvent>(static_cast<const QMouseEvent&>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return std::make_unique<QKeyEvent>(static_cast<const QKeyEvent&>(event));
    case QEvent::Wheel:
        return std::make_unique<QWheelEvent>(static_cast<const QWheelEvent&>(event));
    default:
        return nullptr;
    }
#endif
}

bool isTopLevel(const QObject* object)
{
    return object->isWindowType() || (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow());
}

} // namespace

struct LibraryThread::Worker
{
    std::mutex mutex;
    std::condition_variable callMade;            // to the library thread
    std::condition_variable callReturned;        // to the waiting thread and a close's watch
    const std::function<void()>* call = nullptr; // the call to make; set while the window waits
    std::atomic<bool> returned{false};
    std::exception_ptr thrown;
    bool stopping = false;
    bool finished = false;
    // The event dispatcher to wake when the call returns, while the window's thread waits in it.
    QAbstractEventDispatcher* wakeOnReturn = nullptr;
    std::thread thread{[this] { serve(); }}; // last, so that it starts with every member in place

    ~Worker() { stop(); }

    void serve()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            callMade.wait(lock, [this] { return call != nullptr || stopping; });
            if (call == nullptr) {
                finished = true;
                callReturned.notify_all();
                return;
            }
            const std::function<void()>* next = std::exchange(call, nullptr);
            lock.unlock();
            std::exception_ptr error;
            try {
                (*next)();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            thrown = error;
            returned.store(true, std::memory_order_release);
            lock.unlock();
            callReturned.notify_all();
            lock.lock();
            wakeUntilSeen(lock);
        }
    }

    // Wakes the window's thread from its wait for events, again and again until it has seen the
    // return (it then clears wakeOnReturn). One wake is not enough: an event dispatcher counts a
    // wake until its next pass begins, and drops one that comes meanwhile (Qt 5 on Windows), so
    // a wake just after the window's thread last looked, and just before it waits again, would
    // be lost and leave it waiting for good.
    void wakeUntilSeen(std::unique_lock<std::mutex>& lock)
    {
        while (QAbstractEventDispatcher* const wake = wakeOnReturn) {
            lock.unlock();
            wake->wakeUp();
            lock.lock();
            callReturned.wait_for(lock, kWakeAgainAfter, [this] { return wakeOnReturn == nullptr; });
        }
    }

    // Lets the thread end once the call in flight, if any, has returned; gives that call
    // kCloseLimit, then ends the program.
    void stop()
    {
        const std::string program = programName();
        {
            std::unique_lock lock(mutex);
            stopping = true;
            callMade.notify_one();
            if (!callReturned.wait_for(lock, kCloseLimit, [this] { return finished; }))
                endWithoutTheCall(program, "a library call has not returned " + limitText() +
                                               " after the program began to end; it ends without waiting for the call");
        }
        thread.join();
    }

    void start(const std::function<void()>& next)
    {
        {
            const std::lock_guard lock(mutex);
            returned.store(false, std::memory_order_relaxed);
            call = &next;
        }
        callMade.notify_one();
    }

    bool hasReturned() const { return returned.load(std::memory_order_acquire); }

    // Whether the call returns within `patience`.
    bool returnsWithin(std::chrono::milliseconds patience)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < kWatchBeforeSleeping) {
            if (hasReturned())
                return true;
            std::this_thread::yield(); // the library thread may be waiting for this very processor
        }
        std::unique_lock lock(mutex);
        return callReturned.wait_until(lock, start + patience, [this] { return hasReturned(); });
    }

    void awaitReturn()
    {
        if (hasReturned())
            return;
        std::unique_lock lock(mutex);
        callReturned.wait(lock, [this] { return hasReturned(); });
    }

    // Takes what the returned call threw, if anything.
    std::exception_ptr takeThrown()
    {
        const std::lock_guard lock(mutex);
        return std::exchange(thrown, nullptr);
    }
};

// While it lives, the call's return wakes the window's thread from its wait for events.
class LibraryThread::WakeOnReturn
{
public:
    WakeOnReturn(Worker& worker, QAbstractEventDispatcher* dispatcher) : worker_(worker)
    {
        const std::lock_guard lock(worker_.mutex);
        worker_.wakeOnReturn = dispatcher;
    }
    ~WakeOnReturn()
    {
        {
            const std::lock_guard lock(worker_.mutex);
            worker_.wakeOnReturn = nullptr;
        }
        worker_.callReturned.notify_all(); // the library thread waits for this to stop waking
    }
    WakeOnReturn(const WakeOnReturn&) = delete;
    WakeOnReturn& operator=(const WakeOnReturn&) = delete;

private:
    Worker& worker_;
};

// The main windows that own the thread: a close of one of them during a call starts the limit.
struct LibraryThread::Windows
{
    std::vector<QPointer<QWidget>> list;

    bool has(const QObject* object) const
    {
        for (const QPointer<QWidget>& window : list)
            if (window && (window == object || window->windowHandle() == object))
                return true;
        return false;
    }
};

namespace {

// Once a main window is closed during a call, the call has kCloseLimit to return; after that the
// program ends without it, on a thread of the watch's own, since the window's thread may be the
// one that hangs.
class CloseWatch
{
public:
    explicit CloseWatch(std::mutex& mutex, std::condition_variable& returned, const std::atomic<bool>& hasReturned)
        : mutex_(mutex), returned_(returned), hasReturned_(hasReturned)
    {}
    ~CloseWatch()
    {
        if (watch_.joinable())
            watch_.join();
    }
    CloseWatch(const CloseWatch&) = delete;
    CloseWatch& operator=(const CloseWatch&) = delete;

    void start()
    {
        if (watch_.joinable())
            return;
        watch_ = std::thread([this, program = programName()] {
            std::unique_lock lock(mutex_);
            if (!returned_.wait_for(lock, LibraryThread::kCloseLimit, [this] { return hasReturned_.load(); }))
                endWithoutTheCall(program, "a library call has not returned " + limitText() +
                                               " after the window was closed; the program ends without waiting for it");
        });
    }

private:
    std::mutex& mutex_;
    std::condition_variable& returned_;
    const std::atomic<bool>& hasReturned_;
    std::thread watch_;
};

// While it lives and the call has not returned, the window's thread handles what keeps the
// windows drawn and the device changes counted, and holds back what could start a library call:
// user input (what Qt's own queue gives is kept there by ExcludeUserInputEvents; what is posted
// or sent is held here), timers on anything but a window (a window's own timer only asks for its
// repaint) and the closing of a window. What it held is posted again in the order it came once
// the call has returned; a timer is posted once, as if it had just come due.
class WaitingEvents final : public QObject
{
public:
    WaitingEvents(const std::atomic<bool>& returned, const std::function<bool(const QObject*)>& isMainWindow,
                  CloseWatch& watch)
        : returned_(returned), isMainWindow_(isMainWindow), watch_(watch)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WaitingEvents() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (Held& held : held_) {
            if (!held.receiver)
                continue;
            if (held.event)
                QCoreApplication::postEvent(held.receiver, held.event.release());
            else if (auto* widget = qobject_cast<QWidget*>(held.receiver.data()))
                QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
        }
    }
    WaitingEvents(const WaitingEvents&) = delete;
    WaitingEvents& operator=(const WaitingEvents&) = delete;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (returned_.load(std::memory_order_acquire))
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Timer) {
            if (receiver->isWindowType())
                return false;
            holdTimer(receiver, static_cast<QTimerEvent*>(event)->timerId());
            return true;
        }
        if (type == QEvent::Close && isTopLevel(receiver)) {
            // A widget's close goes again through close(), a window's through its close event.
            held_.push_back({receiver, receiver->isWindowType() ? std::make_unique<QCloseEvent>() : nullptr});
            event->ignore();
            if (isMainWindow_(receiver))
                watch_.start();
            return true;
        }
        if (isUserInput(type)) {
            if (std::unique_ptr<QEvent> copy = copyOf(*event))
                held_.push_back({receiver, std::move(copy)});
            return true;
        }
        return false;
    }

private:
    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event; // none: the widget's close()
    };

    void holdTimer(QObject* receiver, int id)
    {
        for (const Held& held : held_)
            if (held.receiver == receiver && held.event && held.event->type() == QEvent::Timer &&
                static_cast<const QTimerEvent&>(*held.event).timerId() == id)
                return;
        held_.push_back({receiver, std::make_unique<QTimerEvent>(id)});
    }

    const std::atomic<bool>& returned_;
    const std::function<bool(const QObject*)>& isMainWindow_;
    CloseWatch& watch_;
    std::vector<Held> held_;
};

// Marks a call in flight while it lives; whatever leaves `run`, the call has returned first, so
// that the library thread never runs a call whose caller is gone.
class InFlight
{
public:
    InFlight(bool& flag, const std::function<void()>& awaitReturn) : flag_(flag), awaitReturn_(awaitReturn)
    {
        flag_ = true;
    }
    ~InFlight()
    {
        awaitReturn_();
        flag_ = false;
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    bool& flag_;
    const std::function<void()>& awaitReturn_;
};

} // namespace

void observeLibraryCalls(LibraryCallObserver* newObserver)
{
    observer = newObserver;
}

LibraryThread::LibraryThread()
    : worker_(std::make_unique<Worker>()), windows_(std::make_unique<Windows>()),
      windowThread_(std::this_thread::get_id())
{
    currentThread.store(this);
}

LibraryThread::~LibraryThread()
{
    LibraryThread* self = this;
    currentThread.compare_exchange_strong(self, nullptr);
    worker_.reset(); // stops the thread
}

std::shared_ptr<LibraryThread> LibraryThread::forWindow(QWidget& window)
{
    std::shared_ptr<LibraryThread> thread = sharedThread.lock();
    if (!thread) {
        thread.reset(new LibraryThread);
        sharedThread = thread;
    }
    std::vector<QPointer<QWidget>>& windows = thread->windows_->list;
    windows.erase(std::remove(windows.begin(), windows.end(), nullptr), windows.end());
    windows.emplace_back(&window);
    return thread;
}

LibraryThread& LibraryThread::current()
{
    LibraryThread* const thread = currentThread.load();
    if (!thread)
        throw LibraryCallRefused("No window is open to make library calls from; this one was not made");
    return *thread;
}

void LibraryThread::run(const std::function<void()>& call)
{
    if (std::this_thread::get_id() != windowThread_)
        throw LibraryCallRefused("Library calls are made from the window's thread only; this one was not made");
    if (inFlight_)
        throw LibraryCallRefused("A library call is still running; this one was not made");
    Worker& worker = *worker_;
    const std::function<void()> awaitReturn = [&worker] { worker.awaitReturn(); };
    const InFlight inFlight(inFlight_, awaitReturn);
    worker.start(call);
    if (!worker.returnsWithin(kBusyAfter))
        awaitShowingBusy();
    if (const std::exception_ptr error = worker.takeThrown())
        std::rethrow_exception(error);
}

void LibraryThread::awaitShowingBusy()
{
    Worker& worker = *worker_;
    const BusyCursor cursor;
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    if (!QCoreApplication::instance() || !dispatcher) {
        if (observer)
            observer->busyCursorShown();
        worker.awaitReturn();
        return;
    }
    CloseWatch watch(worker.mutex, worker.callReturned, worker.returned);
    const std::function<bool(const QObject*)> isMainWindow = [this](const QObject* object) {
        return windows_->has(object);
    };
    const WaitingEvents waiting(worker.returned, isMainWindow, watch);
    const WakeOnReturn wake(worker, dispatcher);
    if (observer)
        observer->busyCursorShown();
    while (!worker.hasReturned())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}
