// The runner and bench lines: each made on the bench in its place among the calls and written
// back as it stands; refused before any call where the library has no bench.

#include "record/ScriptRunner.h"
#include "support/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Notes each action in the same log as the library's calls, to see the order.
struct NotingBench final : script::BenchActions
{
    std::vector<std::string>& log;
    explicit NotingBench(std::vector<std::string>& into) : log(into) {}
    void perform(const script::BenchAction& action) override { log.push_back(script::formatBenchAction(action)); }
};

const char* const kSession = "DllInit() -> 0\n"
                             "@Unplug()\n"
                             "GetUsbVid() -> -6\n"
                             "@PlugIn()  # and in again\n"
                             "@PlanFault(GetUsbPid, -5, 1)\n";

} // namespace

TEST(BenchRunTest, BenchLinesAreMadeInTheirPlaceAmongTheCallsAndWrittenAsTheyStand)
{
    RecordingLibrary library;
    library.results["GetUsbVid"] = -6;
    NotingBench bench(library.calls);
    CallRecorder recorder(library, 1);
    RunOptions options;
    options.bench = &bench;
    std::ostringstream out, errors;
    EXPECT_EQ(runScript(kSession, "s.txt", &recorder, options, out, errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(library.calls, (std::vector<std::string>{"DllInit()", "@Unplug()", "GetUsbVid()", "@PlugIn()",
                                                       "@PlanFault(GetUsbPid, -5, 1)"}));
    EXPECT_EQ(out.str(), kSession);
}

TEST(BenchRunTest, WithoutABenchTheFirstBenchLineIsNamedAndNothingRuns)
{
    const std::optional<script::ReadError> first = firstBenchLine(kSession);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->line, 2u);
    EXPECT_EQ(first->message, "@Unplug() is done on the simulated chip's bench, and this library has none");
    EXPECT_FALSE(firstBenchLine("DllInit() -> 0\n# @Unplug()\nGetUsbVid()\n")) << "a comment is no bench line";

    // Should a runner still be handed one, the line fails where it stands.
    RecordingLibrary library;
    CallRecorder recorder(library, 1);
    std::ostringstream out, errors;
    EXPECT_EQ(runScript(kSession, "s.txt", &recorder, {}, out, errors), 1);
    EXPECT_EQ(errors.str(), "s.txt:2: there is no bench to do this on\n");
    EXPECT_EQ(library.calls, (std::vector<std::string>{"DllInit()"}));
}

TEST(BenchRunTest, ADryRunWritesTheBenchLinesAndMakesNone)
{
    std::vector<std::string> performed;
    NotingBench bench(performed);
    RunOptions options;
    options.dryRun = true;
    options.bench = &bench;
    std::ostringstream out, errors;
    EXPECT_EQ(runScript(kSession, "s.txt", nullptr, options, out, errors), 0);
    EXPECT_TRUE(performed.empty());
    EXPECT_NE(out.str().find("@PlugIn()\n@PlanFault(GetUsbPid, -5, 1)\n"), std::string::npos) << out.str();
}
