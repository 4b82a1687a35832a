// One start of a window, measured inside the program up to its first frame shown. Built twice:
//  - StartupForm: the program's own window Form1 over the simulated chip, as Project1 shows it;
//  - StartupCaption (STARTUP_CAPTION): a Qt program showing a QTabWidget of Form1's size with one
//    tab captioned "Initialize", the least a window with text can do.
// The first frame is shown when the handling of the window's first expose returns: that handling
// paints the window and hands the frame to the platform. At that moment the program notes the
// time since its process was started (STARTUP_T0_NS, the CLOCK_MONOTONIC time at which
// StartupHarness started it; without it, since main) and since main, and its peak resident
// memory so far, and the processor time it has used, which a busy machine disturbs less than
// the wall time. Form1 then builds its other pages; once they are built the time and peak are
// noted again. It prints one line, read by StartupHarness:
//   first-frame <ms from start> <ms from main> <peak KiB> <processor ms>  all-built <ms> <peak KiB>

#include <QApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifndef STARTUP_CAPTION
#include "simulator/SimulatedChip.h"
#include "window/Unit1.h"
#include "wrapper/DeviceWrapper.h"
#endif

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC, as the harness reads it

Clock::time_point processStart(Clock::time_point mainStarted)
{
    const char* t0 = std::getenv("STARTUP_T0_NS");
    return t0 ? Clock::time_point(std::chrono::nanoseconds(std::strtoll(t0, nullptr, 10))) : mainStarted;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The peak resident memory of this process so far (VmHWM), in KiB: only what the program
// itself touched, nothing of the harness it was started from.
long peakKilobytes()
{
    long peak = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak = std::strtol(line + 6, nullptr, 10);
        std::fclose(status);
    }
    return peak;
}

// The processor time, user and system, this process has used so far.
double processorMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Handles the window's first expose itself, so that it can tell when that handling, and with
// it the first frame, is done. Installed before the window is shown, it comes after any filter
// the window installs itself, which thus sees the expose as always.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(std::function<void()> shown) : shown_(std::move(shown)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done_ || event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        done_ = true;
        watched->event(event); // paints the frame and flushes it to the platform
        shown_();
        return true;
    }

private:
    std::function<void()> shown_;
    bool done_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const Clock::time_point mainStarted = Clock::now();
    const Clock::time_point start = processStart(mainStarted);
    QApplication application(argc, argv);
#ifdef STARTUP_CAPTION
    QTabWidget window;
    window.resize(1085, 555);
    window.addTab(new QWidget, QStringLiteral("Initialize"));
    const auto allBuilt = [] { return true; };
#else
    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    TForm1 window(wrapper);
    const auto allBuilt = [&window] { return window.pagesBuilt(); };
#endif
    double frameFromStart = 0, frameFromMain = 0, frameProcessor = 0;
    long framePeak = 0;
    QTimer waitForPages; // polls from the event loop, after whatever the window queued
    waitForPages.setInterval(0);
    QObject::connect(&waitForPages, &QTimer::timeout, [&] {
        if (!allBuilt())
            return;
        std::printf("first-frame %.3f %.3f %ld %.3f  all-built %.3f %ld\n", frameFromStart, frameFromMain, framePeak,
                    frameProcessor, millisecondsSince(start), peakKilobytes());
        QCoreApplication::quit();
    });
    FirstFrame firstFrame([&] {
        frameFromStart = millisecondsSince(start);
        frameFromMain = millisecondsSince(mainStarted);
        framePeak = peakKilobytes();
        frameProcessor = processorMilliseconds();
        waitForPages.start();
    });
    window.winId(); // the window's QWindow, so that the filter is in place before it is shown
    window.windowHandle()->installEventFilter(&firstFrame);
    window.show();
    return application.exec();
}
