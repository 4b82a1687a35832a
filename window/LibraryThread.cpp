#include "LibraryThread.h"

#include <QCursor>
#include <QGuiApplication>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

// The library thread waits for a call, makes it and says it is done; one condition serves both
// directions.
struct LibraryThread::Worker
{
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* call = nullptr; // the call to make; set while the window waits
    bool done = false;
    std::exception_ptr thrown;
    bool stopping = false;
    std::thread thread{[this] { serve(); }}; // last, so that it starts with every member in place

    ~Worker()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    void serve()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return call != nullptr || stopping; });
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
            done = true;
            changed.notify_all();
        }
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
    std::unique_lock lock(worker.mutex);
    worker.call = &call;
    worker.done = false;
    worker.changed.notify_all();
    const auto returned = [&worker] { return worker.done; };
    const bool slow = !worker.changed.wait_for(lock, kBusyAfter, returned);
    if (slow) {
        lock.unlock();
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        emit busyCursorShown();
        lock.lock();
        worker.changed.wait(lock, returned);
    }
    const std::exception_ptr error = std::exchange(worker.thrown, nullptr);
    lock.unlock();
    if (slow)
        QGuiApplication::restoreOverrideCursor();
    if (error)
        std::rethrow_exception(error);
}
