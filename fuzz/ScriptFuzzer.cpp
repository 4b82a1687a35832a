// The script reader on any text, as read from a file (any encoding) or as it stands: it never
// crashes; every line it reads, written back, reads as the same line (the same call, the same
// expectation, the same text, ranges and `_`); checking a text finds the lines reading it does;
// and a message never quotes a control character or more than about 100 characters.

#include "record/Script.h"
#include "record/ScriptInput.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, std::size_t line, const std::string& detail)
{
    std::fprintf(stderr, "line %zu: %s: %s\n", line, what, detail.c_str());
    std::abort();
}

void readAndWriteBack(std::string_view text)
{
    const script::Script read = script::read(text);
    for (const script::Line& line : read.lines) {
        const std::string written = script::formatLine(line);
        std::string error;
        const std::optional<script::Line> again = script::readLine(written, line.number, error);
        if (!again || !(*again == line))
            fail("written back, it reads otherwise", line.number,
                 written + (again ? " reads as another line" : " gives the error: " + error));
    }
    const script::ReadErrors checked = script::check(text);
    if (checked.count != read.errors.count || checked.first.size() != read.errors.first.size())
        fail("checking and reading find different lines", 0, std::to_string(checked.count));
    for (const script::ReadError& e : read.errors.first) {
        if (e.message.size() > 400)
            fail("a message quotes too much", e.line, e.message.substr(0, 400));
        for (const char c : e.message)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                fail("a message quotes a character raw", e.line, e.message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    readAndWriteBack(bytes);
    std::string error;
    if (script::decode(bytes, error))
        readAndWriteBack(bytes);
    return 0;
}
