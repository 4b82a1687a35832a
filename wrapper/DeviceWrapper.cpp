/*
 * Converts argument texts to 32-bit integers and reports library start-up, connection state and
 * device count as texts. IsHexText tests characters only, while ParseIntText decides form and
 * range, so "1A" passes the first but throws ConversionError in the second for want of a leading
 * "$".
 */
#include "DeviceWrapper.h"

#include "OperationFrame.h"

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

ConversionError::ConversionError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value"), text_(text)
{}

bool IsHexText(const std::string& text)
{
    for (const char c : text)
        if (c != '$' && hexDigitValue(c) < 0)
            return false;
    return true;
}

int32_t ParseIntText(const std::string& text)
{
    if (text.empty())
        throw ConversionError(text);

    uint32_t value = 0;
    if (text.front() == '$') {
        if (text.size() == 1)
            throw ConversionError(text);
        for (size_t i = 1; i < text.size(); ++i) {
            const int digit = hexDigitValue(text[i]);
            // Tested before multiplying: above 0x0FFFFFFF another digit would push bits out of the
            // 32. Leading zeros use up no range, and a second "$" fails here as a non-digit.
            if (digit < 0 || value > 0x0FFFFFFFu)
                throw ConversionError(text);
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        return static_cast<int32_t>(value); // the 32 bits read as signed: $FFFFFFFF is -1
    }

    for (const char c : text) {
        // The largest value let through gives 214748364 * 10 + 9 = 2147483649, which still fits 32
        // unsigned bits, so nothing wraps before the range test after the loop.
        if (c < '0' || c > '9' || value > 214748364u)
            throw ConversionError(text);
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 2147483647u)
        throw ConversionError(text);
    return static_cast<int32_t>(value);
}

void DeviceWrapper::DLLStart(std::string& Response1, std::string& Response2)
{
    // Any result but 0 counts as a failure, positive ones included.
    frame::writeResult(library_.DllInit(), Response1, Response2, frame::zeroStatus);
}

void DeviceWrapper::Get_Connection_Status(std::string& statusText, std::string& codeText)
{
    // Only the low byte tells whether the chip is connected; the number itself is never shown.
    const bool connected = (static_cast<uint32_t>(library_.GetConnectionStatus()) & 0xFFu) == 1u;
    // Both texts are written in either case, so nothing passed in survives.
    statusText = connected ? "CON" : "NO CON";
    codeText = connected ? "0" : "-66";
}

void DeviceWrapper::Get_Device_Count(std::string& countText)
{
    countText = std::to_string(library_.GetDevCount());
}
