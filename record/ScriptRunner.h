#pragma once

// Runs a script (Script.h) line by line on a library through its recorder, as the console
// runner mcp2221-run does: each call is made with the line's arguments and compared with what
// the line expects, and the script is written out again with only what it expects added or
// updated: comments, blank lines, the numbers as written and every `_` and range that held stay
// as they were; a line without `->` gets what the call gave back, a line that did not match
// gets what it got. The output is a script that checks the same board next time.
//
//     const std::string text = ...;             // read with readScriptFile (ScriptInput.h)
//     if (script::check(text).empty()) {         // nothing is run when a line cannot be read
//         CallRecorder recorder(library, 1);
//         const int status = runScript(text, "board.txt", &recorder, {}, std::cout, std::cerr);
//     }
//
// The text is read twice, once to check it and once while it runs: nothing of it is kept but
// the text itself.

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

// The first bench line of `text` with why it cannot be run, for a library without a bench (the
// vendor DLL's): nothing is called for such a script. Nothing when the text has none.
std::optional<script::ReadError> firstBenchLine(std::string_view text);

// Makes the line's call on `library`, with buffers of the sizes the function touches; the
// outputs go into the recorder's record. Returns the result; what the library throws goes on.
int32_t makeCall(BridgeLibrary& library, const script::Line& line);

// Whether the call made matches the line's expectation; if not, "expected …, got …".
std::optional<std::string> mismatch(const script::Line& line, const calls::CallRecord& made);

// Runs every line of `text`, which script::check found readable; bench lines are made on
// `options.bench` in their place and written as they stand. A mismatch is written to
// `errors` as "FILE:LINE: expected …, got …"; it stops the run unless `keepGoing`. `recorder`
// may be null for a dry run, which writes each call as read. A failing `out` stops the run.
// Returns 0 when every line ran and matched, 1 otherwise.
int runScript(std::string_view text, std::string_view fileName, CallRecorder* recorder, const RunOptions& options,
              std::ostream& out, std::ostream& errors);
