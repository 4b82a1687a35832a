// Starts StartupForm and StartupCaption alternately and compares the time from process start
// to the first frame shown and the peak memory at that frame, which each program measures
// itself (StartupProgram.cpp), as medians over many starts:
//   StartupHarness FORM_PROGRAM CAPTION_PROGRAM [RUNS]
// Both run on the platform named by QT_QPA_PLATFORM (offscreen when unset). Also shown, with no
// target: the processor time used by the first frame, which a busy machine disturbs less than
// the wall time, and when Form1's other pages are built after the first frame, with the peak by
// then. The exit status is 1 when a target is missed.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What one start measured: the first frame's time from process start and from main, the peak
// memory at it and the processor time used by then; when all pages were built, and the peak then.
struct Run
{
    double frameMs = 0, frameFromMainMs = 0;
    long framePeakKib = 0;
    double frameProcessorMs = 0;
    double builtMs = 0;
    long builtPeakKib = 0;
};

Run startOnce(const char* program)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string t0 = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    setenv("STARTUP_T0_NS", t0.c_str(), 1);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO); // Qt's notes, shown only if the start fails
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char chunk[256];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Run run;
    const std::size_t line = output.find("first-frame ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line == std::string::npos ||
        std::sscanf(output.c_str() + line, "first-frame %lf %lf %ld %lf all-built %lf %ld", &run.frameMs,
                    &run.frameFromMainMs, &run.framePeakKib, &run.frameProcessorMs, &run.builtMs,
                    &run.builtPeakKib) != 6) {
        std::fprintf(stderr, "%s failed (status %d), saying: %s\n", program, status, output.c_str());
        std::exit(2);
    }
    return run;
}

template <class T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Medians
{
    double frameMs, frameFromMainMs, frameProcessorMs, builtMs;
    long framePeakKib, builtPeakKib;
};

Medians medians(const std::vector<Run>& runs)
{
    const auto of = [&runs](auto member) {
        std::vector<std::decay_t<decltype(runs[0].*member)>> values;
        for (const Run& run : runs)
            values.push_back(run.*member);
        return median(values);
    };
    return {of(&Run::frameMs), of(&Run::frameFromMainMs), of(&Run::frameProcessorMs),
            of(&Run::builtMs), of(&Run::framePeakKib),    of(&Run::builtPeakKib)};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: StartupHarness FORM_PROGRAM CAPTION_PROGRAM [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 101;
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // unless one is chosen
    // A private runtime folder when there is none, which quiets Qt's note about it on every start.
    char runtime[] = "/tmp/startup-harness-XXXXXX";
    const bool ownRuntime = !getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime);
    if (ownRuntime)
        setenv("XDG_RUNTIME_DIR", runtime, 1);

    const char* programs[] = {argv[1], argv[2]};
    for (const char* program : programs) // warms the file cache for both
        startOnce(program);
    // Started in turn, so that a slow spell of the machine falls on both alike.
    std::vector<Run> measured[2];
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p)
            measured[p].push_back(startOnce(programs[p]));
    const Medians form = medians(measured[0]);
    const Medians caption = medians(measured[1]);

    std::printf("start-up to the first frame shown, measured inside each program, median of %d starts each\n", runs);
    std::printf("%-12s %26s %6s %22s %6s %18s %6s %30s\n", "program", "first frame, ms (from main)", "ratio",
                "peak memory by it, KiB", "ratio", "processor time, ms", "ratio", "all pages built, ms (peak KiB)");
    const char* names[] = {"Form1", "one caption"};
    for (int p = 0; p < 2; ++p) {
        const Medians& m = p == 0 ? form : caption;
        std::printf("%-12s %17.1f (%6.1f) %6.2f %22ld %6.2f %18.1f %6.2f %21.1f (%6ld)\n", names[p], m.frameMs,
                    m.frameFromMainMs, m.frameMs / caption.frameMs, m.framePeakKib,
                    double(m.framePeakKib) / double(caption.framePeakKib), m.frameProcessorMs,
                    m.frameProcessorMs / caption.frameProcessorMs, m.builtMs, m.builtPeakKib);
    }
    const bool met =
        form.frameMs <= 1.25 * caption.frameMs && double(form.framePeakKib) <= 1.25 * double(caption.framePeakKib);
    std::printf("target: Form1's first frame at most 1.25 x the one-caption window's, in time and in peak memory: %s\n",
                met ? "met" : "MISSED");
    if (!met)
        std::printf("missed target: start-up to the first frame shown\n"); // read by bench/run.sh
    if (ownRuntime)
        rmdir(runtime);
    return met ? 0 : 1;
}
