// Starts StartupForm and StartupBare alternately, each until its first painted frame, and
// prints the median wall time and the peak memory of each with their ratio:
//   StartupHarness FORM_PROGRAM BARE_PROGRAM [RUNS [CAPTION_PROGRAM]]
// With a third program (StartupCaption, the bare window with one captioned tab) its figures
// are shown as well, next to the bare program's. All run on the platform named by
// QT_QPA_PLATFORM (offscreen when unset). The exit status is 1 when a target is missed.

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
        std::fprintf(stderr, "usage: StartupHarness FORM_PROGRAM BARE_PROGRAM [RUNS [CAPTION_PROGRAM]]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // unless one is chosen
    // A private runtime folder when there is none, which quiets Qt's note about it on every start.
    char runtime[] = "/tmp/startup-harness-XXXXXX";
    const bool ownRuntime = !getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime);
    if (ownRuntime)
        setenv("XDG_RUNTIME_DIR", runtime, 1);

    std::vector<const char*> programs{argv[1], argv[2]};
    if (argc > 4)
        programs.push_back(argv[4]);
    for (const char* program : programs) // warms the file cache for all
        startOnce(program);
    // Started in turn, so that a slow spell of the machine falls on all alike.
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<long>> memory(programs.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const Run run = startOnce(programs[p]);
            times[p].push_back(run.milliseconds);
            memory[p].push_back(run.peakKilobytes);
        }

    const char* names[] = {"Form1", "bare Qt", "one caption"};
    std::printf("start-up to the first painted frame, median of %d starts each\n", runs);
    std::printf("%-14s %14s %8s %18s %8s\n", "program", "wall time, ms", "ratio", "peak memory, KiB", "ratio");
    const double bareTime = median(times[1]);
    const long barePeak = median(memory[1]);
    bool met = true;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const double time = median(times[p]);
        const long peak = median(memory[p]);
        std::printf("%-14s %14.1f %8.2f %18ld %8.2f\n", names[p], time, time / bareTime, peak,
                    double(peak) / double(barePeak));
        if (p == 0)
            met = time <= 1.25 * bareTime && double(peak) <= 1.25 * double(barePeak);
    }
    std::printf("target: Form1 at most 1.25 x the bare program in both: %s\n", met ? "met" : "MISSED");
    if (!met)
        std::printf("missed target: start-up to the first painted frame\n"); // read by bench/run.sh
    if (ownRuntime)
        rmdir(runtime);
    return met ? 0 : 1;
}
