#pragma once

// The steps every wrapper operation shares, for the operation source files only:
//   1. out style: empty every output;
//   2. test every argument text (non-empty, IsHexText) before converting any;
//   3. on a rejected text: Response1 "-66", Response2 "NoHEX", no library call;
//   4. convert the texts first to last with ParseIntText (a ConversionError goes on to the caller);
//   5. one library call with the converted values, in the order of the texts;
//   6. Response1 = the result in decimal, Response2 = the operation's status word.
// An operation states only what differs: its library function, its status rule, its extra outputs.

#include "DeviceWrapper.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

namespace frame {

// A status rule turns the library's result into Response2; nullptr leaves Response2 unwritten.
using StatusRule = const char* (*)(int32_t result);

inline const char* signStatus(int32_t result)
{
    return result < 0 ? "FAIL" : "OK";
}

// For results where only 0 means success.
inline const char* zeroStatus(int32_t result)
{
    return result == 0 ? "OK" : "FAIL";
}

inline bool isAccepted(const std::string& text)
{
    return !text.empty() && IsHexText(text);
}

template <class... Texts> bool allAccepted(const Texts&... texts)
{
    return (isAccepted(texts) && ...);
}

template <class... Outputs> void clear(Outputs&... outputs)
{
    (outputs.clear(), ...);
}

inline void writeRejection(std::string& Response1, std::string& Response2)
{
    Response1 = "-66";
    Response2 = "NoHEX";
}

inline void writeResult(int32_t result, std::string& Response1, std::string& Response2, StatusRule rule)
{
    Response1 = std::to_string(result);
    if (const char* status = rule(result))
        Response2 = status;
}

// Steps 2 to 4: the converted values in the order of the texts, or nothing after writing the
// rejection pair.
template <class... Texts>
std::optional<std::array<int32_t, sizeof...(Texts)>> acceptConvert(std::string& Response1, std::string& Response2,
                                                                   const Texts&... texts)
{
    if (!allAccepted(texts...)) {
        writeRejection(Response1, Response2);
        return std::nullopt;
    }
    // A braced list is evaluated left to right, so the first text that fails is the one named.
    return std::array<int32_t, sizeof...(Texts)>{ParseIntText(texts)...};
}

// Steps 2 to 5: the library's result, or nothing after writing the rejection pair. `call` is a
// BridgeLibrary member function, or a callable taking the library and the converted values.
template <class Call, class... Texts>
std::optional<int32_t> acceptConvertCall(BridgeLibrary& library, std::string& Response1, std::string& Response2,
                                         Call&& call, const Texts&... texts)
{
    const auto values = acceptConvert(Response1, Response2, texts...);
    if (!values)
        return std::nullopt;
    return std::apply([&](auto... value) { return std::invoke(call, library, value...); }, *values);
}

// Steps 2 to 6 without emptying the outputs first (in/out style).
template <class Call, class... Texts>
std::optional<int32_t> runInOut(BridgeLibrary& library, std::string& Response1, std::string& Response2, StatusRule rule,
                                Call&& call, const Texts&... texts)
{
    const auto result = acceptConvertCall(library, Response1, Response2, call, texts...);
    if (result)
        writeResult(*result, Response1, Response2, rule);
    return result;
}

// The whole frame in out style: Response1 and Response2 are emptied first.
template <class Call, class... Texts>
std::optional<int32_t> runOut(BridgeLibrary& library, std::string& Response1, std::string& Response2, StatusRule rule,
                              Call&& call, const Texts&... texts)
{
    clear(Response1, Response2);
    return runInOut(library, Response1, Response2, rule, call, texts...);
}

} // namespace frame
