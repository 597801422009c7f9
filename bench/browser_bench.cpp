// SPDX-License-Identifier: GPL-3.0-or-later
// How long the file list takes to show a big folder, against `ls -1 -f` over the same folder in
// the same run, and how long one keystroke in the file-type box takes there.
//
//   browser_bench [files]     (100000 files unless told; needs a Qt platform, e.g. offscreen)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/median.h"
#include "browser/file_browser.h"

extern char** environ;

namespace {

using bench::median;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A folder of `count` empty files under /tmp, named in four styles (two with upper-case
/// extensions, one with none) and created in a shuffled order.
std::string makeFolder(int count) {
    std::string path = "/tmp/browser-bench-XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        order[std::size_t(i)] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i : order) {
        static const char* const kStyles[] = {"IMG_%06d.JPG", "photo_%06d.jpg", "Doc %06d.txt",
                                              "readme_%06d"};
        char name[64];
        std::snprintf(name, sizeof name, kStyles[i % 4], i);
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            throw std::runtime_error(std::string("cannot create ") + name);
        }
        ::close(fd);
    }
    ::close(folder);
    return path;
}

/// One run of `ls -1 -f folder`, its output thrown away.
double timeLs(const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"ls", "-1", "-f", folder.c_str(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (::posix_spawnp(&child, "ls", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
        throw std::runtime_error("cannot start ls");
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double elapsed = millisecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    return elapsed;
}

/// One refresh of the file list, until the view has laid out and painted its rows.
double timeRefresh(browser::FileBrowser& browser) {
    const Clock::time_point start = Clock::now();
    browser.refreshFileList();
    browser.file1()->doItemsLayout();
    browser.file1()->viewport()->repaint();
    return millisecondsSince(start);
}

/// One refresh after a file has come into the folder or gone from it, so that the names differ
/// from the last read's and are sorted afresh.
double timeRefreshAfterChange(browser::FileBrowser& browser, const std::string& folder, int round) {
    const std::string extra = folder + "/added_by_round.txt";
    if (round % 2 == 0) {
        const int fd = ::open(extra.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + extra);
        }
        ::close(fd);
    } else {
        ::unlink(extra.c_str());
    }
    return timeRefresh(browser);
}

/// Opening the folder from the one above it, as a double-click in Dir1 does: both lists show it
/// and the file list has laid out and painted its rows.
double timeOpen(browser::FileBrowser& browser, const std::string& folder) {
    browser.Dir1_Change(std::filesystem::path(folder).parent_path().string());
    const Clock::time_point start = Clock::now();
    browser.Dir1_Change(folder);
    browser.file1()->doItemsLayout();
    browser.file1()->viewport()->repaint();
    return millisecondsSince(start);
}

/// One key typed into the file-type box, until the file list has been read and painted again.
double timeKey(browser::FileBrowser& browser, Qt::Key key, char text) {
    QLineEdit* edit = browser.combo1()->lineEdit();
    const Clock::time_point start = Clock::now();
    if (text != 0) {
        QTest::keyClick(edit, text);
    } else {
        QTest::keyClick(edit, key);
    }
    browser.file1()->doItemsLayout();
    browser.file1()->viewport()->repaint();
    return millisecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    constexpr int kRounds = 9;

    const std::string folder = makeFolder(count);
    QWidget frame;
    browser::FileBrowser browser(&frame, folder, {"ALL FILE", "jpg"},
                                 [](const QString&, const QString&, engine::MessageStyle) {});
    browser.file1()->setGeometry(232, 16, 241, 208);  // File1's size in the main window
    frame.resize(480, 260);
    frame.show();
    QCoreApplication::processEvents();

    std::vector<double> refresh;
    std::vector<double> unchanged;
    std::vector<double> ls;
    std::vector<double> opened;
    timeLs(folder);  // warm the caches for both
    timeRefresh(browser);
    for (int round = 0; round < kRounds; ++round) {
        ls.push_back(timeLs(folder));
        refresh.push_back(timeRefreshAfterChange(browser, folder, round));
        unchanged.push_back(timeRefresh(browser));
        opened.push_back(timeOpen(browser, folder));
    }
    // An odd number of rounds leaves the extra file in the folder: take it out again.
    timeRefreshAfterChange(browser, folder, 1);

    // Select the text, then type over it: j, p, g, back to nothing, then "ALL FILE" again,
    // whose last key shows every file.
    browser.combo1()->lineEdit()->setFocus();
    browser.combo1()->lineEdit()->selectAll();
    std::vector<double> keys;
    for (char c : std::string("jpg")) {
        keys.push_back(timeKey(browser, Qt::Key_unknown, c));
    }
    for (int i = 0; i < 3; ++i) {
        keys.push_back(timeKey(browser, Qt::Key_Backspace, 0));
    }
    for (char c : std::string("ALL FILE")) {
        keys.push_back(timeKey(browser, Qt::Key_unknown, c));
    }
    const int shownAtEnd = browser.file1()->count();

    const double refreshMedian = median(refresh);
    const double lsMedian = median(ls);
    const double ratio = refreshMedian / lsMedian;
    const double worstKey = *std::max_element(keys.begin(), keys.end());
    std::printf("folder of %d files, %d rounds, medians\n", count, kRounds);
    std::printf("  file list refresh (read, filter, sort, show): %8.2f ms\n", refreshMedian);
    std::printf("  the same, folder unchanged since the last:    %8.2f ms\n", median(unchanged));
    std::printf("  opening it from the folder above (both lists):%8.2f ms\n", median(opened));
    std::printf("  ls -1 -f:                                     %8.2f ms\n", lsMedian);
    std::printf("  ratio: %.2f (target <= 1.2) %s\n", ratio, ratio <= 1.2 ? "met" : "MISSED");
    std::printf("  file-type keystroke: median %.2f ms, worst %.2f ms (target < 100) %s\n",
                median(keys), worstKey, worstKey < 100 ? "met" : "MISSED");
    std::printf("  each keystroke (j p g, 3 x Backspace, A L L space F I L E), ms:");
    for (const double key : keys) {
        std::printf(" %.0f", key);
    }
    std::printf("\n  files shown after typing ALL FILE: %d\n", shownAtEnd);

    std::filesystem::remove_all(folder);
    return ratio <= 1.2 && worstKey < 100 && shownAtEnd == count ? 0 : 1;
}
