// Running a script: each call made as the line gives it, compared with what the line expects,
// and the script written again with only its expectations added or updated; a mismatch stops the
// run unless it is to keep going.

#include "record/ScriptRunner.h"
#include "simulator/SimulatedChip.h"
#include "doubles/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct RunSeen
{
    int status = -1;
    std::string out, errors;
};

RunSeen run(BridgeLibrary& library, std::string_view text, RunOptions options = {})
{
    const script::ReadErrors unreadable = script::check(text);
    EXPECT_TRUE(unreadable.empty()) << unreadable.first[0].message;
    CallRecorder recorder(library, 1);
    std::ostringstream out, errors;
    RunSeen r;
    r.status = runScript(text, "board.txt", options.dryRun ? nullptr : &recorder, options, out, errors);
    r.out = out.str();
    r.errors = errors.str();
    return r;
}

constexpr std::string_view kSetUp = "DllInit() -> 0\n"
                                    "WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                                    "WriteI2cData(80, [00], 1, 100000)\n"
                                    "ReadI2cData($50, _, 5, 100000) -> 0 [48 65 6C 6C 6F]\n";

// An output that takes `room` characters and then fails, as a full disk does.
class FullBuffer : public std::streambuf
{
public:
    explicit FullBuffer(std::size_t room) : room_(room) {}

protected:
    int overflow(int c) override { return room_ == 0 ? traits_type::eof() : (--room_, c); }

private:
    std::size_t room_;
};

} // namespace

TEST(ScriptRunnerTest, TheScriptIsKeptWithOnlyItsExpectationsAddedAndTheOutputChecksItself)
{
    const std::string script = "# a board's set-up\n"
                               "DllInit() -> 0\n"
                               "\n"
                               "SetUsbVidPid(0x04D8, 221)   # Microchip's\n"
                               "GetUsbVid()\n"
                               "WriteI2cData(80, [00 48 65 6C 6C 6F], 6, 100000) -> 0\r\n"
                               "WriteI2cData($50, [00], 1, 100000)\r\n"
                               "ReadI2cData($50, _, 5, 100000) -> 0 [48 _ 6C..6F 6C _]  # 'He?l?'\r"
                               "GetAdcData(_) -> 0 _\n"
                               "GetUsbStringManufacturer(_)\n"
                               "GetGpPinConfiguration(0, _, _, _) -> _ _ [01 01 01 01] _";
    SimulatedChip chip;
    const RunSeen first = run(chip, script);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.errors, "");
    EXPECT_EQ(first.out, "# a board's set-up\n"
                         "DllInit() -> 0\n"
                         "\n"
                         "SetUsbVidPid(0x04D8, 221) -> 0   # Microchip's\n"
                         "GetUsbVid() -> $04D8\n"
                         "WriteI2cData(80, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                         "WriteI2cData($50, [00], 1, 100000) -> 0\n"
                         "ReadI2cData($50, _, 5, 100000) -> 0 [48 _ 6C..6F 6C _]  # 'He?l?'\n"
                         "GetAdcData(_) -> 0 _\n"
                         "GetUsbStringManufacturer(_) -> 0 \"Microchip Technology Inc.\"\n"
                         "GetGpPinConfiguration(0, _, _, _) -> _ _ [01 01 01 01] _\n");
    SimulatedChip fresh;
    const RunSeen again = run(fresh, first.out);
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.out, first.out);
}

TEST(ScriptRunnerTest, AMismatchIsNamedWithItsLineUpdatedAndStopsTheRun)
{
    const std::string script = "DllInit() -> 0\n"
                               "# the board's EEPROM, erased\n"
                               "ReadI2cData($50, _, 3, 100000) -> 0 [48 _ 6C]  # Hel\n"
                               "SetUsbPowerSource(9) -> 0\n"
                               "GetUsbVid() -> 1240\n";
    {
        SimulatedChip chip;
        const RunSeen r = run(chip, script);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "board.txt:3: expected 0 [48 _ 6C], got 0 [FF FF FF]\n");
        EXPECT_EQ(r.out, "DllInit() -> 0\n"
                         "# the board's EEPROM, erased\n"
                         "ReadI2cData($50, _, 3, 100000) -> 0 [FF _ FF]  # Hel\n");
    }
    {
        SimulatedChip chip;
        const RunSeen r = run(chip, script, {.keepGoing = true});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "board.txt:3: expected 0 [48 _ 6C], got 0 [FF FF FF]\n"
                            "board.txt:4: expected 0, got -2\n");
        EXPECT_NE(r.out.find("SetUsbPowerSource(9) -> -2\nGetUsbVid() -> 1240\n"), std::string::npos) << r.out;
    }
}

TEST(ScriptRunnerTest, ADryRunWritesTheLinesAsReadAndCallsNothing)
{
    RecordingLibrary library;
    const RunSeen r = run(library, kSetUp, {.dryRun = true});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(library.untouched());
    EXPECT_EQ(r.out, "DllInit() -> 0\n"
                     "WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                     "WriteI2cData($50, [00], 1, 100000)\n"
                     "ReadI2cData($50, _, 5, 100000) -> 0 [48 65 6C 6C 6F]\n");
}

TEST(ScriptRunnerTest, ThrowingLibraryFailsTheLine)
{
    RecordingLibrary library;
    library.onCall = [](const std::string&) { throw std::runtime_error("cable pulled"); };
    const RunSeen r = run(library, "GetUsbVid() -> $04D8  # mine\nGetUsbPid()\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "board.txt:1: the library threw: cable pulled\n");
    EXPECT_EQ(r.out, "GetUsbVid() -> $04D8  # the library threw instead of answering  # mine\n");
}

TEST(ScriptRunnerTest, BuffersAreAsLargeAsTheCallTouches)
{
    // The largest count the reader lets through gets a buffer of that many bytes.
    RecordingLibrary library;
    int32_t seenCount = 0;
    library.ReadI2cDataHook = [&](int32_t, uint8_t* bytes, int32_t count, int32_t) {
        std::fill(bytes, bytes + count, 0xAA); // would overrun a smaller buffer under the sanitizers
        seenCount = count;
        return 0;
    };
    const RunSeen r = run(library, "ReadI2cData($50, _, 1024, 100000)\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(seenCount, 1024);
    EXPECT_NE(r.out.find(" -> 0 [AA AA "), std::string::npos);
}

TEST(ScriptRunnerTest, AnOutputThatFailsStopsTheRun)
{
    RecordingLibrary library;
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "GetUsbVid()\n";
    FullBuffer full(100);
    std::ostream out(&full);
    std::ostringstream errors;
    CallRecorder recorder(library, 1);
    EXPECT_EQ(runScript(text, "board.txt", &recorder, {}, out, errors), 1);
    EXPECT_LT(library.calls.size(), 20u); // not a thousand calls written nowhere
}
