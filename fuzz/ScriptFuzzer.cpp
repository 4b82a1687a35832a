// The script reader on any text: it never crashes, and every line it reads, written back,
// reads as the same line (the same call, the same expectation).

#include "record/Script.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const script::Script read = script::read(text);
    for (const script::Line& line : read.lines) {
        const std::string written = script::formatLine(line);
        std::string error;
        const std::optional<script::Line> again = script::readLine(written, line.number, error);
        if (!again || !(*again == line)) {
            std::fprintf(stderr, "line %zu written as '%s' reads back %s\n", line.number, written.c_str(),
                         again ? "as another line" : ("with the error: " + error).c_str());
            std::abort();
        }
    }
    return 0;
}
