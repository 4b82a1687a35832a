// The call recorder: what it notes of each call, on any library behind it, how many it keeps,
// and reading while calls are recorded on another thread.

#include "record/CallRecorder.h"
#include "simulator/SimulatedChip.h"
#include "doubles/RecordingLibrary.h"
#include "wrapper/ChipFacts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using calls::CallRecord;
using calls::Function;

namespace {

// Copies the record inside the callback, so a test can use it after read has returned. For a
// sequence that is not kept, read gives false: the expectation fails with the number, and the
// caller gets a default-made record.
CallRecord recordOf(const CallRecorder& recorder, uint64_t sequence)
{
    CallRecord copy;
    EXPECT_TRUE(recorder.read(sequence, [&](const CallRecord& record) { copy = record; })) << sequence;
    return copy;
}

} // namespace

TEST(CallRecorderTest, NotesNumbersInputsOutputsAndResultOfEachCall)
{
    SimulatedChip chip;
    CallRecorder recorder(chip);
    const auto before = std::chrono::system_clock::now();
    ASSERT_EQ(recorder.DllInit(), 0);
    const uint8_t hello[] = {0x00, 'H', 'i'};
    ASSERT_EQ(recorder.WriteI2cData(0x50, hello, 3, 100000), 0);
    // A one-byte write sends just the address 0x00, which puts the EEPROM's pointer back to the
    // start of what the call before stored. Without it the read below would not give 'H', 'i'.
    ASSERT_EQ(recorder.WriteI2cData(0x50, hello, 1, 100000), 0);
    uint8_t read[mcp2221::kMaxI2cTransfer] = {};
    ASSERT_EQ(recorder.ReadI2cData(0x50, read, 2, 100000), 0);
    uint16_t adc[mcp2221::kAdcChannelCount] = {};
    ASSERT_EQ(recorder.GetAdcData(adc), 0);
    EXPECT_LT(recorder.SetUsbPowerSource(7), 0);

    EXPECT_EQ(recorder.firstSequence(), 1u);
    // One past the last of six calls: DllInit is 1, the writes are 2 and 3, the read 4, the ADC 5
    // and the refused setter 6.
    EXPECT_EQ(recorder.nextSequence(), 7u);
    const CallRecord init = recordOf(recorder, 1);
    EXPECT_EQ(init.function, Function::DllInit);
    EXPECT_EQ(init.sequence, 1u);
    const auto began = std::chrono::system_clock::time_point(std::chrono::milliseconds(init.timeOfDayMs));
    // The record holds whole milliseconds, so its time can lie slightly before the clock reading
    // taken ahead of the call; the difference is therefore taken without its sign.
    EXPECT_LE(std::chrono::abs(began - before), std::chrono::seconds(1));

    const CallRecord write = recordOf(recorder, 2);
    EXPECT_EQ(write.function, Function::WriteI2cData);
    // Numbers and arrays are both stored by parameter position. Parameter 1 of WriteI2cData is its
    // array, so that slot among the numbers stays 0 and the bytes stand in arrays[1].
    EXPECT_EQ(write.arguments.numbers, (std::array<int32_t, 4>{0x50, 0, 3, 100000}));
    EXPECT_EQ(write.arguments.arrays[1], (std::vector<uint8_t>{0x00, 'H', 'i'}));

    // An output buffer as the function left it, to the length the function defines.
    const CallRecord readBack = recordOf(recorder, 4);
    EXPECT_EQ(readBack.arguments.arrays[1], (std::vector<uint8_t>{'H', 'i'}));
    // The ADC's three 16-bit values, two bytes each.
    EXPECT_EQ(recordOf(recorder, 5).arguments.arrays[0].size(), 2 * mcp2221::kAdcChannelCount);

    const CallRecord refused = recordOf(recorder, 6);
    EXPECT_EQ(refused.arguments.numbers[0], 7);
    EXPECT_LT(refused.result, 0);
    EXPECT_TRUE(refused.failed());
    EXPECT_FALSE(recordOf(recorder, 1).failed());
}

TEST(CallRecorderTest, KeepsTheLastCallsAndCountsTheDroppedOnes)
{
    SimulatedChip chip;
    CallRecorder recorder(chip, 3);
    // The arguments are 100, 102, 104, 106 and 108 under the sequence numbers 1 to 5. With room
    // for three records, 1 and 2 are dropped, so the oldest one kept is number 3 with 104.
    for (int i = 0; i < 5; ++i)
        recorder.SetUsbCurrentRequirement(100 + 2 * i);
    EXPECT_EQ(recorder.firstSequence(), 3u);
    EXPECT_EQ(recorder.dropped(), 2u);
    EXPECT_FALSE(recorder.read(2, [](const CallRecord&) {}));
    const std::vector<CallRecord> kept = recorder.copyFrom(0);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].sequence, 3u);
    EXPECT_EQ(kept[0].arguments.numbers[0], 104);
    EXPECT_EQ(kept[2].arguments.numbers[0], 108);

    // Clearing empties the records and sets the dropped count to 0, but the next call still gets
    // number 6, so a sequence number is not given out twice.
    recorder.clear();
    EXPECT_TRUE(recorder.copyFrom(0).empty());
    EXPECT_EQ(recorder.dropped(), 0u);
    recorder.GetUsbVid();
    EXPECT_EQ(recordOf(recorder, 6).function, Function::GetUsbVid); // numbering goes on
}

TEST(CallRecorderTest, ACallThatThrowsIsRecordedAndTheExceptionGoesOn)
{
    RecordingLibrary library;
    // Thrown from inside the library, so the recorder has no result to note and must finish the
    // record before the exception leaves it.
    library.onCall = [](const std::string&) { throw std::runtime_error("gone"); };
    CallRecorder recorder(library);
    EXPECT_THROW(recorder.GetUsbPid(), std::runtime_error);
    const CallRecord record = recordOf(recorder, 1);
    EXPECT_TRUE(record.threw);
    EXPECT_TRUE(record.failed());
}

TEST(CallRecorderTest, HandsOnEveryCallUnchanged)
{
    RecordingLibrary library;
    library.results["GetGpPinDirection"] = 1;
    CallRecorder recorder(library);
    const uint8_t designations[4] = {0, 1, 2, 3}, directions[4] = {1, 1, 0, 0}, values[4] = {0, 1, 0, 1};
    recorder.SetGpPinConfiguration(1, designations, directions, values);
    EXPECT_EQ(recorder.GetGpPinDirection(0, 3), 1);
    EXPECT_EQ(library.takeLog(), "SetGpPinConfiguration(1,*,*,*)[0 1 2 3][1 1 0 0][0 1 0 1]\n"
                                 "GetGpPinDirection(0,3)\n");
    EXPECT_EQ(recordOf(recorder, 1).arguments.arrays[3], (std::vector<uint8_t>{0, 1, 0, 1}));
}

// Run under ThreadSanitizer too: a reader on another thread sees whole records, in order.
TEST(CallRecorderTest, RecordsCanBeReadWhileCallsAreRecorded)
{
    SimulatedChip chip;
    CallRecorder recorder(chip, 1000);
    std::atomic<int> notified{0};
    recorder.setObserver([&] { notified.fetch_add(1, std::memory_order_relaxed); });
    constexpr int kCalls = 20000;
    std::thread caller([&] {
        for (int i = 0; i < kCalls; ++i)
            recorder.SetUsbCurrentRequirement(i % 500);
    });
    // The first sequence number not yet read. Records may be dropped between two copies, so the
    // next one can be higher than this but not lower.
    uint64_t seen = 1;
    while (seen <= kCalls) {
        for (const CallRecord& record : recorder.copyFrom(seen)) {
            ASSERT_GE(record.sequence, seen);
            // Call i was made with i % 500 and has sequence i + 1, so record 501 must hold 0. A
            // record mixing two calls would break this link between number and argument.
            ASSERT_EQ(record.arguments.numbers[0], static_cast<int32_t>((record.sequence - 1) % 500));
            seen = record.sequence + 1;
        }
        if (recorder.nextSequence() > kCalls)
            break;
    }
    caller.join();
    EXPECT_EQ(notified.load(), kCalls);
    EXPECT_EQ(recorder.dropped(), kCalls - 1000u);
}
