#pragma once

// What the wrapper tests share: a wrapper over a strict mock library, the two outputs that start
// stale, the run of one operation over a table of library results, and the check of the
// ConversionError an unconvertible text raises.

#include "support/MockBridgeLibrary.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One library result and the two outputs an operation must show for it.
struct Outcome
{
    int32_t result;
    const char* response1;
    const char* response2;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& o) { return out << "result " << o.result; }
};

// Prepares the one library call an operation must make, answering `result`.
using ExpectCall = std::function<void(MockBridgeLibrary&, int32_t result)>;
// Runs one operation on the wrapper with the two outputs.
using RunOperation = std::function<void(DeviceWrapper&, std::string& Response1, std::string& Response2)>;

class WrapperTest : public testing::Test
{
protected:
    testing::StrictMock<MockBridgeLibrary> library; // any call not expected fails the test
    DeviceWrapper wrapper{library};
    // Both outputs start stale: each operation must write or empty them itself.
    std::string Response1 = "stale 1";
    std::string Response2 = "stale 2";

    // Runs the operation `name` once per outcome: the call prepared by `expectCall` answers the
    // outcome's result, both outputs start stale, and both must read what the outcome names.
    void checkOutcomes(const std::string& name, const ExpectCall& expectCall, const RunOperation& run,
                       const std::vector<Outcome>& outcomes)
    {
        for (const Outcome& outcome : outcomes) {
            SCOPED_TRACE(name + " result " + std::to_string(outcome.result));
            expectCall(library, outcome.result);
            Response1 = Response2 = "stale";
            run(wrapper, Response1, Response2);
            EXPECT_EQ(Response1, outcome.response1);
            EXPECT_EQ(Response2, outcome.response2);
        }
    }
};

// Whether `action` raises a ConversionError that names `text`, both as its text and in its message.
inline testing::AssertionResult raisesConversionError(const std::function<void()>& action, const std::string& text)
{
    try {
        action();
    } catch (const ConversionError& error) {
        const std::string message = "'" + text + "' is not a valid integer value";
        if (error.text() != text || error.what() != message)
            return testing::AssertionFailure() << "ConversionError names '" << error.text() << "' as \"" << error.what()
                                               << "\", not '" << text << "'";
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no ConversionError naming '" << text << "'";
}
