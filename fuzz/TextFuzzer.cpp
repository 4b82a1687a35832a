// Fuzzes IsHexText and ParseIntText against the independent reading of ReferenceText.h.

#include "ReferenceText.h"
#include "wrapper/DeviceWrapper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (IsHexText(text) != reference::isHexText(text))
        std::abort();

    const std::optional<int32_t> expected = reference::parse(text);
    try {
        const int32_t value = ParseIntText(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const ConversionError& error) {
        // what() is a C string: compare it up to the text's first zero byte.
        if (expected || error.text() != text || std::string(error.what()) != reference::conversionMessage(text).c_str())
            std::abort();
    }
    return 0;
}
