#pragma once

// How a figure stands to its target: the median of repeated runs with their spread, judged
// against the target with a margin, and the lines bench/run.sh reads.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The median of `values` and the quartiles around it (linear between neighbours).
struct Spread
{
    double median = 0, low = 0, high = 0;

    static Spread of(std::vector<double> values)
    {
        Spread spread;
        if (values.empty())
            return spread;
        std::sort(values.begin(), values.end());
        const auto at = [&values](double fraction) {
            const double position = fraction * double(values.size() - 1);
            const std::size_t below = std::size_t(position);
            const std::size_t above = std::min(values.size() - 1, below + 1);
            return values[below] + (values[above] - values[below]) * (position - double(below));
        };
        spread.median = at(0.5);
        spread.low = at(0.25);
        spread.high = at(0.75);
        return spread;
    }
};

// How a figure stands to its target, given its median, the limit and the margin (a fraction).
enum class Verdict
{
    NoTarget,
    Met,
    AtTheEdge,
    Missed
};

inline Verdict judge(double median, double limit, double margin)
{
    if (median <= limit)
        return Verdict::Met;
    return median <= limit * (1 + margin) ? Verdict::AtTheEdge : Verdict::Missed;
}

inline const char* verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Met:
        return "met";
    case Verdict::AtTheEdge:
        return "at the edge";
    case Verdict::Missed:
        return "MISSED";
    case Verdict::NoTarget:
        break;
    }
    return "";
}

// The lines bench/run.sh reads, for a figure that missed or stands at the edge.
inline void reportVerdict(const std::string& label, Verdict verdict)
{
    if (verdict == Verdict::Missed)
        std::printf("missed target: %s\n", label.c_str());
    else if (verdict == Verdict::AtTheEdge)
        std::printf("at the edge of its target: %s\n", label.c_str());
}
