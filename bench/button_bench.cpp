// SPDX-License-Identifier: GPL-3.0-or-later
// What a user waits for after pressing 実行, against the programs they would otherwise run on
// the same files, measured side by side in one run on one file system:
//
//   button_bench [folder] [runs] [kept|moved|renumber|many|large ...]
//
// (under /tmp, 5 runs of each side and every case unless told; needs a Qt platform, such as
// offscreen). The pass side is the real main window: its file list on the folder with every
// entry selected, a click on Command1, timed until the message box that ends the pass is shown,
// the refresh of the file list included. Each side runs on freshly made files after a flush of
// the file system, the sides taking turns, forwards and backwards, after one round that is not
// counted; the figures are medians, and every run's work is checked before its time counts.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/button_pass.h"
#include "bench/pass_bench_support.h"
#include "engine/messages.h"
#include "platform/descriptor_limit.h"
#include "windows/desktop/japanese_font.h"

namespace {

using bench::expectCount;
using bench::ScratchFolder;
using bench::Settings;

constexpr int kManyFiles = 10000;
constexpr int kMoreFiles = 30000;
constexpr long long kSmallFile = 4096;
constexpr long long kLargeFile = 1LL << 30;
// Every old name has five digits, so that the file list's order is the numbers' order and a
// pattern can say what the pass does: f10001.dat becomes n10001.dat. 30,000 files start lower,
// as the running number stops at 32767: f02001.dat becomes n2001.dat.
constexpr int kFirstNumber = 10001;

int firstNumber(int count) {
    return count > kManyFiles ? 2001 : kFirstNumber;
}

// A new name, as the pass gives it.
std::string numberedName(const char* prefix, int number) {
    return prefix + std::to_string(number) + ".dat";
}

// An old name.
std::string oldName(const char* prefix, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", number);
    return prefix + std::string(digits) + ".dat";
}

/// `count` files of `size` bytes in `folder`, named `prefix` and the numbers from `first`, and
/// flushed to the disk.
void makeFiles(const std::string& folder, int count, long long size, const char* prefix,
               int first) {
    bench::writeFiles(folder, count, size);
    // Highest first: with more than 10,000 files the new names are also names of the old ones,
    // each of which has by then been renamed itself.
    for (int index = count; index >= 1; --index) {
        const std::string from = folder + "/" + bench::sourceName(index);
        const std::string to = folder + "/" + oldName(prefix, first + index - 1);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
            throw std::runtime_error("cannot name " + to);
        }
    }
    bench::flushFileSystem(folder);
}

// Every copy holds its old file's bytes: f-numbered files of `from`, under `copyName` in `to`.
void expectCopies(const std::string& from, const std::string& to, int count,
                  std::string (*copyName)(const char*, int), const char* copyPrefix) {
    const int first = firstNumber(count);
    for (int number = first; number < first + count; ++number) {
        bench::expectSameBytes(from + "/" + oldName("f", number),
                               to + "/" + copyName(copyPrefix, number));
    }
}

/// The window's pass over `count` entries of `folder`; throws unless it finished.
double throughTheButton(const std::string& folder, int count, const QString& startText, bool keep) {
    bench::ButtonPass pass;
    pass.folder = folder;
    pass.startText = startText;
    pass.keepOldFiles = keep;
    pass.expectedEntries = count;
    const bench::ButtonPassResult result = bench::pressExecute(pass);
    if (result.boxText != QString::fromUtf8(engine::messages::kFinished)) {
        throw std::runtime_error("the pass did not finish in " + folder + ": " +
                                 result.boxText.toStdString());
    }
    return result.seconds;
}

// One side of a comparison: sets up in a fresh folder (untimed), runs, checks its work.
struct Side {
    std::string name;
    std::function<double(const ScratchFolder&)> run;
    bool compared = true;  // false: a part of the side before, shown without a ratio
};

std::vector<double> medians(const Settings& settings, const std::vector<Side>& sides) {
    return bench::medians(
        settings, sides.size(),
        [&](std::size_t side, const ScratchFolder& folder) { return sides[side].run(folder); });
}

// The first side against each of the others; `targets[i]` is the target against side i + 1,
// or 0 for a figure given for reference.
void printRatios(const char* work, const std::vector<Side>& sides, const std::vector<double>& m,
                 const std::vector<double>& targets) {
    std::printf("  %s: the button %.4f s\n", work, m[0]);
    for (std::size_t i = 1; i < sides.size(); ++i) {
        std::printf("    %-44s %9.4f s", sides[i].name.c_str(), m[i]);
        if (!sides[i].compared) {
            std::printf("\n");
            continue;
        }
        const double ratio = m[0] / m[i];
        std::printf("  ratio %6.3f", ratio);
        const double target = i - 1 < targets.size() ? targets[i - 1] : 0;
        if (target > 0) {
            std::printf("  (target <= %.2f: %s)", target, ratio <= target ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

std::vector<Side> keptSides(int count) {
    const Side button{"the button", [count](const ScratchFolder& folder) {
                          const std::string source = folder.makeSubfolder("src");
                          makeFiles(source, count, kSmallFile, "f", firstNumber(count));
                          const double seconds = throughTheButton(
                              source, count, QString::number(firstNumber(count)), true);
                          expectCount(source, "n", count);
                          expectCopies(source, source, count, numberedName, "n");
                          return seconds;
                      }};
    auto cp = [count](const char* shell) -> Side {
        return {shell, [count, shell](const ScratchFolder& folder) {
                    const std::string source = folder.makeSubfolder("src");
                    makeFiles(source, count, kSmallFile, "f", firstNumber(count));
                    const std::string target = folder.makeSubfolder("dst");
                    const double seconds = bench::timeShell(folder.path(), shell);
                    expectCount(target, "f", count);
                    expectCopies(source, target, count, oldName, "f");
                    return seconds;
                }};
    };
    return {button, cp("cp -p --reflink=auto src/* dst/ && sync -f dst"),
            cp("cp -p --reflink=auto src/* dst/")};
}

Side renameSide(const std::string& name, int count, const char* shell) {
    return {name, [count, shell](const ScratchFolder& folder) {
                const std::string source = folder.makeSubfolder("src");
                makeFiles(source, count, kSmallFile, "f", firstNumber(count));
                const double seconds = bench::timeShell(source, shell);
                expectCount(source, "n", count);
                expectCount(source, "f", 0);
                return seconds;
            }};
}

// The floor: one renameat2(RENAME_NOREPLACE) per file on a folder opened once, `from` and the
// numbers `first` to `first + count - 1` renamed to `to` and each number `shift` up, highest
// first.
double renameLoop(const std::string& folder, int count, const char* from, int first, const char* to,
                  int shift) {
    std::vector<std::pair<std::string, std::string>> renames;
    for (int number = first + count - 1; number >= first; --number) {
        renames.emplace_back(oldName(from, number), numberedName(to, number + shift));
    }
    return bench::timeCall([&] {
        const int dirFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (const auto& [old, renamed] : renames) {
            if (::renameat2(dirFd, old.c_str(), dirFd, renamed.c_str(), RENAME_NOREPLACE) != 0) {
                throw std::runtime_error("renameat2 failed: " + old);
            }
        }
        ::close(dirFd);
    });
}

std::vector<Side> movedSides(int count, bool withEveryPeer) {
    std::vector<Side> sides;
    sides.push_back({"the button", [count](const ScratchFolder& folder) {
                         const std::string source = folder.makeSubfolder("src");
                         makeFiles(source, count, kSmallFile, "f", firstNumber(count));
                         const double seconds = throughTheButton(
                             source, count, QString::number(firstNumber(count)), false);
                         expectCount(source, "n", count);
                         expectCount(source, "f", 0);
                         return seconds;
                     }});
    sides.push_back(renameSide("mmv -r -p 'f*.dat' 'n#1.dat' && sync -f .", count,
                               "mmv -r -p 'f*.dat' 'n#1.dat' && sync -f ."));
    sides.push_back(
        renameSide("mmv -r -p 'f*.dat' 'n#1.dat'", count, "mmv -r -p 'f*.dat' 'n#1.dat'"));
    if (!withEveryPeer) {
        return sides;
    }
    sides.push_back({"renameat2 loop (the floor)", [count](const ScratchFolder& folder) {
                         const std::string source = folder.makeSubfolder("src");
                         makeFiles(source, count, kSmallFile, "f", firstNumber(count));
                         const double seconds =
                             renameLoop(source, count, "f", firstNumber(count), "n", 0);
                         expectCount(source, "n", count);
                         return seconds;
                     }});
    sides.push_back(renameSide("rename 's/^f/n/' f*.dat (Perl)", count, "rename 's/^f/n/' f*.dat"));
    // What Perl's start costs rename before it renames anything: no names to work on.
    sides.push_back({"of which rename's start, no files",
                     [](const ScratchFolder& folder) {
                         return bench::timeShell(folder.path(), "rename 's/^f/n/' </dev/null");
                     },
                     false});
    return sides;
}

void kept(const Settings& settings, int count) {
    const std::vector<Side> sides = keptSides(count);
    printRatios((std::to_string(count) + " x 4 KiB, keep ticked").c_str(), sides,
                medians(settings, sides), {1.0, 0});
}

// The target against the bare loop, on a disk only: on a tmpfs a rename is a couple of
// microseconds, and any check a file needs besides it is a large share of that.
double floorTarget(const Settings& settings) {
    return bench::fileSystemType(settings.base) == "tmpfs" ? 0 : 1.10;
}

void moved(const Settings& settings, int count, bool withEveryPeer) {
    const std::vector<Side> sides = movedSides(count, withEveryPeer);
    printRatios((std::to_string(count) + " x 4 KiB, keep not ticked").c_str(), sides,
                medians(settings, sides), {1.0, 1.0, floorTarget(settings), 0, 0});
}

// 10,000 names each taking the number of the one after it, n10000.dat to n10001.dat and so
// on: the pass has to free every name before it gives it again. mmv's patterns cannot add one
// to a number, so it renames the same files to names not taken; the floor renames highest first.
void renumber(const Settings& settings) {
    constexpr int count = kManyFiles;
    const Side button{"the button", [](const ScratchFolder& folder) {
                          const std::string source = folder.makeSubfolder("src");
                          makeFiles(source, count, kSmallFile, "n", kFirstNumber - 1);
                          const double seconds =
                              throughTheButton(source, count, QString::number(kFirstNumber), false);
                          expectCount(source, "n", count);
                          if (bench::countNames(source, numberedName("n", kFirstNumber - 1)) != 0) {
                              throw std::runtime_error("the first name was not freed");
                          }
                          return seconds;
                      }};
    auto mmv = [](const char* shell) -> Side {
        return {std::string(shell) + " (free names)", [shell](const ScratchFolder& folder) {
                    const std::string source = folder.makeSubfolder("src");
                    makeFiles(source, count, kSmallFile, "n", kFirstNumber - 1);
                    const double seconds = bench::timeShell(source, shell);
                    expectCount(source, "m", count);
                    return seconds;
                }};
    };
    const Side loop{"renameat2 loop, highest first (the floor)", [](const ScratchFolder& folder) {
                        const std::string source = folder.makeSubfolder("src");
                        makeFiles(source, count, kSmallFile, "n", kFirstNumber - 1);
                        const double seconds =
                            renameLoop(source, count, "n", kFirstNumber - 1, "n", 1);
                        expectCount(source, "n", count);
                        return seconds;
                    }};
    const std::vector<Side> sides{button, mmv("mmv -r -p 'n*.dat' 'm#1.dat' && sync -f ."),
                                  mmv("mmv -r -p 'n*.dat' 'm#1.dat'"), loop};
    printRatios("10000 renumbered in place, one up, keep not ticked", sides,
                medians(settings, sides), {1.0, 1.0, floorTarget(settings)});
}

void large(const Settings& settings) {
    const ScratchFolder folder(settings.base);
    const std::string source = folder.makeSubfolder("src");
    makeFiles(source, 1, kLargeFile, "f", kFirstNumber);
    const std::string original = source + "/" + oldName("f", kFirstNumber);
    const std::string copy = source + "/" + numberedName("n", kFirstNumber);
    auto removeCopy = [&] {
        bench::expectSameBytes(original, copy);
        if (::unlink(copy.c_str()) != 0) {
            throw std::runtime_error("the copy was not made: " + copy);
        }
        bench::flushFileSystem(source);
    };
    // One file serves every run, as writing 1 GiB afresh each time would time the disk's
    // write-back more than the copy.
    const Side button{"the button", [&](const ScratchFolder&) {
                          const double seconds =
                              throughTheButton(source, 1, QString::number(kFirstNumber), true);
                          removeCopy();
                          return seconds;
                      }};
    auto cp = [&](const char* shell) -> Side {
        return {shell, [&, shell](const ScratchFolder&) {
                    const double seconds = bench::timeShell(source, shell);
                    removeCopy();
                    return seconds;
                }};
    };
    const std::vector<Side> sides{button,
                                  cp("cp --reflink=auto f10001.dat n10001.dat && sync -f ."),
                                  cp("cp --reflink=auto f10001.dat n10001.dat")};
    printRatios("1 GiB, keep ticked", sides, medians(settings, sides), {1.0, 0});
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // As the program does at its start.
    platform::raiseDescriptorLimit();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    windows::installJapaneseFontSubstitutes();
    try {
        const Settings settings = bench::readSettings(argc, argv);
        std::printf("Through the button on %s (file system %s), median of %d runs per side\n",
                    settings.base.c_str(), bench::fileSystemType(settings.base).c_str(),
                    settings.runs);
        if (settings.wanted("kept")) {
            kept(settings, kManyFiles);
        }
        if (settings.wanted("moved")) {
            moved(settings, kManyFiles, true);
        }
        if (settings.wanted("renumber")) {
            renumber(settings);
        }
        if (settings.wanted("many")) {
            kept(settings, kMoreFiles);
            moved(settings, kMoreFiles, false);
        }
        if (settings.wanted("large")) {
            large(settings);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "button_bench: %s\n", error.what());
        return 1;
    }
}
