// Start-up as a user sees it, timed from outside the programs: starts PROGRAM (the program as
// shipped, with its bench panel on the simulated chip) and BASELINE (StartupCaption, a window of
// Form1's size with one captioned tab) in turn, each on an X server of the harness's own (Xvfb)
// with a window manager (openbox), and watches their windows' damage (the XDamage extension):
//   StartupHarness PROGRAM BASELINE [PAIRS] [SECOND_TITLE]
//
// For each start it notes, from the moment it started the process:
//   - "Form1", the first frame of the window titled Form1: when the drawing reported on that
//     window has covered its whole client area;
//   - the first frame of the window titled SECOND_TITLE (default "Simulated MCP2221"), the
//     program's only;
//   - idle: from when the program's main thread runs under 1 ms in the next 100 ms (its
//     processor time, read from /proc), which comes after the windows are up and the work
//     queued behind them is done;
//   - the peak resident memory by then.
// The two programs take turns, so that a slow spell of the machine falls on both alike, and each
// pair gives ratios (the program's figure over the baseline's of the same pair). It prints
// the medians of the pairs with their spread (the middle half) and judges the two with a target
// (Verdict.h): the exit status is 1 when one missed it beyond its margin.

#include "Verdict.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "StartupHarness: %s\n", what.c_str());
    std::exit(2);
}

pid_t spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
            int outputFd)
{
    const pid_t child = fork();
    if (child < 0)
        fail("fork failed");
    if (child == 0) {
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (outputFd >= 0) {
            dup2(outputFd, STDOUT_FILENO);
            dup2(outputFd, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// The X server with its window manager, for the harness alone.
struct Display
{
    pid_t server = -1, manager = -1;
    std::string name;

    Display()
    {
        int ends[2];
        if (pipe(ends) != 0)
            fail("pipe failed");
        const int devNull = open("/dev/null", O_WRONLY);
        server = fork();
        if (server == 0) {
            close(ends[0]);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            const std::string fd = std::to_string(ends[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        char number[32] = {};
        std::size_t got = 0;
        for (ssize_t n; got < sizeof number - 1 && (n = read(ends[0], number + got, sizeof number - 1 - got)) > 0;)
            got += std::size_t(n);
        close(ends[0]);
        if (got == 0)
            fail("Xvfb did not start (Debian: xvfb)");
        name = ":" + std::string(number, std::strcspn(number, "\n"));
        manager = spawn({"openbox", "--sm-disable"}, {{"DISPLAY", name}}, devNull);
        close(devNull);
    }

    ~Display()
    {
        for (pid_t child : {manager, server})
            if (child > 0) {
                kill(child, SIGTERM);
                waitpid(child, nullptr, 0);
            }
    }
};

// The processor time a thread has used, in ms (the first field of its schedstat).
double threadProcessorMs(pid_t process)
{
    const std::string path = "/proc/" + std::to_string(process) + "/task/" + std::to_string(process) + "/schedstat";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    unsigned long long ns = 0;
    const bool read = std::fscanf(file, "%llu", &ns) == 1;
    std::fclose(file);
    return read ? double(ns) / 1e6 : -1;
}

long peakKilobytes(pid_t process)
{
    long peak = -1;
    const std::string path = "/proc/" + std::to_string(process) + "/status";
    if (std::FILE* status = std::fopen(path.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak = std::strtol(line + 6, nullptr, 10);
        std::fclose(status);
    }
    return peak;
}

// What has been drawn into one window since it was made, pixel by pixel. Only the part of the
// window a user can see can be drawn (the server reports no drawing off the screen or under
// another window), so that is the part its first frame must cover.
struct Watched
{
    xcb_damage_damage_t damage = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> drawn;
    std::vector<unsigned char> seen; // 1 where the window can be seen now
    std::string title;               // once it is first drawn
    bool complete = false;

    void add(const xcb_rectangle_t& area, int windowWidth, int windowHeight)
    {
        if (windowWidth != width || windowHeight != height) { // drawn anew at its new size
            width = windowWidth;
            height = windowHeight;
            drawn.assign(std::size_t(width) * std::size_t(height), 0);
        }
        mark(drawn, area.x, area.y, area.x + area.width, area.y + area.height, 1);
    }

    void mark(std::vector<unsigned char>& mask, int left, int top, int right, int bottom, unsigned char value) const
    {
        right = std::min(width, right);
        bottom = std::min(height, bottom);
        for (int y = std::max(0, top); y < bottom; ++y)
            for (int x = std::max(0, left); x < right; ++x)
                mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] = value;
    }

    void judge()
    {
        long visible = 0, drawnThere = 0;
        for (std::size_t i = 0; i < seen.size() && i < drawn.size(); ++i) {
            visible += seen[i];
            drawnThere += seen[i] & drawn[i];
        }
        complete = visible > 0 && drawnThere == visible;
    }
};

struct Start
{
    double mainFrameMs = -1, secondFrameMs = -1, idleMs = -1;
    long peakKib = -1;
};

class Watcher
{
public:
    explicit Watcher(const std::string& display)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            connection_ = xcb_connect(display.c_str(), nullptr);
            if (!xcb_connection_has_error(connection_))
                break;
            xcb_disconnect(connection_);
            connection_ = nullptr;
            usleep(50000);
        }
        if (!connection_)
            fail("cannot connect to the X server " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!extension || !extension->present)
            fail("the X server has no DAMAGE extension");
        damageEvent_ = extension->first_event;
        damageError_ = uint8_t(extension->first_error + XCB_DAMAGE_BAD_DAMAGE);
        free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        netWmName_ = atom("_NET_WM_NAME");
        utf8_ = atom("UTF8_STRING");
        waitForWindowManager();
    }

    ~Watcher() { xcb_disconnect(connection_); }

    // Starts `program` and watches it until it is idle, then ends it.
    Start measure(const std::string& program, const std::string& display, const std::string& secondTitle,
                  const std::string& runtimeDir)
    {
        windows_.clear();
        Start start;
        const Clock::time_point started = Clock::now();
        const int devNull = open("/dev/null", O_WRONLY);
        const pid_t child = spawn({program},
                                  {{"DISPLAY", display},
                                   {"QT_QPA_PLATFORM", "xcb"},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"XDG_RUNTIME_DIR", runtimeDir}},
                                  devNull);
        close(devNull);

        // (time, processor time) of the main thread, sampled about every millisecond.
        std::vector<std::pair<double, double>> samples;
        std::size_t quietFrom = 0;
        const int fd = xcb_get_file_descriptor(connection_);
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                handle(event, started, secondTitle, start);
                free(event);
            }
            if (xcb_connection_has_error(connection_))
                fail("lost the X server");
            const double now = msSince(started);
            const double used = threadProcessorMs(child);
            if (used < 0)
                fail(program + " ended before it was idle");
            samples.emplace_back(now, used);
            const bool framesDone = start.mainFrameMs >= 0 && (secondTitle.empty() || start.secondFrameMs >= 0);
            // Idle from the first sample after which the next 100 ms took under 1 ms.
            while (quietFrom < samples.size() && samples.back().first - samples[quietFrom].first >= 100) {
                if (samples.back().second - samples[quietFrom].second < 1 && framesDone)
                    break;
                ++quietFrom;
            }
            if (framesDone && quietFrom < samples.size() && samples.back().first - samples[quietFrom].first >= 100) {
                start.idleMs = std::max(samples[quietFrom].first, std::max(start.mainFrameMs, start.secondFrameMs));
                break;
            }
            if (now > 20000) {
                for (const auto& [window, watched] : windows_)
                    std::fprintf(stderr, "StartupHarness: window 0x%x \"%s\", %d x %d\n", window, title(window).c_str(),
                                 watched.width, watched.height);
                fail(program + ": no " + (start.mainFrameMs < 0 ? "Form1" : secondTitle) + " frame within 20 s");
            }
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 1);
        }
        start.peakKib = peakKilobytes(child);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // Its windows go with its connection; wait for that, so that none is taken for the next's.
        const Clock::time_point ended = Clock::now();
        while (!windows_.empty() && msSince(ended) < 5000) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 10);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                handle(event, started, secondTitle, start);
                free(event);
            }
        }
        return start;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    }

    void waitForWindowManager()
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        for (int attempt = 0; attempt < 200; ++attempt) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool there = reply && xcb_get_property_value_length(reply) == 4;
            free(reply);
            if (there) {
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
                    free(event); // the window manager's own windows
                return;
            }
            usleep(50000);
        }
        fail("the window manager did not start (Debian: openbox)");
    }

    // Where `window` can be seen now: on the screen, and not under a window above it (the
    // top-level windows, the window manager's frames, in their stacking order).
    void findVisible(xcb_window_t window, Watched& watched)
    {
        watched.seen.assign(watched.drawn.size(), 0);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!at || !tree) {
            free(at);
            free(tree);
            return;
        }
        const int x0 = at->dst_x, y0 = at->dst_y;
        free(at);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        watched.mark(watched.seen, -x0, -y0, screen->width_in_pixels - x0, screen->height_in_pixels - y0, 1);
        // The top-level window that holds it (its frame), then each one above that.
        const xcb_window_t top = topLevelOf(window);
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        bool above = false;
        for (int i = 0; i < count; ++i) {
            if (children[i] == top) {
                above = true;
                continue;
            }
            if (!above)
                continue;
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!mapped)
                continue;
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr);
            if (geometry) {
                const int border = 2 * geometry->border_width;
                watched.mark(watched.seen, geometry->x - x0, geometry->y - y0,
                             geometry->x - x0 + geometry->width + border, geometry->y - y0 + geometry->height + border,
                             0);
            }
            free(geometry);
        }
        free(tree);
    }

    xcb_window_t topLevelOf(xcb_window_t window)
    {
        for (int depth = 0; depth < 8; ++depth) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
            if (!tree)
                return window;
            const xcb_window_t parent = tree->parent;
            free(tree);
            if (parent == root_ || parent == XCB_WINDOW_NONE)
                return window;
            window = parent;
        }
        return window;
    }

    std::string title(xcb_window_t window)
    {
        for (const auto& [property, type] :
             {std::pair{netWmName_, utf8_}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, property, type, 0, 256), nullptr);
            std::string text;
            if (reply)
                text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                            std::size_t(xcb_get_property_value_length(reply)));
            free(reply);
            if (!text.empty())
                return text;
        }
        return {};
    }

    void handle(xcb_generic_event_t* event, Clock::time_point started, const std::string& secondTitle, Start& start)
    {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent != root_ || created->override_redirect)
                return;
            Watched& watched = windows_[created->window];
            watched.damage = xcb_generate_id(connection_);
            xcb_damage_create(connection_, watched.damage, created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &events);
            xcb_flush(connection_);
        } else if (type == XCB_DESTROY_NOTIFY) {
            windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            const auto found = windows_.find(damaged->drawable);
            if (found == windows_.end() || found->second.complete)
                return;
            Watched& watched = found->second;
            // Only the windows timed are followed further (not, say, the window manager's frames).
            if (watched.title.empty())
                watched.title = title(damaged->drawable);
            if (watched.title != "Form1" && (secondTitle.empty() || watched.title != secondTitle)) {
                watched.complete = true;
                xcb_damage_destroy(connection_, watched.damage);
                return;
            }
            watched.add(damaged->area, damaged->geometry.width, damaged->geometry.height);
            findVisible(damaged->drawable, watched);
            watched.judge();
            if (std::getenv("STARTUP_HARNESS_TRACE")) {
                long visible = 0, drawnThere = 0;
                for (std::size_t i = 0; i < watched.seen.size(); ++i) {
                    visible += watched.seen[i];
                    drawnThere += watched.seen[i] & watched.drawn[i];
                }
                std::fprintf(stderr, "%8.2f ms  0x%x %s: %d,%d %dx%d; %ld of %ld seen pixels drawn\n", msSince(started),
                             damaged->drawable, watched.title.c_str(), damaged->area.x, damaged->area.y,
                             damaged->area.width, damaged->area.height, drawnThere, visible);
            }
            if (!watched.complete)
                return;
            const double at = msSince(started);
            const std::string& name = watched.title;
            if (name == "Form1" && start.mainFrameMs < 0)
                start.mainFrameMs = at;
            else if (!secondTitle.empty() && name == secondTitle && start.secondFrameMs < 0)
                start.secondFrameMs = at;
        } else if (type == 0) {
            const auto* error = reinterpret_cast<xcb_generic_error_t*>(event);
            // A window gone before its damage was made (BadWindow, BadDamage) is no concern.
            if (error->error_code != XCB_WINDOW && error->error_code != XCB_DRAWABLE &&
                error->error_code != damageError_)
                std::fprintf(stderr, "StartupHarness: X error %d\n", error->error_code);
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0, damageError_ = 0;
    xcb_atom_t netWmName_ = 0, utf8_ = 0;
    std::map<xcb_window_t, Watched> windows_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: StartupHarness PROGRAM BASELINE [PAIRS] [SECOND_TITLE]\n");
        return 2;
    }
    const std::string programs[2] = {argv[1], argv[2]};
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 31;
    const std::string secondTitle = argc > 4 ? argv[4] : "Simulated MCP2221";
    signal(SIGPIPE, SIG_IGN);

    char runtime[] = "/tmp/startup-harness-XXXXXX"; // quiets Qt's note about a missing one
    if (!mkdtemp(runtime))
        fail("cannot make a runtime folder");
    int status = 0;
    {
        Display display;
        Watcher watcher(display.name);
        for (const std::string& program : programs) // warms the file cache for both
            watcher.measure(program, display.name, &program == &programs[0] ? secondTitle : "", runtime);
        std::vector<Start> measured[2];
        for (int i = 0; i < pairs; ++i)
            for (int p = 0; p < 2; ++p)
                measured[p].push_back(watcher.measure(programs[p], display.name, p == 0 ? secondTitle : "", runtime));

        std::vector<double> frameRatio, idleRatio, panelAfter, frame[2], idle[2], peakRatio;
        for (int i = 0; i < pairs; ++i) {
            const Start& program = measured[0][std::size_t(i)];
            const Start& baseline = measured[1][std::size_t(i)];
            frameRatio.push_back(program.mainFrameMs / baseline.mainFrameMs);
            idleRatio.push_back(program.idleMs / baseline.idleMs);
            panelAfter.push_back(program.secondFrameMs - program.mainFrameMs);
            peakRatio.push_back(double(program.peakKib) / double(baseline.peakKib));
            for (int p = 0; p < 2; ++p) {
                frame[p].push_back(measured[p][std::size_t(i)].mainFrameMs);
                idle[p].push_back(measured[p][std::size_t(i)].idleMs);
            }
        }
        std::printf("start-up as a user sees it (Xvfb, openbox, XDamage), %d starts of each in turn; "
                    "median [middle half]\n",
                    pairs);
        const auto show = [](const char* what, const Spread& s, const char* unit) {
            std::printf("  %-44s %8.2f%-3s [%.2f to %.2f]\n", what, s.median, unit, s.low, s.high);
        };
        show("program: Form1's first frame", Spread::of(frame[0]), " ms");
        show("one-tab window: its first frame", Spread::of(frame[1]), " ms");
        show("program: the panel's first frame", Spread::of([&] {
                 std::vector<double> v;
                 for (const Start& s : measured[0])
                     v.push_back(s.secondFrameMs);
                 return v;
             }()),
             " ms");
        show("program: idle", Spread::of(idle[0]), " ms");
        show("one-tab window: idle", Spread::of(idle[1]), " ms");
        const Spread ratio = Spread::of(frameRatio), after = Spread::of(panelAfter), idled = Spread::of(idleRatio),
                     peak = Spread::of(peakRatio);
        show("Form1's first frame / the one-tab window's", ratio, " x");
        show("the panel's first frame after Form1's", after, " ms");
        show("idle / the one-tab window's", idled, " x");
        show("peak memory by idle / the one-tab window's", peak, " x");
        // The targets: Form1's first frame at most 1.25 x the one-tab window's, the panel's
        // within a 60 Hz frame after it; the margin of each is 10 %.
        const Verdict frameVerdict = judge(ratio.median, 1.25, 0.1);
        const Verdict panelVerdict = judge(after.median, 16.7, 0.1);
        std::printf("target: Form1's first frame at most 1.25 x the one-tab window's (+10 %%): %s\n",
                    verdictText(frameVerdict));
        std::printf("target: the panel's first frame at most 16.7 ms after Form1's (+10 %%): %s\n",
                    verdictText(panelVerdict));
        reportVerdict("start-up: Form1's first frame", frameVerdict);
        reportVerdict("start-up: the panel's first frame after Form1's", panelVerdict);
        status = frameVerdict == Verdict::Missed || panelVerdict == Verdict::Missed ? 1 : 0;
    }
    rmdir(runtime);
    return status;
}
