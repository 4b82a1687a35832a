#pragma once

// A benchmark reporter that shows Google Benchmark's lines (the aggregates when repetitions ran)
// and keeps every repetition's time per iteration, then prints the figures that matter, each as
// the median of its repetitions with their spread (the middle half), next to its baseline
// measured in the same run, with its target:
//
//   int main(int argc, char** argv)
//   {
//       return runFigures(argc, argv, {{"a click on Get_DAC_Vref", "Click", "BareCall",
//                                       FigureTable::TimeUnder, 10000}});
//   }
//
// A figure meets its target when its median is under it. Above it by no more than the figure's
// margin (10 % of the target unless the figure says otherwise) it stands at the edge: the noise
// of repeated runs, reported, but no regression. Beyond the margin it missed. runFigures runs
// the benchmarks that the command line selects and prints the table, then one line
// "missed target: <label>" per figure that missed and "at the edge of its target: <label>" per
// figure at the edge (bench/run.sh reads them); its result is the program's exit status, 1
// when a target was missed.

#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class FigureTable : public benchmark::ConsoleReporter
{
public:
    enum Target
    {
        TimeUnder,     // the figure's own time, in nanoseconds
        OverheadUnder, // the figure's time less its baseline's, in nanoseconds
        NoTarget       // shown for its size only
    };

    struct Figure
    {
        std::string label;
        std::string measured; // benchmark names
        std::string baseline;
        Target target = NoTarget;
        double limitNanoseconds = 0;
        double margin = 0.1; // above the limit, as a fraction of it, that is still the edge
    };

    void add(Figure figure) { figures_.push_back(std::move(figure)); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                errors_[name] = true;
                shown.push_back(run);
                continue;
            }
            if (run.run_type == Run::RT_Iteration)
                nanoseconds_[name].push_back(run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit));
            else
                shown.push_back(run); // the aggregates, in place of each repetition
        }
        ConsoleReporter::ReportRuns(shown.empty() ? runs : shown);
    }

    // The table and the verdicts; true when no figure measured missed its target.
    bool print() const
    {
        bool missedAny = false;
        std::vector<std::pair<std::string, Verdict>> verdicts;
        // Medians of the repetitions; the judged figure (the time, or the overhead over the
        // baseline) with the middle half of its repetitions.
        std::printf("\n%-44s %11s  %-34s %11s %11s %-24s %-15s %s\n", "figure", "time", "baseline", "time", "overhead",
                    " [middle half judged]", "target", "");
        for (const Figure& figure : figures_) {
            const auto measured = nanoseconds_.find(figure.measured);
            const auto baseline = nanoseconds_.find(figure.baseline);
            if (errors_.count(figure.measured) != 0 || errors_.count(figure.baseline) != 0) {
                std::printf("%-44s not measured: the benchmark reported an error\n", figure.label.c_str());
                verdicts.emplace_back(figure.label, Verdict::Missed);
                continue;
            }
            if (measured == nanoseconds_.end() || baseline == nanoseconds_.end()) {
                std::printf("%-44s not measured (filtered out)\n", figure.label.c_str());
                continue;
            }
            const Spread time = Spread::of(measured->second);
            const Spread base = Spread::of(baseline->second);
            const Spread judged =
                figure.target == OverheadUnder
                    ? Spread{time.median - base.median, time.low - base.median, time.high - base.median}
                    : time;
            const Verdict verdict = figure.target == NoTarget
                                        ? Verdict::NoTarget
                                        : judge(judged.median, figure.limitNanoseconds, figure.margin);
            std::string target = figure.target == NoTarget ? "-" : figure.target == TimeUnder ? "< " : "+";
            if (figure.target != NoTarget) {
                char margin[16];
                std::snprintf(margin, sizeof margin, " (+%.0f%%)", figure.margin * 100);
                target += duration(figure.limitNanoseconds) + margin;
            }
            const std::string spread = " [" + duration(judged.low) + " to " + duration(judged.high) + "]";
            std::printf("%-44s %11s  %-34s %11s %11s %-24s %-15s %s\n", figure.label.c_str(),
                        duration(time.median).c_str(), figure.baseline.c_str(), duration(base.median).c_str(),
                        duration(time.median - base.median).c_str(), spread.c_str(), target.c_str(),
                        verdictText(verdict));
            verdicts.emplace_back(figure.label, verdict);
        }
        for (const auto& [label, verdict] : verdicts) {
            reportVerdict(label, verdict);
            missedAny = missedAny || verdict == Verdict::Missed;
        }
        return !missedAny;
    }

    static std::string duration(double nanoseconds)
    {
        char text[32];
        const double size = nanoseconds < 0 ? -nanoseconds : nanoseconds;
        if (size < 1e3)
            std::snprintf(text, sizeof text, "%.0f ns", nanoseconds);
        else if (size < 1e6)
            std::snprintf(text, sizeof text, "%.2f us", nanoseconds / 1e3);
        else
            std::snprintf(text, sizeof text, "%.2f ms", nanoseconds / 1e6);
        return text;
    }

private:
    static double nanosecondsPer(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kSecond:
            return 1e9;
        }
        return 1;
    }

    std::vector<Figure> figures_;
    std::map<std::string, std::vector<double>> nanoseconds_; // each repetition's time per iteration
    std::map<std::string, bool> errors_;
};

inline int runFigures(int argc, char** argv, std::vector<FigureTable::Figure> figures)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    FigureTable table;
    for (FigureTable::Figure& figure : figures)
        table.add(std::move(figure));
    benchmark::RunSpecifiedBenchmarks(&table);
    const bool met = table.print();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
