/*
 * Keeps at most one fault per function name, counted down by each matching take until it is
 * erased.
 */
#include "FaultPlan.h"

#include <algorithm>

void FaultPlan::plan(std::string_view function, int32_t code, int32_t times)
{
    // Erasing first means a replanned function moves to the end of the order.
    std::erase_if(faults_, [&](const Fault& fault) { return fault.function == function; });
    if (times > 0)
        faults_.push_back({std::string(function), code, times});
}

std::optional<int32_t> FaultPlan::take(std::string_view function)
{
    const auto found =
        std::find_if(faults_.begin(), faults_.end(), [&](const Fault& fault) { return fault.function == function; });
    if (found == faults_.end())
        return std::nullopt;
    // Copied now because the erase below invalidates found.
    const int32_t code = found->code;
    if (--found->remaining == 0)
        faults_.erase(found);
    return code;
}
