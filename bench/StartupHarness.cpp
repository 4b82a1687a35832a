// Starts StartupForm and StartupBare alternately, each until its first painted frame, and
// prints the median wall time and the peak memory of each with their ratio:
//   StartupHarness FORM_PROGRAM BARE_PROGRAM [RUNS]
// Both run on the platform named by QT_QPA_PLATFORM (offscreen when unset).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Run
{
    double milliseconds;
    long peakKilobytes;
};

Run startOnce(const char* program)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <class T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: StartupHarness FORM_PROGRAM BARE_PROGRAM [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);

    startOnce(argv[1]); // warm the file cache for both
    startOnce(argv[2]);
    std::vector<double> formTimes, bareTimes;
    std::vector<long> formMemory, bareMemory;
    for (int i = 0; i < runs; ++i) {
        const Run form = startOnce(argv[1]);
        const Run bare = startOnce(argv[2]);
        formTimes.push_back(form.milliseconds);
        bareTimes.push_back(bare.milliseconds);
        formMemory.push_back(form.peakKilobytes);
        bareMemory.push_back(bare.peakKilobytes);
    }
    const double formTime = median(formTimes), bareTime = median(bareTimes);
    const long formPeak = median(formMemory), barePeak = median(bareMemory);
    std::printf("%-28s %12s %12s %8s %8s\n", "start-up to first frame", "Form1", "bare Qt", "ratio", "target");
    std::printf("%-28s %12.1f %12.1f %8.2f %8s\n", "wall time, ms (median)", formTime, bareTime, formTime / bareTime,
                "<= 1.25");
    std::printf("%-28s %12ld %12ld %8.2f %8s\n", "peak memory, KiB (median)", formPeak, barePeak,
                double(formPeak) / double(barePeak), "<= 1.25");
    return 0;
}
