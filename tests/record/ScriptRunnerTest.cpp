// Running a script: each call made as the line gives it, written with what it got, compared
// with what the line expects; a mismatch stops the run unless it is to keep going.

#include "record/ScriptRunner.h"
#include "simulator/SimulatedChip.h"
#include "support/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct RunSeen
{
    int status = -1;
    std::string out, errors;
};

// Reads the text, runs it against the library through a recorder that keeps one record, and
// gathers the status and both streams. A dry run gets a null recorder, so it has no way to reach
// the library. The name board.txt is what the error messages put before the line number.
RunSeen run(BridgeLibrary& library, std::string_view text, RunOptions options = {})
{
    const script::Script script = script::read(text);
    EXPECT_FALSE(script.error) << script.error->message;
    CallRecorder recorder(library, 1);
    std::ostringstream out, errors;
    RunSeen r;
    r.status = runScript(script, "board.txt", options.dryRun ? nullptr : &recorder, options, out, errors);
    r.out = out.str();
    r.errors = errors.str();
    return r;
}

// The first write stores Hello from address 0, and the second, one byte long, moves the pointer
// back there for the read. That second write expects no result, which sets a real run's output
// apart from a dry run's.
constexpr std::string_view kSetUp = "DllInit() -> 0\n"
                                    "WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                                    "WriteI2cData($50, [00], 1, 100000)\n"
                                    "ReadI2cData($50, _, 5, 100000) -> 0 [48 65 6C 6C 6F]\n";

} // namespace

TEST(ScriptRunnerTest, AScriptThatMatchesRunsToItsEndAndItsOutputChecksItself)
{
    SimulatedChip chip;
    const RunSeen first = run(chip, kSetUp);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.errors, "");
    // Hexadecimal $50 comes out as 80, and the third line gains the result it got, so the output
    // checks more than the script it came from.
    EXPECT_EQ(first.out, "DllInit() -> 0\n"
                         "WriteI2cData(80, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                         "WriteI2cData(80, [00], 1, 100000) -> 0\n"
                         "ReadI2cData(80, _, 5, 100000) -> 0 [48 65 6C 6C 6F]\n");
    // A new chip, so the read can match just through what the second run itself writes.
    SimulatedChip fresh;
    const RunSeen again = run(fresh, first.out);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, first.out);
}

TEST(ScriptRunnerTest, AMismatchIsNamedWithItsLineAndStopsTheRun)
{
    const std::string script = "DllInit() -> 0\n"
                               "# the board's EEPROM, erased\n"
                               "ReadI2cData($50, _, 2, 100000) -> 0 [48 65]\n"
                               "SetUsbPowerSource(9) -> 0\n"
                               "GetUsbVid() -> 1240\n";
    {
        SimulatedChip chip;
        const RunSeen r = run(chip, script);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "board.txt:3: expected 0 [48 65], got 0 [FF FF]\n");
        EXPECT_EQ(r.out, "DllInit() -> 0\nReadI2cData(80, _, 2, 100000) -> 0 [FF FF]\n");
    }
    {
        SimulatedChip chip;
        const RunSeen r = run(chip, script, {.keepGoing = true});
        // One mismatch is enough for status 1, although the run goes on and its last line matches.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "board.txt:3: expected 0 [48 65], got 0 [FF FF]\n"
                            "board.txt:4: expected 0, got -2\n");
        EXPECT_NE(r.out.find("GetUsbVid() -> 1240\n"), std::string::npos);
    }
}

TEST(ScriptRunnerTest, UncheckedPartsAreNotCompared)
{
    // An _ among the outputs, or a missing ->, leaves that part unchecked. In the first line the
    // result and the second output are compared; the other two lines expect nothing.
    SimulatedChip chip;
    const RunSeen r =
        run(chip, "GetGpPinConfiguration(0, _, _, _) -> 0 _ [01 01 01 01] _\nGetUsbPid()\nGetAdcData(_)\n");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST(ScriptRunnerTest, ADryRunWritesTheLinesAndCallsNothing)
{
    RecordingLibrary library;
    const RunSeen r = run(library, kSetUp, {.dryRun = true});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(library.untouched());
    // With nothing called, the results shown are those the script expects, and the third line,
    // which expects none, stays without one.
    EXPECT_EQ(r.out, "DllInit() -> 0\n"
                     "WriteI2cData(80, [00 48 65 6C 6C 6F], 6, 100000) -> 0\n"
                     "WriteI2cData(80, [00], 1, 100000)\n"
                     "ReadI2cData(80, _, 5, 100000) -> 0 [48 65 6C 6C 6F]\n");
}

TEST(ScriptRunnerTest, ThrowingLibraryFailsTheLine)
{
    RecordingLibrary library;
    library.onCall = [](const std::string&) { throw std::runtime_error("cable pulled"); };
    const RunSeen r = run(library, "GetUsbVid()\nGetUsbPid()\n");
    EXPECT_EQ(r.status, 1);
    // Both lines would throw, yet one error is reported: a throw stops the run as a mismatch does.
    EXPECT_EQ(r.errors, "board.txt:1: the library threw: cable pulled\n");
}

TEST(ScriptRunnerTest, BuffersAreAsLargeAsTheCallTouches)
{
    // A count beyond the chip's 1024 bytes still gets a buffer of that many; one beyond what
    // the runner hands over is refused before the run.
    RecordingLibrary library;
    std::string error;
    const std::optional<script::Line> large = script::readLine("ReadI2cData($50, _, 2000, 100000)", 1, error);
    ASSERT_TRUE(large);
    int32_t seenCount = 0;
    library.ReadI2cDataHook = [&](int32_t, uint8_t* bytes, int32_t count, int32_t) {
        std::fill(bytes, bytes + count, 0xAA); // would overrun a 1024-byte buffer
        seenCount = count;
        return 0;
    };
    EXPECT_FALSE(whyNotRunnable(*large));
    CallRecorder recorder(library);
    makeCall(recorder, *large);
    EXPECT_EQ(seenCount, 2000);
    // The reader takes this count, since it fits the argument's range; the limit of 65536 bytes is
    // the runner's own.
    const std::optional<script::Line> huge = script::readLine("ReadI2cData($50, _, 100000, 100000)", 1, error);
    ASSERT_TRUE(huge);
    EXPECT_EQ(whyNotRunnable(*huge), "the count 100000 is more than the runner hands over (65536 bytes)");
}
