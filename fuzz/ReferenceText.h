#pragma once

// An independent reading of argument texts, for the fuzzers to check the wrapper against: the
// characters tested one by one, the value read with 128-bit integers. Written apart from the
// wrapper's own IsHexText and ParseIntText, which the fuzzers never call.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace reference {

inline bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isHexDigit(char c)
{
    return c != '\0' && std::strchr("0123456789ABCDEFabcdef", c) != nullptr;
}

// Every character "$" or a hexadecimal digit (the empty text passes).
inline bool isHexText(const std::string& text)
{
    for (const char c : text)
        if (c != '$' && !isHexDigit(c))
            return false;
    return true;
}

// What an operation takes in: a text that is not empty and passes isHexText.
inline bool isAccepted(const std::string& text)
{
    return !text.empty() && isHexText(text);
}

// The 32-bit value of decimal digits, or of hexadecimal digits after one "$" (their 32 bits read
// as signed); nothing for any other text or a value that does not fit.
inline std::optional<int32_t> parse(const std::string& text)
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

// The message of the ConversionError about `text`.
inline std::string conversionMessage(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

} // namespace reference
