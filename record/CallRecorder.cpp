/*
 * Keeps the latest calls and bench actions in a ring of records numbered from 1, and hands them
 * out by number. A writer takes the mutex, gets the place of the next number from nextSlot and
 * writes over whatever older record lies there. Bench actions reported while a call is under way
 * wait in afterCall_ until storeAfterCall puts them behind that call. The observer runs once the
 * lock is released, so it may read the recorder.
 */
#include "CallRecorder.h"

namespace {

int64_t epochNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The time of day is the system clock's at construction moved on by the steady clock: one clock
// read per call instead of two, and a log whose times never run backwards.
CallRecorder::CallRecorder(BridgeLibrary& library, std::size_t capacity)
    : library_(library), capacity_(capacity == 0 ? 1 : capacity), steadyStart_(std::chrono::steady_clock::now()),
      epochStartMs_(epochNowMs())
{
    // Reserved, not filled: the memory is taken as calls come, and a call never waits for the
    // records to move.
    ring_.reserve(capacity_);
}

// The caller holds mutex_. With a capacity of 3 and records 1 to 3 kept, number 4 finds 4 - 1 >=
// 3: first_ moves to 2, one record counts as dropped, and index (4 - 1) % 3 = 0 reuses the slot of
// record 1.
calls::CallRecord& CallRecorder::nextSlot()
{
    const uint64_t sequence = next_++;
    if (sequence - first_ >= capacity_) {
        ++first_;
        ++dropped_;
    }
    const std::size_t index = static_cast<std::size_t>((sequence - 1) % capacity_);
    // Until the ring is full the index is at most its size. clear() must therefore leave ring_
    // alone: numbering goes on, and an emptied ring would be indexed beyond its end.
    if (index == ring_.size())
        ring_.emplace_back();
    calls::CallRecord& slot = ring_[index];
    slot.sequence = sequence;
    return slot;
}

uint64_t CallRecorder::firstSequence() const
{
    std::lock_guard lock(mutex_);
    return first_;
}

uint64_t CallRecorder::nextSequence() const
{
    std::lock_guard lock(mutex_);
    return next_;
}

uint64_t CallRecorder::dropped() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

CallRecorder::Kept CallRecorder::kept() const
{
    std::lock_guard lock(mutex_);
    return {first_, next_, dropped_, replaced_};
}

bool CallRecorder::read(uint64_t sequence, const std::function<void(const calls::CallRecord&)>& visit) const
{
    std::lock_guard lock(mutex_);
    if (sequence < first_ || sequence >= next_)
        return false;
    visit(ring_[static_cast<std::size_t>((sequence - 1) % capacity_)]);
    return true;
}

std::vector<calls::CallRecord> CallRecorder::copyFrom(uint64_t sequence) const
{
    std::lock_guard lock(mutex_);
    std::vector<calls::CallRecord> records;
    for (uint64_t s = std::max(sequence, first_); s < next_; ++s)
        records.push_back(ring_[static_cast<std::size_t>((s - 1) % capacity_)]);
    return records;
}

void CallRecorder::clear()
{
    std::lock_guard lock(mutex_);
    first_ = next_;
    dropped_ = 0;
}

void CallRecorder::noteBench(const script::BenchAction& action, bool afterTheCallUnderWay)
{
    const int64_t time = timeOfDayMs(std::chrono::steady_clock::now());
    {
        std::lock_guard lock(mutex_);
        if (afterTheCallUnderWay && callUnderWay_.load(std::memory_order_relaxed)) {
            if (!afterCall_.empty() && script::replaces(action, afterCall_.back().bench))
                afterCall_.pop_back();
            calls::CallRecord& held = afterCall_.emplace_back();
            held.bench = action;
            held.timeOfDayMs = time;
            return; // the call's record tells the observer
        }
        calls::CallRecord* slot = nullptr;
        if (next_ > first_) {
            // The last record has number next_ - 1 and so lies at (next_ - 2) % capacity_; the
            // test above makes next_ at least 2.
            calls::CallRecord& last = ring_[static_cast<std::size_t>((next_ - 2) % capacity_)];
            if (last.isBench() && script::replaces(action, last.bench)) {
                slot = &last;
                ++replaced_;
            }
        }
        if (!slot)
            slot = &nextSlot();
        slot->bench = action;
        slot->timeOfDayMs = time;
        slot->durationUs = 0;
        slot->result = 0;
        slot->threw = false;
        slot->arguments = {};
    }
    if (observer_)
        observer_();
}

void CallRecorder::storeAfterCall()
{
    for (const calls::CallRecord& held : afterCall_) {
        // Read before nextSlot moves it on, because copying `held` overwrites the number nextSlot
        // put in the slot.
        const uint64_t sequence = next_;
        calls::CallRecord& slot = nextSlot();
        slot = held;
        slot.sequence = sequence;
    }
    afterCall_.clear();
}
