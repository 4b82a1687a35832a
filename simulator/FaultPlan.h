#pragma once

// Faults planned on the bench: the next call, or the next few calls, of a library function
// answer a chosen code in place of the chip's answer. Functions are named as BridgeLibrary
// names them ("ReadI2cData").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FaultPlan
{
public:
    struct Fault
    {
        std::string function;
        int32_t code = 0;
        int32_t remaining = 0; // calls still to answer with the code

        friend bool operator==(const Fault&, const Fault&) = default;
    };

    // The next `times` calls of `function` answer `code`, in place of what was planned for it;
    // times 0 or less takes its fault out of the plan.
    void plan(std::string_view function, int32_t code, int32_t times);
    void clear() { faults_.clear(); }

    // The code planned for this call of `function`, which uses it up; nullopt when none is.
    std::optional<int32_t> take(std::string_view function);

    // In the order they were planned.
    const std::vector<Fault>& planned() const { return faults_; }

private:
    std::vector<Fault> faults_;
};
