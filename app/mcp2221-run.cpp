// mcp2221-run, the script runner: reads a script of library calls (record/Script.h), makes them
// one by one on the program's library, and writes the script out again with what each call gave
// back. Wired like Project1: the backend's library, the recorder over it, then the runner.
//
//   mcp2221-run [--keep-going] [--dry-run] FILE     (FILE - for standard input)
//   mcp2221-run --list | --version | --help
//
// Exit status: 0 every line ran and matched; 1 a line's result or outputs differed, the library
// threw, or the output could not be written; 2 the command line or the script could not be read,
// or it has a bench line and the library no bench (the vendor DLL), nothing called; 3 the library
// could not be had. On the simulated chip the bench lines (`@Unplug()`, record/BenchAction.h) are
// done on its bench.

#include "BackendLibrary.h"
#include "record/CallRecorder.h"
#include "record/ScriptInput.h"
#include "record/ScriptRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#ifndef BRIDGE_VERSION
#define BRIDGE_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: mcp2221-run [--keep-going] [--dry-run] FILE\n"
    "       mcp2221-run --list | --version | --help\n"
    "Runs the library calls of FILE (- for standard input), one a line, and writes the script\n"
    "again with what each call gave back after its ->. A line's expected result and arrays\n"
    "(after ->) are checked; comments, blank lines and the author's _ and ranges are kept.\n"
    "  --keep-going  run on after a mismatch (the exit status is still 1)\n"
    "  --dry-run     read the file and write its calls as read, call nothing\n"
    "  --list        the library's 53 functions, as a script writes them\n"
    "  --version     the program's version\n"
    "The script format is described in the README's \"The script format\" section, beside this\n"
    "program, and at the top of record/Script.h in the sources. Scripts may be UTF-8 (with or\n"
    "without a byte-order mark) or UTF-16 with one, with LF, CRLF or CR line ends; at most 256 MiB.\n"
    "Exit status: 0 all matched, 1 a mismatch or the output could not be written,\n"
    "2 the script could not be read (nothing called), 3 no library.\n";

// Standard output, written in large pieces; the first failed write is kept with the system's
// reason, and nothing more is written after it.
class StandardOutput : public std::streambuf
{
public:
    StandardOutput() { setp(buffer_, buffer_ + sizeof buffer_); }

    // True when everything was written; otherwise says why on standard error.
    bool finish()
    {
        sync();
        if (failure_.empty())
            return true;
        std::cerr << "mcp2221-run: the output cannot be written: " << failure_ << '\n';
        return false;
    }

protected:
    int overflow(int c) override
    {
        if (!writeOut())
            return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return writeOut() && flushOut() ? 0 : -1; }

private:
    bool writeOut()
    {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        if (!failure_.empty())
            return false;
        errno = 0;
        if (size != 0 && std::fwrite(buffer_, 1, size, stdout) != size)
            return fail();
        return true;
    }
    bool flushOut()
    {
        errno = 0;
        return std::fflush(stdout) == 0 || fail();
    }
    bool fail()
    {
        if (failure_.empty())
            failure_ = errno != 0 ? std::strerror(errno) : "a write failed";
        return false;
    }

    char buffer_[65536];
    std::string failure_;
};

} // namespace

int main(int argc, char* argv[])
{
    StandardOutput standardOutput;
    std::ostream out(&standardOutput);
    const auto written = [&](int status) { return standardOutput.finish() ? status : 1; };
    RunOptions options;
    std::string_view fileName;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--keep-going") {
            options.keepGoing = true;
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == "--help" || argument == "-h") {
            out << kUsage;
            return written(0);
        } else if (argument == "--version") {
            out << "mcp2221-run " BRIDGE_VERSION "\n";
            return written(0);
        } else if (argument == "--list") {
            for (std::size_t f = 0; f < calls::kFunctionCount; ++f)
                out << script::synopsis(static_cast<calls::Function>(f)) << '\n';
            return written(0);
        } else if ((argument.size() > 1 && argument[0] == '-') || !fileName.empty()) {
            std::cerr << "mcp2221-run: unexpected argument " << script::quote(argument) << "\n" << kUsage;
            return 2;
        } else {
            fileName = argument;
        }
    }
    if (fileName.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string shownName = fileName == "-" ? std::string("standard input") : std::string(fileName);

    // The whole file is read and checked first: nothing is called for a file with a bad line.
    std::string text, error;
    if (!script::readScriptFile(fileName, text, error)) {
        std::cerr << shownName << ": " << error << '\n';
        return 2;
    }
    const script::ReadErrors errors = script::check(text);
    if (!errors.empty()) {
        for (const script::ReadError& e : errors.first)
            std::cerr << shownName << ':' << e.line << ": " << e.message << '\n';
        if (errors.count > errors.first.size())
            std::cerr << shownName << ": and " << errors.count - errors.first.size()
                      << " more lines that cannot be read\n";
        std::cerr << shownName << ": nothing was called\n";
        return 2;
    }
    if (!backendHasBench())
        if (const std::optional<script::ReadError> bench = firstBenchLine(text)) {
            std::cerr << shownName << ':' << bench->line << ": " << bench->message << '\n'
                      << shownName << ": nothing was called\n";
            return 2;
        }
    if (options.dryRun) {
        return written(runScript(text, shownName, nullptr, options, out, std::cerr));
    }

    std::unique_ptr<BackendLibrary> backend;
    try {
        backend = makeBackendLibrary();
    } catch (const std::exception& exception) {
        std::cerr << exception.what() << '\n';
        return 3;
    }
    CallRecorder recorder(backend->library(), 1);
    options.bench = backend->bench();
    return written(runScript(text, shownName, &recorder, options, out, std::cerr));
}
