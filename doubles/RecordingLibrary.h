#pragma once

// The recording double of the bridge library, for every test that needs one. Each call is noted
// as one line, "Name(arguments)", and then answered:
//   1. by the function's hook, where the test gave it one (every function has one: a test writes
//      through it what the library would fill in, or answers one function its own way);
//   2. by `answer`, when it is set: every function answers that;
//   3. by the inner library, when the double was made over one: the call is handed on;
//   4. otherwise by the function's prepared result in `results`, 0 when none is prepared.
// In a line, numbers are decimal and a buffer is "*" ("null" for a null pointer, or its address
// "@1234" when `buffersByAddress` is set). The two writing functions add the bytes they hand
// over, as many as the function's length rule says (record/Calls.h),
// "SetGpPinConfiguration(1,*,*,*)[0 0 0 0][1 1 1 1][0 0 0 0]" and
// "WriteI2cData(80,*,2,100000)[16 1]". The functions come from the one list of them
// (BRIDGE_LIBRARY_FUNCTIONS), so the double follows the library as it changes.
//
// Where a test states strict expectations of single calls, MockBridgeLibrary (GoogleMock) serves.

#include "record/Calls.h"
#include "wrapper/BridgeFunctions.h"
#include "wrapper/BridgeLibrary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

class RecordingLibrary : public BridgeLibrary
{
public:
    RecordingLibrary() = default;
    explicit RecordingLibrary(BridgeLibrary& inner) : inner_(&inner) {}

    std::vector<std::string> calls; // one line per call, in order
    std::map<std::string, int32_t, std::less<>> results;
    std::optional<int32_t> answer;
    bool buffersByAddress = false;
    // Called with each call's line before the call is answered, for a test that makes a call throw.
    std::function<void(const std::string& line)> onCall;

    // Bodies of the test's own, one per function, named for it ("GetAdcDataHook"): where set, it
    // answers the call.
#define RECORDING_LIBRARY_HOOK(name, arity, types) std::function<int32_t types> name##Hook;
    BRIDGE_LIBRARY_FUNCTIONS(RECORDING_LIBRARY_HOOK)
#undef RECORDING_LIBRARY_HOOK

    // True when no function was called since the calls were last cleared.
    bool untouched() const
    {
        return calls.empty();
    }

    // The lines noted since the last take, each ended by a newline; the calls start afresh.
    std::string takeLog()
    {
        std::string log;
        for (const std::string& line : calls)
            log += line + "\n";
        calls.clear();
        return log;
    }

    // Every function of the library, from the one list of them.
#define RECORDING_LIBRARY_FUNCTION(name, arity, types)                                                                 \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        return record(::calls::Function::name, #name, name##Hook, &BridgeLibrary::name,                                \
                      std::make_tuple(BRIDGE_ARGS(arity)));                                                            \
    }
    BRIDGE_LIBRARY_FUNCTIONS(RECORDING_LIBRARY_FUNCTION)
#undef RECORDING_LIBRARY_FUNCTION

private:
    template <class T> std::string describe(T value) const
    {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr)
                return "null";
            return buffersByAddress ? "@" + std::to_string(reinterpret_cast<uintptr_t>(value)) : "*";
        } else {
            return std::to_string(static_cast<long long>(value));
        }
    }

    // Appends the line of a call; gives it, so that a writing function can add what it hands over.
    template <class... Arguments> std::string& note(const char* name, Arguments... arguments)
    {
        std::string line = std::string(name) + "(";
        [[maybe_unused]] const char* separator = "";
        ((line += separator, line += describe(arguments), separator = ","), ...);
        return calls.emplace_back(line + ")");
    }

    static std::string handedBytes(const uint8_t* bytes, std::size_t count)
    {
        if (bytes == nullptr || count == 0)
            return {};
        std::string text = "[";
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? " " : "") + std::to_string(bytes[i]);
        return text + "]";
    }

    // The bytes a call hands over in its const arrays, each as long as the function's rule makes
    // it for the call's numbers.
    template <class... Arguments>
    static std::string handed(::calls::Function function, const std::tuple<Arguments...>& arguments)
    {
        if constexpr ((std::is_same_v<Arguments, const uint8_t*> || ...)) {
            std::array<int32_t, ::calls::kMaxArguments> numbers{};
            std::size_t place = 0;
            std::apply([&](auto... argument) { ((numbers[place++] = numberOf(argument)), ...); }, arguments);
            const std::size_t length = ::calls::arrayLength(function, numbers);
            std::string text;
            std::apply([&](auto... argument) { ((text += handedOf(argument, length)), ...); }, arguments);
            return text;
        } else {
            return {};
        }
    }
    static std::string handedOf(const uint8_t* bytes, std::size_t length)
    {
        return handedBytes(bytes, length);
    }
    template <class T> static std::string handedOf(T, std::size_t)
    {
        return {};
    }
    template <class T> static int32_t numberOf(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return 0;
        else
            return static_cast<int32_t>(value);
    }

    // Notes the call's line, then answers it: by its hook, the fixed answer, the inner library or
    // the prepared result.
    template <class Hook, class Member, class... Arguments>
    int32_t record(::calls::Function function, const char* name, const Hook& hook, Member member,
                   const std::tuple<Arguments...>& arguments)
    {
        std::apply([&](auto... argument) -> std::string& { return note(name, argument...); }, arguments) +=
            handed(function, arguments);
        if (onCall)
            onCall(calls.back());
        if (hook)
            return std::apply(hook, arguments);
        if (answer)
            return *answer;
        if (inner_)
            return std::apply([&](auto... argument) { return (inner_->*member)(argument...); }, arguments);
        const auto prepared = results.find(name);
        return prepared == results.end() ? 0 : prepared->second;
    }

    BridgeLibrary* inner_ = nullptr;
};
