// Bench actions in the recorder: a record of their own in order with the calls, told to the
// observer; the same setting set again with no call between taking the last record's place; and
// an action made while a call's transfer was on the bus recorded after that call.

#include "record/CallRecorder.h"
#include "record/Script.h"
#include "support/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

script::BenchAction benchAction(script::BenchKind kind, int32_t target = 0, int32_t value = 0)
{
    script::BenchAction action;
    action.kind = kind;
    action.target = target;
    action.value = value;
    return action;
}

std::vector<std::string> lines(const CallRecorder& recorder)
{
    std::vector<std::string> written;
    for (const calls::CallRecord& record : recorder.copyFrom(1))
        written.push_back(std::to_string(record.sequence) + " " + script::formatCall(record));
    return written;
}

} // namespace

TEST(BenchRecordingTest, AnActionIsARecordOfItsOwnBetweenTheCalls)
{
    RecordingLibrary library;
    CallRecorder recorder(library);
    int told = 0;
    recorder.setObserver([&] { ++told; });
    recorder.DllInit();
    recorder.noteBench(benchAction(script::BenchKind::Unplug));
    library.results["GetUsbVid"] = -6;
    recorder.GetUsbVid();
    recorder.noteBench(benchAction(script::BenchKind::PlugIn));

    EXPECT_EQ(lines(recorder),
              (std::vector<std::string>{"1 DllInit() -> 0", "2 @Unplug()", "3 GetUsbVid() -> -6", "4 @PlugIn()"}));
    EXPECT_EQ(told, 4);
    EXPECT_EQ(library.calls.size(), 2u) << "an action calls nothing";
    const std::vector<calls::CallRecord> records = recorder.copyFrom(2);
    EXPECT_TRUE(records[0].isBench());
    EXPECT_FALSE(records[0].failed());
    EXPECT_FALSE(records[1].isBench());
    EXPECT_TRUE(records[1].failed());
}

TEST(BenchRecordingTest, TheSameSettingSetAgainWithNoCallBetweenTakesTheLastPlace)
{
    RecordingLibrary library;
    CallRecorder recorder(library);
    int told = 0;
    recorder.setObserver([&] { ++told; });
    // A slider dragged: one line, with where it stopped.
    for (int32_t millivolts = 1000; millivolts <= 1200; millivolts += 50)
        recorder.noteBench(benchAction(script::BenchKind::AdcInput, 1, millivolts));
    EXPECT_EQ(recorder.kept().replaced, 4u);
    recorder.noteBench(benchAction(script::BenchKind::AdcInput, 2, 100)); // another input
    std::array<uint16_t, 3> values{};
    recorder.GetAdcData(values.data());
    recorder.noteBench(benchAction(script::BenchKind::AdcInput, 2, 200)); // a call came between

    EXPECT_EQ(lines(recorder),
              (std::vector<std::string>{"1 @AdcInput(ADC2, 1.200 V)", "2 @AdcInput(ADC3, 0.100 V)",
                                        "3 GetAdcData(_) -> 0 [0000 0000 0000]", "4 @AdcInput(ADC3, 0.200 V)"}));
    EXPECT_EQ(told, 8) << "a replaced record is told too, for the log to show it";

    recorder.clear();
    recorder.noteBench(benchAction(script::BenchKind::AdcInput, 2, 300));
    EXPECT_EQ(lines(recorder), (std::vector<std::string>{"5 @AdcInput(ADC3, 0.300 V)"}))
        << "a cleared record is not replaced";
}

TEST(BenchActionsDuringACall, AnActionAfterTheCallReachedTheChipIsRecordedAfterIt)
{
    RecordingLibrary library;
    CallRecorder recorder(library);
    // As the bench tells it: made while the call's transfer is on the bus, or before the call
    // reached the chip.
    library.GetAdcDataHook = [&](uint16_t*) {
        recorder.noteBench(benchAction(script::BenchKind::NothingAcknowledges, 0x50), true);
        recorder.noteBench(benchAction(script::BenchKind::NothingAcknowledges, 0x51), true);
        recorder.noteBench(benchAction(script::BenchKind::Edge, 0, 1), true);
        return 0;
    };
    std::array<uint16_t, 3> values{};
    recorder.GetAdcData(values.data());
    recorder.noteBench(benchAction(script::BenchKind::Unplug), true); // no call under way: at once

    EXPECT_EQ(lines(recorder),
              (std::vector<std::string>{"1 GetAdcData(_) -> 0 [0000 0000 0000]", "2 @NothingAcknowledges($51)",
                                        "3 @Edge(Rising)", "4 @Unplug()"}));
}
