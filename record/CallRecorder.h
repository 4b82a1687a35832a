#pragma once

// A BridgeLibrary over any other that notes every call it hands on: its number, when it began,
// the function, the arguments, the result, what the function left in its output buffers, and how
// long it took (calls::CallRecord). It keeps the last kCapacity calls and counts the older ones
// it let go.
//
// Calls come from one thread (the program's library thread, or the runner's only one); the
// records may be read from any other at the same time. One lock guards the records; a call holds
// it only while its record is copied in, never while the library works.
//
// What is done on the simulated chip's bench between the calls is recorded too, in order with
// them, as a record of its own (calls::CallRecord::isBench()): noteBench, from any thread.
//
//     CallRecorder recorder(backend.library());
//     DeviceWrapper wrapper(recorder);

#include "Calls.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <vector>

class CallRecorder final : public BridgeLibrary
{
public:
    static constexpr std::size_t kCapacity = 100000;

    explicit CallRecorder(BridgeLibrary& library, std::size_t capacity = kCapacity);

#define CALL_RECORDER_FORWARD(name, arity, types)                                                                      \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        return record(                                                                                                 \
            calls::Function::name, [&] { return library_.name(BRIDGE_ARGS(arity)); },                                  \
            std::make_tuple(BRIDGE_ARGS(arity)));                                                                      \
    }
    BRIDGE_LIBRARY_FUNCTIONS(CALL_RECORDER_FORWARD)
#undef CALL_RECORDER_FORWARD

    // Reading, from any thread.

    // The sequence numbers kept, first to last: [firstSequence(), nextSequence()).
    uint64_t firstSequence() const;
    uint64_t nextSequence() const;
    // Calls let go because more than the capacity came after them (not those cleared).
    uint64_t dropped() const;
    // The three at one moment.
    struct Kept
    {
        uint64_t first = 1, next = 1, dropped = 0;
        uint64_t replaced = 0; // how often the last record was replaced by a bench action (noteBench)
    };
    Kept kept() const;
    // Calls `visit` with the record of that number, under the lock; false when it is not kept.
    // `visit` must be short and must not call the recorder.
    bool read(uint64_t sequence, const std::function<void(const calls::CallRecord&)>& visit) const;
    // A copy of every record kept from `sequence` on.
    std::vector<calls::CallRecord> copyFrom(uint64_t sequence) const;
    // Lets go of every record kept; numbering goes on.
    void clear();

    // Records what was done on the bench, from any thread. An action that replaces the record
    // before it (script::replaces: the same setting set again with no call between, such as a
    // slider dragged) takes that record's place and number. `afterTheCallUnderWay`: it was done
    // while a call was under way, after that call had reached the chip (its transfer on the bus
    // in its real time); it is then recorded after that call.
    void noteBench(const script::BenchAction& action, bool afterTheCallUnderWay = false);

    // Called after each call is recorded, on the calling thread, outside the lock; set before the
    // first call. For a reader that wants to know, such as a window that then fetches on its own
    // thread.
    void setObserver(std::function<void()> observer)
    {
        observer_ = std::move(observer);
    }

private:
    template <class Call, class Tuple> int32_t record(calls::Function function, Call call, const Tuple& arguments)
    {
        callUnderWay_.store(true, std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        int32_t result = 0;
        try {
            result = call();
        } catch (...) {
            store(function, start, 0, true, arguments);
            throw;
        }
        store(function, start, result, false, arguments);
        return result;
    }

    template <class Tuple>
    void store(calls::Function function, std::chrono::steady_clock::time_point start, int32_t result, bool threw,
               const Tuple& arguments)
    {
        const auto end = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(mutex_);
            calls::CallRecord& slot = nextSlot();
            slot.function = function;
            slot.bench = {};
            slot.result = result;
            slot.threw = threw;
            slot.timeOfDayMs = timeOfDayMs(start);
            slot.durationUs =
                static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count());
            std::apply([&](const auto&... values) { noteArguments(slot.arguments, function, values...); }, arguments);
            if (!afterCall_.empty())
                storeAfterCall();
            callUnderWay_.store(false, std::memory_order_relaxed);
        }
        if (observer_)
            observer_();
    }

    // The numbers first: an array's length may depend on them.
    template <class... A>
    static void noteArguments(calls::Arguments& into, calls::Function function, const A&... values)
    {
        [[maybe_unused]] std::size_t place = 0;
        ((noteNumber(into, place++, values)), ...);
        [[maybe_unused]] const std::size_t length = calls::arrayLength(function, into.numbers);
        place = 0;
        ((noteArray(into, place++, values, length)), ...);
    }

    template <class T> static void noteNumber(calls::Arguments& into, std::size_t place, const T& value)
    {
        if constexpr (std::is_integral_v<T>)
            into.numbers[place] = static_cast<int32_t>(value);
        else
            into.numbers[place] = 0;
    }

    template <class T>
    static void noteArray(calls::Arguments& into, std::size_t place, const T& value, std::size_t length)
    {
        std::vector<uint8_t>& array = into.arrays[place];
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) {
                array.clear();
                return;
            }
            const auto* bytes = reinterpret_cast<const uint8_t*>(value);
            array.assign(bytes, bytes + length * sizeof(*value));
        } else {
            array.clear();
        }
    }

    calls::CallRecord& nextSlot();
    int64_t timeOfDayMs(std::chrono::steady_clock::time_point at) const
    {
        return epochStartMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(at - steadyStart_).count();
    }
    // The bench actions held back for the call under way, once it is recorded; the lock is held.
    void storeAfterCall();

    BridgeLibrary& library_;
    const std::size_t capacity_;
    std::function<void()> observer_;
    const std::chrono::steady_clock::time_point steadyStart_;
    const int64_t epochStartMs_;

    mutable std::mutex mutex_;
    std::vector<calls::CallRecord> ring_; // sequence s in ring_[(s - 1) % capacity_]
    uint64_t first_ = 1;
    uint64_t next_ = 1;
    uint64_t dropped_ = 0;
    uint64_t replaced_ = 0;
    // A call is between its start and its record; set on the calling thread, read under the lock
    // (the bench's own lock orders it before any action that comes after the call reached it).
    std::atomic<bool> callUnderWay_{false};
    std::vector<calls::CallRecord> afterCall_; // bench actions held back for the call under way
};
