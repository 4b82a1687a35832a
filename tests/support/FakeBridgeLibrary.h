#pragma once

// A bridge library for window tests: every function notes its call with its number arguments
// ("SetUsbVidPid(1240,221)", pointers as "*") and returns its prepared result, 0 unless set in
// `results`. A test gives a function a body of its own through its hook (GetSerialNumberHook ...),
// for instance to fill a buffer.

#include "wrapper/BridgeFunctions.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class FakeBridgeLibrary : public BridgeLibrary
{
public:
    std::map<std::string, int32_t, std::less<>> results;
    std::vector<std::string> calls;

#define FAKE_BRIDGE_HOOK(name, arity, types) std::function<int32_t types> name##Hook;
    BRIDGE_LIBRARY_FUNCTIONS(FAKE_BRIDGE_HOOK)
#undef FAKE_BRIDGE_HOOK

#define FAKE_BRIDGE_FUNCTION(name, arity, types)                                                                       \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        note(#name)(BRIDGE_ARGS(arity));                                                                               \
        return name##Hook ? name##Hook(BRIDGE_ARGS(arity)) : result(#name);                                            \
    }
    BRIDGE_LIBRARY_FUNCTIONS(FAKE_BRIDGE_FUNCTION)
#undef FAKE_BRIDGE_FUNCTION

    // True when no function was called since the last clear.
    bool untouched() const
    {
        return calls.empty();
    }

private:
    int32_t result(const char* name) const
    {
        const auto found = results.find(name);
        return found == results.end() ? 0 : found->second;
    }

    // note("Name")(arguments...) appends "Name(arguments)" to the calls.
    struct Note
    {
        FakeBridgeLibrary* library;
        const char* name;
        template <class... Arguments> void operator()(Arguments... arguments) const
        {
            std::string call = std::string(name) + "(";
            bool first = true;
            ((call += (first ? "" : ","), call += describe(arguments), first = false), ...);
            library->calls.push_back(call + ")");
        }
    };
    Note note(const char* name)
    {
        return {this, name};
    }

    template <class T> static std::string describe(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return "*";
        else
            return std::to_string(static_cast<long long>(value));
    }
};
