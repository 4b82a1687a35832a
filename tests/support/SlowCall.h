#pragma once

// A library call that takes as long as the test wants: the form's GetUsbVid (the press of
// "Button_Get_VID_PID") blocks until the test opens its gate, or for a fixed time. While it
// blocks, `inCall` is set.

#include "support/WindowTestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class CallGate
{
public:
    // Blocks until the gate is open, or for `time` when given.
    void pass(std::optional<std::chrono::milliseconds> time)
    {
        std::unique_lock lock(mutex_);
        if (time)
            opened_.wait_for(lock, *time, [this] { return open_; });
        else
            opened_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// The form over a recording library whose GetUsbVid is slow.
struct SlowCallForm : FormFixture
{
    static constexpr const char* kSlowButton = "Button_Get_VID_PID";

    CallGate gate;
    std::atomic<bool> inCall{false};
    std::atomic<int> slowCalls{0};

    // A GetUsbVid that waits for the gate (no time given) or `time`, whichever comes first.
    explicit SlowCallForm(std::optional<std::chrono::milliseconds> time = std::nullopt)
    {
        library.results = {{"GetUsbVid", 0x04D8}, {"GetUsbPid", 0x00DD}, {"GetUsbPowerSource", 0x80}};
        library.onCall = [this, time](const std::string& line) {
            if (line.rfind("GetUsbVid(", 0) != 0)
                return;
            ++slowCalls;
            inCall = true;
            gate.pass(time);
            inCall = false;
        };
    }
    ~SlowCallForm() { gate.open(); }
};

// What `button` writes on a form of its own, without anything in its way.
inline std::map<QString, QString> fieldsAfterAPlainClick(const char* button)
{
    SlowCallForm f(std::chrono::milliseconds(0));
    f.click(button);
    return allFieldTexts(f.form);
}
