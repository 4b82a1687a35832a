#pragma once

// Runs a script (Script.h) line by line on a library through its recorder, as the console
// runner mcp2221-run does: each call is made with the line's arguments, written out in the
// script format with the result and the outputs it actually got (so the output is itself a
// script that checks them next time), and compared with what the line expects.
//
//     CallRecorder recorder(library, 1);
//     const int status = runScript(script, "board.txt", &recorder, {}, std::cout, std::cerr);

#include "CallRecorder.h"
#include "Script.h"

#include <ostream>
#include <string_view>

struct RunOptions
{
    bool keepGoing = false; // go on after a mismatch (the status is still 1)
    bool dryRun = false;    // write the lines as read, call nothing
    // Makes the bench lines happen (the simulated chip's bench); none where the library has no
    // bench.
    script::BenchActions* bench = nullptr;
};

// The largest buffer a line may make the runner hand over: an I2C transfer's count beyond it
// is refused before any call is made.
inline constexpr std::size_t kLargestRunBuffer = 65536;

// Why the line cannot be run, or nothing: checked for every line before the first call. A bench
// line cannot be run without a bench (`withBench` false: the vendor DLL's library).
std::optional<std::string> whyNotRunnable(const script::Line& line, bool withBench = true);

// Makes the line's call on `library`, with buffers of the sizes the function may touch; the
// outputs go into the recorder's record. Returns the result; what the library throws goes on.
int32_t makeCall(BridgeLibrary& library, const script::Line& line);

// Whether the call made matches the line's expectation; if not, "expected …, got …".
std::optional<std::string> mismatch(const script::Line& line, const calls::CallRecord& made);

// Runs every line of `script` (read without error). A mismatch is written to `errors` as
// "FILE:LINE: expected …, got …"; it stops the run unless `keepGoing`. `recorder` may be null
// for a dry run. Returns 0 when every line ran and matched, 1 otherwise.
int runScript(const script::Script& script, std::string_view fileName, CallRecorder* recorder,
              const RunOptions& options, std::ostream& out, std::ostream& errors);
