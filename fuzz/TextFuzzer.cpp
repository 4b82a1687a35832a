// Fuzzes IsHexText and ParseIntText against a reference that reads the text with wide integers.

#include "wrapper/DeviceWrapper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c)
{
    return std::strchr("0123456789ABCDEFabcdef", c) != nullptr && c != '\0';
}

bool referenceIsHexText(const std::string& text)
{
    for (const char c : text)
        if (c != '$' && !isHexDigit(c))
            return false;
    return true;
}

// The value as a 128-bit number, saturating far above anything 32 bits can hold.
std::optional<int32_t> referenceParse(const std::string& text)
{
    constexpr unsigned __int128 kSaturated = static_cast<unsigned __int128>(1) << 100;
    if (text.empty())
        return std::nullopt;
    const bool hex = text[0] == '$';
    const std::string digits = hex ? text.substr(1) : text;
    if (digits.empty())
        return std::nullopt;
    unsigned __int128 value = 0;
    for (const char c : digits) {
        if (hex ? !isHexDigit(c) : !isDecimalDigit(c))
            return std::nullopt;
        const unsigned digit = isDecimalDigit(c) ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        value = value >= kSaturated ? value : value * (hex ? 16 : 10) + digit;
    }
    if (hex)
        return value <= 0xFFFFFFFFu ? std::optional<int32_t>(static_cast<int32_t>(static_cast<uint32_t>(value)))
                                    : std::nullopt;
    return value <= 2147483647u ? std::optional<int32_t>(static_cast<int32_t>(value)) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (IsHexText(text) != referenceIsHexText(text))
        std::abort();

    const std::optional<int32_t> expected = referenceParse(text);
    try {
        const int32_t value = ParseIntText(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const ConversionError& error) {
        // what() is a C string: compare it up to the text's first zero byte.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (expected || error.text() != text || std::string(error.what()) != message.c_str())
            std::abort();
    }
    return 0;
}
