#pragma once

// The simulated chip's bench and the script's bench lines (record/BenchAction.h), both ways: a
// use of the bench's controls written down in the recorder, in order with the library calls,
// and a bench line of a script made on the bench again. Used by both programs on the simulated
// chip: Project1 records what is done on the panel, mcp2221-run replays it.

#include "record/BenchAction.h"
#include "simulator/BenchControl.h"

#include <optional>

class CallRecorder;
class ChipBench;

// The bench line of a use of a control; nothing for a fault planned for a name that is no
// library function (the panel plans only for library functions).
std::optional<script::BenchAction> benchLine(const BenchControl& control);
// The use of a control a bench line stands for.
BenchControl benchControl(const script::BenchAction& action);

// From now on every use of the bench's controls is recorded, in order with the calls.
void recordBenchControls(ChipBench& bench, CallRecorder& recorder);

// Makes bench lines happen on the bench, as the runner needs them.
class BenchPerformer final : public script::BenchActions
{
public:
    explicit BenchPerformer(ChipBench& bench) : bench_(bench) {}
    void perform(const script::BenchAction& action) override;

private:
    ChipBench& bench_;
};
