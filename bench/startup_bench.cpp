// SPDX-License-Identifier: GPL-3.0-or-later
// startup_bench: how long the program takes from its start to its first window on the screen,
// and how much memory it needs at its peak, against a minimal Qt Widgets program that shows one
// empty window, measured alike in the same run on the same X display.
//
//   startup_bench [RUNS [OTHER_BUILD...]]   (needs DISPLAY; bench/startup_bench.sh runs it under
//   Xvfb)
//
// A program's window counts as shown when the X server maps it (a MapNotify on the root window).
// Its peak memory is its maximum resident set size, taken from wait4 after the program has been
// left running for a moment past that point, so that its first paint is included.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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
    long peakKiB;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "startup_bench: %s\n", what);
    std::exit(1);
}

/// Waits for the next top-level window to be mapped; false on a time-out.
bool waitForMap(xcb_connection_t* connection, Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(connection);
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) {
                return true;
            }
        }
        if (xcb_connection_has_error(connection)) {
            fail("lost the X connection");
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 50);
    }
    return false;
}

struct Program {
    const char* label;
    std::string path;
    const char* argument;  // or nullptr
};

Sample measure(xcb_connection_t* connection, const Program& program,
               const std::filesystem::path& folder) {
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
    const bool shown = waitForMap(connection, start + std::chrono::milliseconds(kTimeoutMs));
    const Clock::time_point mapped = Clock::now();
    if (shown) {
        const auto settleUntil = mapped + kSettleTime;
        while (Clock::now() < settleUntil) {
            poll(nullptr, 0, 10);
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        fail("wait4 failed");
    }
    if (!shown) {
        std::fprintf(stderr, "startup_bench: %s showed no window\n", program.label);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(mapped - start).count(), usage.ru_maxrss};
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
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const std::filesystem::path folder = makeFolder();
    // The first peer is the one the targets name; the second, for reference, shows what a window
    // pays for its first line of text, which the empty window never sets up.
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
        measure(connection, program, folder);
    }
    for (int run = 0; run < runs; ++run) {
        for (std::size_t which = 0; which < kPrograms; ++which) {
            samples[which].push_back(measure(connection, programs[which], folder));
        }
    }
    std::filesystem::remove_all(folder);
    xcb_disconnect(connection);

    std::vector<double> startMs(kPrograms);
    std::vector<long> peakKiB(kPrograms);
    for (std::size_t which = 0; which < kPrograms; ++which) {
        std::vector<double> times;
        std::vector<long> peaks;
        for (const Sample& sample : samples[which]) {
            times.push_back(sample.startMs);
            peaks.push_back(sample.peakKiB);
        }
        startMs[which] = median(times);
        peakKiB[which] = median(peaks);
    }
    std::printf("medians of %d runs each\n", runs);
    std::printf("%-22s %14s %14s\n", "", "start to window", "peak memory");
    for (std::size_t which = 0; which < kPrograms; ++which) {
        std::printf("%-22s %11.1f ms %11ld KiB", programs[which].label, startMs[which],
                    peakKiB[which]);
        if (which > 2) {
            std::printf("   ratio %.2f", startMs[which] / startMs[1]);
        }
        std::printf("\n");
    }
    const double timeRatio = startMs[0] / startMs[1];
    const double memoryRatio = static_cast<double>(peakKiB[0]) / static_cast<double>(peakKiB[1]);
    std::printf("%-22s %14.2f %14.2f   (target <= 1.50 each)\n", "ratio to the empty window",
                timeRatio, memoryRatio);
    std::printf("%-22s %14.2f %14.2f   (for reference)\n", "ratio to one caption",
                startMs[0] / startMs[2],
                static_cast<double>(peakKiB[0]) / static_cast<double>(peakKiB[2]));
    return timeRatio <= 1.5 && memoryRatio <= 1.5 ? 0 : 3;
}
