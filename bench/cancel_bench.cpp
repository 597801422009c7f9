// SPDX-License-Identifier: GPL-3.0-or-later
// How long Cancel takes to stop a large copy on a slow network share: a pass copying a file of
// 64 MiB from a FUSE file system whose reads come at 2 MiB/s is cancelled a second into the copy,
// and the time from the wish to stop to the pass's end (its folder as before) is measured, five
// times. The peer is the target a user feels as at once: 0.3 s.
//
//   cancel_bench [RATE_MIB_PER_S]
//
// Needs root (a private mount namespace for the mount) and FUSE.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/median.h"
#include "engine/pass.h"
#include "engine/pass_progress.h"
#include "platform/posix_file_operations.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pausing_file_system.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long long kFileSize = 64LL << 20;
constexpr double kTarget = 0.3;

struct Silent : engine::MessageSink {
    void showMessage(const std::string&, const std::string&, engine::MessageStyle) override {}
};

// One cancelled copy: seconds from cancel() to the pass's end, or a negative figure when the
// copy was not under way or left something behind.
double cancelOnce(testing_support::PausingFileSystem& fs) {
    testing_support::JpgRequest inputs;
    inputs.folder = fs.mountPoint();
    inputs.selectedNames = {"f1.dat"};
    inputs.parts.textBefore = std::string(1, 'n');  // a literal here sets off GCC 12's -Wrestrict
    platform::PosixFileOperations files;
    engine::PassProgress progress;
    Silent messages;
    std::thread pass(
        [&] { engine::runPass(inputs, files, messages, testing_support::noRefresh, &progress); });
    // A second into the copy, as a user who saw the progress window come up would press it.
    const Clock::time_point started = Clock::now();
    while (progress.bytesCopied() == 0 && Clock::now() - started < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const bool underWay = progress.bytesCopied() > 0 && progress.bytesCopied() < kFileSize;
    const Clock::time_point asked = Clock::now();
    progress.cancel();
    pass.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    struct stat copy;
    std::string copyPath = fs.backing();
    copyPath += "/n1.dat";
    const bool noCopy = ::stat(copyPath.c_str(), &copy) != 0;
    return underWay && noCopy ? seconds : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const double rateMiB = argc > 1 ? std::atof(argv[1]) : 2.0;
    if (!testing_support::PausingFileSystem::enterPrivateMountNamespace()) {
        std::fprintf(stderr, "cancel_bench: needs root for a mount namespace of its own\n");
        return 77;
    }
    testing_support::PausingFileSystem fs;
    {
        std::string path = fs.backing();
        path += "/f1.dat";
        std::ofstream file(path, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (long long written = 0; written < kFileSize; written += block.size()) {
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    fs.limitReadRate(static_cast<long long>(rateMiB * (1 << 20)));
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const double seconds = cancelOnce(fs);
        if (seconds < 0) {
            std::fprintf(stderr, "cancel_bench: run %d: the copy was not stopped cleanly\n", run);
            return 1;
        }
        runs.push_back(seconds);
    }
    const double median = bench::median(runs);
    std::printf(
        "cancel during a copy at %.1f MiB/s: median %.3f s, worst %.3f s "
        "(target %.1f s, ratio %.2f)\n",
        rateMiB, median, *std::max_element(runs.begin(), runs.end()), kTarget, median / kTarget);
    return 0;
}
