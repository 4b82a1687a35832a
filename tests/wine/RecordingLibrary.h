#pragma once

// A bridge library that notes every call with its arguments, then hands the call on to another
// library, or answers a fixed result without handing it on. The stand-in DLL records this way
// behind its exports, and the test program records the same way in its own process, so the two
// logs are equal exactly when every argument crossed the DLL boundary unchanged.
//
// One line per call: "Name(arguments)". Numbers are written in decimal, buffers the function
// fills by their address ("@1234"), and the bytes it only reads by their values ("[1 2 3 4]").

#include "wrapper/BridgeFunctions.h"

#include <cstdint>
#include <optional>
#include <string>

class RecordingLibrary : public BridgeLibrary
{
public:
    explicit RecordingLibrary(BridgeLibrary& inner) : inner_(inner) {}

#define RECORDING_LIBRARY_FUNCTION(name, arity, types)                                                                 \
    int32_t name(BRIDGE_PARAMS(arity, types)) override                                                                 \
    {                                                                                                                  \
        note(#name)(BRIDGE_ARGS(arity));                                                                               \
        return answer_ ? *answer_ : inner_.name(BRIDGE_ARGS(arity));                                                   \
    }
    BRIDGE_LIBRARY_FUNCTIONS(RECORDING_LIBRARY_FUNCTION)
#undef RECORDING_LIBRARY_FUNCTION

    // From now on every function answers `answer` and leaves the inner library alone;
    // std::nullopt hands the calls on again.
    void answerWith(std::optional<int32_t> answer)
    {
        answer_ = answer;
    }

    // The lines noted since the last take.
    std::string takeLog()
    {
        std::string log;
        log.swap(log_);
        return log;
    }

private:
    static std::string describe(int32_t value)
    {
        return std::to_string(value);
    }
    static std::string describe(uint8_t value)
    {
        return std::to_string(value);
    }
    static std::string describe(const void* buffer)
    {
        return "@" + std::to_string(reinterpret_cast<uintptr_t>(buffer));
    }
    static std::string bytes(const uint8_t* values, int32_t count)
    {
        std::string text = "[";
        for (int32_t i = 0; i < count; ++i)
            text += (i ? " " : "") + std::to_string(values[i]);
        return text + "]";
    }

    // note("Name")(arguments...) appends the call's line to the log.
    struct Note
    {
        std::string& log;
        const char* name;
        template <class... Arguments> void operator()(Arguments... arguments) const
        {
            std::string line = std::string(name) + "(";
            bool first = true;
            ((line += (first ? "" : ","), line += describe(arguments), first = false), ...);
            log += line + ")" + readBytes(arguments...) + "\n";
        }
    };
    Note note(const char* name)
    {
        return Note{log_, name};
    }

    // The bytes that the two writing functions hand over; nothing for the others.
    template <class... Arguments> static std::string readBytes(Arguments...)
    {
        return {};
    }
    static std::string readBytes(uint8_t, const uint8_t* designations, const uint8_t* directions, const uint8_t* values)
    {
        return bytes(designations, 4) + bytes(directions, 4) + bytes(values, 4);
    }
    static std::string readBytes(uint8_t, const uint8_t* data, int32_t count, int32_t)
    {
        return count > 0 ? bytes(data, count) : std::string();
    }

    BridgeLibrary& inner_;
    std::optional<int32_t> answer_;
    std::string log_;
};
