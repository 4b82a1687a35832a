#pragma once

// A benchmark reporter that shows Google Benchmark's usual lines and keeps each benchmark's
// time per iteration (the median when repetitions ran), then prints the figures that matter,
// each next to its baseline measured in the same run, with its target:
//
//   int main(int argc, char** argv)
//   {
//       return runFigures(argc, argv, {{"a click on Get_DAC_Vref", "Click", "BareCall",
//                                       FigureTable::TimeUnder, 10000}});
//   }
//
// runFigures runs the benchmarks that the command line selects and prints the table, then one
// line "missed target: <label>" per figure that missed its target (bench/run.sh reads them); its
// result is the program's exit status, 1 when a target was missed.

#include <benchmark/benchmark.h>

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
    };

    void add(Figure figure) { figures_.push_back(std::move(figure)); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                errors_[run.run_name.function_name] = true;
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && medians_.count(name) == 0))
                nanoseconds_[name] = run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
            if (median)
                medians_[name] = true;
        }
    }

    // The table and the missed targets; true when every figure measured met its target.
    bool print() const
    {
        std::vector<std::string> missed;
        std::printf("\n%-44s %11s  %-34s %11s %11s  %-10s %s\n", "figure", "time", "baseline", "time", "overhead",
                    "target", "");
        for (const Figure& figure : figures_) {
            const auto measured = nanoseconds_.find(figure.measured);
            const auto baseline = nanoseconds_.find(figure.baseline);
            if (errors_.count(figure.measured) != 0 || errors_.count(figure.baseline) != 0) {
                std::printf("%-44s not measured: the benchmark reported an error\n", figure.label.c_str());
                missed.push_back(figure.label);
                continue;
            }
            if (measured == nanoseconds_.end() || baseline == nanoseconds_.end()) {
                std::printf("%-44s not measured (filtered out)\n", figure.label.c_str());
                continue;
            }
            const double overhead = measured->second - baseline->second;
            const double judged = figure.target == OverheadUnder ? overhead : measured->second;
            const bool met = figure.target == NoTarget || judged < figure.limitNanoseconds;
            if (!met)
                missed.push_back(figure.label);
            std::string target = figure.target == NoTarget ? "-" : figure.target == TimeUnder ? "< " : "+";
            if (figure.target != NoTarget)
                target += duration(figure.limitNanoseconds);
            std::printf("%-44s %11s  %-34s %11s %11s  %-10s %s\n", figure.label.c_str(),
                        duration(measured->second).c_str(), figure.baseline.c_str(), duration(baseline->second).c_str(),
                        duration(overhead).c_str(), target.c_str(),
                        figure.target == NoTarget ? ""
                        : met                     ? "met"
                                                  : "MISSED");
        }
        for (const std::string& label : missed)
            std::printf("missed target: %s\n", label.c_str());
        return missed.empty();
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
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, bool> medians_;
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
