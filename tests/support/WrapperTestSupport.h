#pragma once

// What the wrapper tests share: a wrapper over a strict mock library, the two outputs that start
// stale, and the check of the ConversionError an unconvertible text raises.

#include "support/MockBridgeLibrary.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class WrapperTest : public testing::Test
{
protected:
    testing::StrictMock<MockBridgeLibrary> library; // any call not expected fails the test
    DeviceWrapper wrapper{library};
    // Both outputs start stale: each operation must write or empty them itself.
    std::string Response1 = "stale 1";
    std::string Response2 = "stale 2";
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
