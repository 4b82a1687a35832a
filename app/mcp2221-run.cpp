// mcp2221-run, the script runner: reads a script of library calls (record/Script.h), makes them
// one by one on the program's library, and writes each call with the result and outputs it got.
// Wired like Project1: the backend's library, the recorder over it, then the runner.
//
//   mcp2221-run [--keep-going] [--dry-run] FILE     (FILE - for standard input)
//
// Exit status: 0 every line ran and matched; 1 a line's result or outputs differed (or the library
// threw); 2 the command line or the file could not be read, or the file has a bench line and the
// library no bench (the vendor DLL), nothing called; 3 the library could not be had. On the
// simulated chip the bench lines (`@Unplug()`, record/BenchAction.h) are done on its bench.

#include "BackendLibrary.h"
#include "record/CallRecorder.h"
#include "record/ScriptRunner.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: mcp2221-run [--keep-going] [--dry-run] FILE\n"
    "Runs the library calls of FILE (- for standard input), one a line, and writes each with what\n"
    "it gave back. A line's expected result and outputs (after ->) are checked.\n"
    "  --keep-going  run on after a mismatch (the exit status is still 1)\n"
    "  --dry-run     read the file and write its calls, call nothing\n"
    "Exit status: 0 all matched, 1 a mismatch, 2 unreadable, 3 no library.\n";

bool readWhole(std::string_view name, std::string& text)
{
    if (name == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream file{std::string(name), std::ios::binary};
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return !file.bad();
}

} // namespace

int main(int argc, char* argv[])
{
    RunOptions options;
    std::string_view fileName;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--keep-going") {
            options.keepGoing = true;
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        } else if ((argument.size() > 1 && argument[0] == '-') || !fileName.empty()) {
            std::cerr << "mcp2221-run: unexpected argument '" << argument << "'\n" << kUsage;
            return 2;
        } else {
            fileName = argument;
        }
    }
    if (fileName.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    // The whole file is read and checked first: nothing is called for a file with a bad line.
    std::string text;
    if (!readWhole(fileName, text)) {
        std::cerr << fileName << ": cannot be read\n";
        return 2;
    }
    const script::Script script = script::read(text);
    if (script.error) {
        std::cerr << fileName << ':' << script.error->line << ": " << script.error->message << '\n';
        return 2;
    }
    // A bench line needs the simulated chip's bench: without one the script is refused whole.
    const bool withBench = backendHasBench();
    for (const script::Line& line : script.lines)
        if (const std::optional<std::string> problem = whyNotRunnable(line, withBench)) {
            std::cerr << fileName << ':' << line.number << ": " << *problem << '\n';
            return 2;
        }
    if (options.dryRun)
        return runScript(script, fileName, nullptr, options, std::cout, std::cerr);

    std::unique_ptr<BackendLibrary> backend;
    try {
        backend = makeBackendLibrary();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 3;
    }
    CallRecorder recorder(backend->library(), 1);
    options.bench = backend->bench();
    return runScript(script, fileName, &recorder, options, std::cout, std::cerr);
}
