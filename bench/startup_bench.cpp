// SPDX-License-Identifier: GPL-3.0-or-later
// startup_bench: how long the program takes from its start until its first window is on the
// screen and painted, and how much memory it needs at its peak, against a minimal Qt Widgets
// program that shows one empty window, and the same with one Japanese caption, measured alike in
// the same run on the same X display.
//
//   startup_bench [RUNS [OTHER_BUILD...]]   (needs DISPLAY; bench/startup_bench.sh runs it under
//   Xvfb)
//
// A program's window counts as shown when the X server maps it (a MapNotify on the root window),
// and as painted at the last drawing the server reports on the screen (the Damage extension, on
// the root window, which takes in every window's drawing) in the settling time after the map:
// nothing else draws on the display, so that is the end of the first paint. The peak memory is
// the maximum resident set size, taken from wait4 after that settling time.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/median.h"

namespace {

using bench::median;
using Clock = std::chrono::steady_clock;

constexpr auto kSettleTime = std::chrono::milliseconds(300);
constexpr int kTimeoutMs = 20000;

struct Sample {
    double startMs;
    double paintedMs;
    long peakKiB;
};

/// The display, with the root window's drawing reported as it happens.
struct Display {
    xcb_connection_t* connection;
    uint8_t damageEvent;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "startup_bench: %s\n", what);
    std::exit(1);
}

/// Waits for the next event of the kind `wanted` tells; false on a time-out. Every event that
/// comes on the way goes to `seen` too.
template <typename Wanted, typename Seen>
bool waitFor(const Display& display, Clock::time_point deadline, Wanted wanted, Seen seen) {
    const int fd = xcb_get_file_descriptor(display.connection);
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
            seen(event);
            const bool found = wanted(event);
            std::free(event);
            if (found) {
                return true;
            }
        }
        if (xcb_connection_has_error(display.connection)) {
            fail("lost the X connection");
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, static_cast<int>(std::clamp<long>(left.count(), 0, 50)));
    }
    return false;
}

bool isType(const xcb_generic_event_t* event, uint8_t type) {
    return (event->response_type & 0x7f) == type;
}

/// Reads every event the server has made so far, so that none of them is taken for the next
/// program's.
void drain(const Display& display) {
    free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection),
                                   nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
        std::free(event);
    }
}

struct Program {
    const char* label;
    std::string path;
    const char* argument;  // or nullptr
};

Sample measure(const Display& display, const Program& program,
               const std::filesystem::path& folder) {
    drain(display);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        fail("fork failed");
    }
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        execl(program.path.c_str(), program.path.c_str(), program.argument,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    xcb_window_t window = XCB_NONE;
    const bool shown = waitFor(
        display, start + std::chrono::milliseconds(kTimeoutMs),
        [&](const xcb_generic_event_t* event) {
            if (!isType(event, XCB_MAP_NOTIFY)) {
                return false;
            }
            window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
            return true;
        },
        [](const xcb_generic_event_t*) {});
    const Clock::time_point mapped = Clock::now();
    Clock::time_point painted = mapped;
    bool drawn = false;
    if (shown) {
        const uint8_t damage = display.damageEvent;
        waitFor(
            display, mapped + kSettleTime, [](const xcb_generic_event_t*) { return false; },
            [&](const xcb_generic_event_t* event) {
                if (isType(event, damage)) {
                    painted = Clock::now();
                    drawn = true;
                }
            });
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        fail("wait4 failed");
    }
    if (!shown || !drawn) {
        std::fprintf(stderr, "startup_bench: %s %s\n", program.label,
                     shown ? "drew nothing in its window" : "showed no window");
        std::exit(1);
    }
    // The screen under the window is drawn again as it goes; that is not the next one's paint.
    waitFor(
        display, Clock::now() + std::chrono::milliseconds(kTimeoutMs),
        [&](const xcb_generic_event_t* event) {
            return isType(event, XCB_DESTROY_NOTIFY) &&
                   reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window;
        },
        [](const xcb_generic_event_t*) {});
    return {std::chrono::duration<double, std::milli>(mapped - start).count(),
            std::chrono::duration<double, std::milli>(painted - start).count(), usage.ru_maxrss};
}

/// A folder like the ones the program is used on: a holiday's photos and a few other files.
std::filesystem::path makeFolder() {
    char name[] = "/tmp/startup_bench.XXXXXX";
    if (mkdtemp(name) == nullptr) {
        fail("cannot make a folder");
    }
    const std::filesystem::path folder(name);
    for (int i = 1; i <= 40; ++i) {
        std::ofstream(folder / ("IMG_" + std::to_string(1000 + i) + ".JPG")) << "photo " << i;
    }
    for (const char* other : {"notes.txt", "index.html", "map.gif"}) {
        std::ofstream(folder / other) << other;
    }
    return folder;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        fail("cannot open the X display (run under Xvfb: bench/startup_bench.sh)");
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        fail("the X server has no Damage extension");
    }
    free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, 0), nullptr));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_damage_create(connection, xcb_generate_id(connection), screen->root,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection);
    const Display display{connection,
                          static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY)};

    const std::filesystem::path folder = makeFolder();
    // The target names the window with one caption: any window that shows text pays for setting
    // text up, which the empty window never does; the empty window is shown for reference.
    std::vector<Program> programs = {{"zurario", ZURARIO_PROGRAM, nullptr},
                                     {"minimal Qt window", PEER_PROGRAM, nullptr},
                                     {"  with one caption", PEER_PROGRAM, "--caption"}};
    // Other builds of the program named after the run count (an older one, say) are timed in
    // the same turns, so that a change can be judged against the same peers in the same run.
    for (int other = 2; other < argc; ++other) {
        programs.push_back({argv[other], argv[other], nullptr});
    }
    const std::size_t kPrograms = programs.size();
    std::vector<std::vector<Sample>> samples(kPrograms);
    // One unmeasured start of each first, so that all find the libraries in the page cache.
    for (const Program& program : programs) {
        measure(display, program, folder);
    }
    for (int run = 0; run < runs; ++run) {
        for (std::size_t which = 0; which < kPrograms; ++which) {
            samples[which].push_back(measure(display, programs[which], folder));
        }
    }
    std::filesystem::remove_all(folder);
    xcb_disconnect(connection);

    std::vector<double> startMs(kPrograms);
    std::vector<double> paintedMs(kPrograms);
    std::vector<long> peakKiB(kPrograms);
    for (std::size_t which = 0; which < kPrograms; ++which) {
        std::vector<double> times;
        std::vector<double> paints;
        std::vector<long> peaks;
        for (const Sample& sample : samples[which]) {
            times.push_back(sample.startMs);
            paints.push_back(sample.paintedMs);
            peaks.push_back(sample.peakKiB);
        }
        startMs[which] = median(times);
        paintedMs[which] = median(paints);
        peakKiB[which] = median(peaks);
    }
    std::printf("medians of %d runs each\n", runs);
    std::printf("%-22s %14s %17s %14s\n", "", "start to window", "to painted", "peak memory");
    for (std::size_t which = 0; which < kPrograms; ++which) {
        std::printf("%-22s %11.1f ms %14.1f ms %11ld KiB", programs[which].label, startMs[which],
                    paintedMs[which], peakKiB[which]);
        if (which > 2) {
            std::printf("   ratio %.2f", paintedMs[which] / paintedMs[2]);
        }
        std::printf("\n");
    }
    const double paintRatio = paintedMs[0] / paintedMs[2];
    const double memoryRatio = static_cast<double>(peakKiB[0]) / static_cast<double>(peakKiB[1]);
    std::printf("%-22s %14.2f %17.2f   (target <= 1.20, painted)\n", "ratio to one caption",
                startMs[0] / startMs[2], paintRatio);
    std::printf("%-22s %14.2f %17.2f %14.2f   (memory target <= 1.50)\n",
                "ratio to the empty window", startMs[0] / startMs[1], paintedMs[0] / paintedMs[1],
                memoryRatio);
    return paintRatio <= 1.2 && memoryRatio <= 1.5 ? 0 : 3;
}
