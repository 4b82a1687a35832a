#include "LibraryThread.h"

#include <QCursor>
#include <QGuiApplication>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

// The library thread sleeps until a call comes, makes it and says it has returned. The waiting
// side first watches for the return for a few microseconds, long enough for the quick calls of
// most buttons, and only then sleeps: a thread woken from sleep takes tens of microseconds to
// run again, which would cost every quick click twice over.
namespace {
constexpr std::chrono::microseconds kWatchBeforeSleeping{50};
} // namespace

struct LibraryThread::Worker
{
    std::mutex mutex;
    std::condition_variable callMade;            // to the library thread
    std::condition_variable callReturned;        // to the waiting thread
    const std::function<void()>* call = nullptr; // the call to make; set while the window waits
    std::atomic<bool> returned{false};
    std::exception_ptr thrown;
    bool stopping = false;
    std::thread thread{[this] { serve(); }}; // last, so that it starts with every member in place

    ~Worker()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        callMade.notify_one();
        thread.join();
    }

    void serve()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            callMade.wait(lock, [this] { return call != nullptr || stopping; });
            if (call == nullptr)
                return;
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
            callReturned.notify_one();
            lock.lock();
        }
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

LibraryThread::LibraryThread() : worker_(std::make_unique<Worker>()) {}

LibraryThread::~LibraryThread() = default;

LibraryThread& LibraryThread::instance()
{
    static LibraryThread thread;
    return thread;
}

void LibraryThread::run(const std::function<void()>& call)
{
    Worker& worker = *worker_;
    if (std::this_thread::get_id() == worker.thread.get_id()) {
        call();
        return;
    }
    worker.start(call);
    const bool slow = !worker.returnsWithin(kBusyAfter);
    if (slow) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        emit busyCursorShown();
        worker.awaitReturn();
        QGuiApplication::restoreOverrideCursor();
    }
    if (const std::exception_ptr error = worker.takeThrown())
        std::rethrow_exception(error);
}
