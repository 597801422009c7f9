// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the renaming pass numbers files, against the programs a user would otherwise run on
// the same files, measured side by side in one run on one file system:
//
//   pass_bench [folder] [runs] [small|renumber|large|literal|record|memory ...]
//
// (under /tmp, 5 runs of each side and every case unless told).
//
// After one uncounted round, every side runs `runs` times on freshly made files, taking turns
// with its peer, each after a flush of the file system; the figures are medians. The page cache
// is left as it is: both sides find their sources freshly written.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pass_bench_pass.h"
#include "bench/pass_bench_support.h"
#include "platform/descriptor_limit.h"

namespace {

using bench::expectCount;
using bench::ScratchFolder;
using bench::Settings;

constexpr int kManyFiles = 10000;
constexpr long long kSmallFile = 4096;
constexpr long long kLargeFile = 1LL << 30;
constexpr int kLinkedFiles = 1000;
constexpr long kMemoryBudgetKiB = 20 * 1024;

// One side of a comparison: sets up in a fresh folder (untimed), runs, checks its work.
using Side = std::function<double(const ScratchFolder&)>;

void printRow(const std::string& what, double ours, const std::string& peer, double theirs,
              const char* target, double limit) {
    const double ratio = ours / theirs;
    std::printf("  %-34s %9.4f s  %-34s %9.4f s  ratio %6.3f", what.c_str(), ours, peer.c_str(),
                theirs, ratio);
    if (target != nullptr) {
        std::printf("  (target %s %.2f: %s)", target, limit, ratio <= limit ? "met" : "MISSED");
    }
    std::printf("\n");
    std::fflush(stdout);
}

std::vector<double> medians(const Settings& settings, const std::vector<Side>& sides) {
    return bench::medians(
        settings, sides.size(),
        [&](std::size_t side, const ScratchFolder& folder) { return sides[side](folder); });
}

// Every copy whole: file `index` of `from` under `nameOfCopy(index)` in `to`, for 1 to `count`.
void expectCopies(const std::string& from, const std::string& to, int count,
                  std::string (*nameOfCopy)(int)) {
    for (int index = 1; index <= count; ++index) {
        bench::expectSameBytes(from + "/" + bench::sourceName(index), to + "/" + nameOfCopy(index));
    }
}

std::string freshSources(const ScratchFolder& folder, int count, long long size) {
    const std::string source = folder.makeSubfolder("src");
    bench::writeFiles(source, count, size);
    bench::flushFileSystem(source);
    return source;
}

void manySmallFilesKept(const Settings& settings) {
    const Side pass = [](const ScratchFolder& folder) {
        const std::string source = freshSources(folder, kManyFiles, kSmallFile);
        const double seconds = bench::TimedPass(source, kManyFiles, true).run();
        expectCount(source, "n", kManyFiles);
        expectCopies(source, source, kManyFiles, bench::targetName);
        return seconds;
    };
    auto cp = [](const char* command) -> Side {
        return [command](const ScratchFolder& folder) {
            freshSources(folder, kManyFiles, kSmallFile);
            const std::string target = folder.makeSubfolder("dst");
            const double seconds = bench::timeShell(folder.path(), command);
            expectCount(target, "f", kManyFiles);
            expectCopies(folder.path() + "/src", target, kManyFiles, bench::sourceName);
            return seconds;
        };
    };
    const std::vector<double> m =
        medians(settings, {pass, cp("cp -p --reflink=auto src/* dst/ && sync -f dst"),
                           cp("cp -p --reflink=auto src/* dst/")});
    printRow("pass, keep ticked", m[0], "cp -p --reflink=auto && sync -f", m[1], "<=", 1.0);
    printRow("pass, keep ticked", m[0], "cp -p --reflink=auto (no flush)", m[2], nullptr, 0);
}

void manySmallFilesMoved(const Settings& settings) {
    const Side pass = [](const ScratchFolder& folder) {
        const std::string source = freshSources(folder, kManyFiles, kSmallFile);
        const double seconds = bench::TimedPass(source, kManyFiles, false).run();
        expectCount(source, "n", kManyFiles);
        expectCount(source, "f", 0);
        return seconds;
    };
    auto renamer = [](const char* command) -> Side {
        return [command](const ScratchFolder& folder) {
            const std::string source = freshSources(folder, kManyFiles, kSmallFile);
            const double seconds = bench::timeShell(source, command);
            expectCount(source, "n", kManyFiles);
            return seconds;
        };
    };
    // The floor: nothing but the system calls that the renames themselves are.
    const Side renameLoop = [](const ScratchFolder& folder) {
        const std::string source = freshSources(folder, kManyFiles, kSmallFile);
        std::vector<std::string> from;
        std::vector<std::string> to;
        for (int index = 1; index <= kManyFiles; ++index) {
            from.push_back(bench::sourceName(index));
            to.push_back(bench::targetName(index));
        }
        const double seconds = bench::timeCall([&] {
            const int dirFd = ::open(source.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            for (std::size_t i = 0; i < from.size(); ++i) {
                if (::renameat2(dirFd, from[i].c_str(), dirFd, to[i].c_str(), RENAME_NOREPLACE) !=
                    0) {
                    throw std::runtime_error("renameat2 failed");
                }
            }
            ::close(dirFd);
        });
        expectCount(source, "n", kManyFiles);
        return seconds;
    };
    const std::vector<double> m =
        medians(settings, {pass, renamer("mmv 'f*.dat' 'n#1.dat' && sync -f ."),
                           renamer("mmv 'f*.dat' 'n#1.dat'"), renamer("rename 's/^f0*/n/' f*.dat"),
                           renameLoop});
    printRow("pass, keep not ticked", m[0], "mmv && sync -f", m[1], "<=", 1.0);
    printRow("pass, keep not ticked", m[0], "mmv (no flush)", m[2], nullptr, 0);
    printRow("pass, keep not ticked", m[0], "rename 's/^f0*/n/' (no flush)", m[3], nullptr, 0);
    printRow("pass, keep not ticked", m[0], "renameat2 loop (the floor)", m[4], nullptr, 0);
}

// "n0000.dat" … "n9999.dat": four digits each, so that the file list's order is the numbers'.
std::string renumberedName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "n%04d.dat", number);
    return name;
}

std::string numberedSources(const ScratchFolder& folder) {
    const std::string source = folder.makeSubfolder("src");
    bench::writeFiles(source, kManyFiles, kSmallFile);
    for (int number = 0; number < kManyFiles; ++number) {
        const std::string from = source + "/" + bench::sourceName(number + 1);
        const std::string to = source + "/" + renumberedName(number);
        if (::rename(from.c_str(), to.c_str()) != 0) {
            throw std::runtime_error("cannot name " + to);
        }
    }
    bench::flushFileSystem(source);
    return source;
}

// Every one of 10,000 numbered files a number up (n0000.dat to n0001.dat … n9999.dat to
// n10000.dat), keep not ticked: each new name is the old name of the next file, so the renames
// must run from the top down.
void renumberInPlace(const Settings& settings) {
    auto expectRenumbered = [](const std::string& source) {
        expectCount(source, "n", kManyFiles);
        for (const char* name : {"n10000.dat", "n0001.dat"}) {
            if (::access((source + "/" + name).c_str(), F_OK) != 0) {
                throw std::runtime_error(source + ": no " + name + " after the renumbering");
            }
        }
        if (::access((source + "/n0000.dat").c_str(), F_OK) == 0) {
            throw std::runtime_error(source + ": n0000.dat is still there");
        }
    };
    std::vector<std::string> names;
    for (int number = 0; number < kManyFiles; ++number) {
        names.push_back(renumberedName(number));
    }
    const Side pass = [&](const ScratchFolder& folder) {
        const std::string source = numberedSources(folder);
        const double seconds = bench::TimedPass(source, names, "0001", false).run();
        expectRenumbered(source);
        return seconds;
    };
    // rename takes the names in the order it is given them and will not rename onto a name that
    // exists, so it is given them from the top down (`ls -r`, whose sorting is timed with it).
    // mmv cannot count, so the durable peer is rename followed by the same flush.
    auto rename = [&](const char* flush) -> Side {
        return [&, flush](const ScratchFolder& folder) {
            const std::string source = numberedSources(folder);
            const double seconds = bench::timeShell(
                source,
                std::string("ls -r | rename 's/^n(\\d+)/sprintf(\"n%04d\", $1 + 1)/e'") + flush);
            expectRenumbered(source);
            return seconds;
        };
    };
    // The floor: the renames alone, in an order worked out before the clock starts.
    const Side renameLoop = [&](const ScratchFolder& folder) {
        const std::string source = numberedSources(folder);
        std::vector<std::string> to;
        for (int number = 1; number <= kManyFiles; ++number) {
            to.push_back(renumberedName(number));
        }
        const double seconds = bench::timeCall([&] {
            const int dirFd = ::open(source.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            for (std::size_t i = names.size(); i-- > 0;) {
                if (::renameat2(dirFd, names[i].c_str(), dirFd, to[i].c_str(), RENAME_NOREPLACE) !=
                    0) {
                    throw std::runtime_error("renameat2 failed");
                }
            }
            ::close(dirFd);
        });
        expectRenumbered(source);
        return seconds;
    };
    const std::vector<double> m =
        medians(settings, {pass, rename(" && sync -f ."), rename(""), renameLoop});
    printRow("renumber, each name one up", m[0], "ls -r | rename && sync -f", m[1], "<=", 1.0);
    printRow("renumber, each name one up", m[0], "ls -r | rename (no flush)", m[2], nullptr, 0);
    printRow("renumber, each name one up", m[0], "renameat2 loop (the floor)", m[3], nullptr, 0);
}

void oneLargeFile(const Settings& settings) {
    const ScratchFolder folder(settings.base);
    const std::string source = freshSources(folder, 1, kLargeFile);
    const std::string copy = source + "/" + bench::targetName(1);
    const std::string original = source + "/" + bench::sourceName(1);
    auto removeCopy = [&] {
        bench::expectSameBytes(original, copy);
        if (::unlink(copy.c_str()) != 0) {
            throw std::runtime_error("the copy was not made: " + copy + ": " +
                                     std::strerror(errno));
        }
        bench::flushFileSystem(source);
    };
    // One file serves every run: it is the same file each side is given, and writing 1 GiB
    // afresh for each run would time the disk's write-back more than the copy.
    const Side passKept = [&](const ScratchFolder&) {
        const double seconds = bench::TimedPass(source, 1, true).run();
        removeCopy();
        return seconds;
    };
    auto cp = [&](const char* command) -> Side {
        return [&, command](const ScratchFolder&) {
            const double seconds = bench::timeShell(source, command);
            removeCopy();
            return seconds;
        };
    };
    // Keep not ticked is one rename, which costs the same whatever the size; against `mv` it
    // would compare only the start of a process.
    const std::vector<double> m =
        medians(settings, {passKept, cp("cp --reflink=auto f00001.dat n1.dat && sync -f ."),
                           cp("cp --reflink=auto f00001.dat n1.dat")});
    printRow("pass, 1 GiB, keep ticked", m[0], "cp --reflink=auto && sync -f", m[1], "<=", 1.0);
    printRow("pass, 1 GiB, keep ticked", m[0], "cp --reflink=auto (no flush)", m[2], nullptr, 0);
}

// Old files with a second hard link elsewhere take the literal copy, flush, delete.
std::string linkedSources(const ScratchFolder& folder) {
    const std::string source = folder.makeSubfolder("src");
    const std::string links = folder.makeSubfolder("links");
    bench::writeFiles(source, kLinkedFiles, kSmallFile);
    for (int index = 1; index <= kLinkedFiles; ++index) {
        const std::string name = bench::sourceName(index);
        if (::link((source + "/" + name).c_str(), (links + "/" + name).c_str()) != 0) {
            throw std::runtime_error("link failed: " + name);
        }
    }
    bench::flushFileSystem(source);
    return source;
}

void literalOrder(const Settings& settings) {
    const Side pass = [](const ScratchFolder& folder) {
        const std::string source = linkedSources(folder);
        const double seconds = bench::TimedPass(source, kLinkedFiles, false).run();
        expectCount(source, "n", kLinkedFiles);
        expectCount(source, "f", 0);
        expectCopies(folder.path() + "/links", source, kLinkedFiles, bench::targetName);
        return seconds;
    };
    const Side cpSyncRm = [](const ScratchFolder& folder) {
        const std::string source = linkedSources(folder);
        const std::string target = folder.makeSubfolder("dst");
        const double seconds =
            bench::timeShell(folder.path(), "cp -p --reflink=auto src/* dst/ && sync && rm src/*");
        expectCount(target, "f", kLinkedFiles);
        expectCount(source, "f", 0);
        expectCopies(folder.path() + "/links", target, kLinkedFiles, bench::sourceName);
        return seconds;
    };
    const std::vector<double> m = medians(settings, {pass, cpSyncRm});
    printRow("pass, 1,000 hard-linked, not kept", m[0], "cp -p src/* dst/ && sync && rm", m[1],
             nullptr, 0);
}

// The pass over `kManyFiles` files in a fresh process of this program, which reports its peak
// memory before and after; prints both and the growth.
void passMemory(const Settings& settings, bool keep) {
    const ScratchFolder folder(settings.base);
    const std::string source = freshSources(folder, kManyFiles, kSmallFile);
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        throw std::runtime_error("cannot find this program");
    }
    self[length] = '\0';
    const std::string command =
        std::string("'") + self + "' --memory '" + source + "' " + (keep ? "keep" : "move");
    FILE* child = ::popen(command.c_str(), "r");
    long idle = 0;
    long peak = 0;
    const bool read = child != nullptr && std::fscanf(child, "%ld %ld", &idle, &peak) == 2;
    if (child == nullptr || ::pclose(child) != 0 || !read) {
        throw std::runtime_error("the memory run failed: " + command);
    }
    const long growth = peak - idle;
    std::printf(
        "  %-34s idle %6.1f MiB, peak %6.1f MiB, growth %5.2f MiB  (target < %ld MiB: %s)\n",
        keep ? "memory, 10,000 files, keep ticked" : "memory, 10,000 files, not kept",
        idle / 1024.0, peak / 1024.0, growth / 1024.0, kMemoryBudgetKiB / 1024,
        growth < kMemoryBudgetKiB ? "met" : "MISSED");
    std::fflush(stdout);
}

// What the pass's record costs: the same pass with and without it, keep ticked and not.
void passRecord(const Settings& settings) {
    for (const bool keep : {false, true}) {
        auto side = [keep](bool record) -> Side {
            return [keep, record](const ScratchFolder& folder) {
                const std::string source = freshSources(folder, kManyFiles, kSmallFile);
                bench::TimedPass request(source, kManyFiles, keep);
                if (record) {
                    request.keepRecordIn(folder.makeSubfolder("state"));
                }
                const double seconds = request.run();
                expectCount(source, "n", kManyFiles);
                return seconds;
            };
        };
        const std::vector<double> m = medians(settings, {side(true), side(false)});
        printRow(keep ? "with its record, keep ticked" : "with its record, keep not ticked", m[0],
                 "the same pass without one", m[1], "<=", 1.05);
    }
}

// The child of passMemory: idle size first, before anything of the pass exists.
int memoryRun(const std::string& folder, bool keep) {
    const long idle = bench::peakMemoryKiB();
    bench::TimedPass(folder, kManyFiles, keep).run();
    std::printf("%ld %ld\n", idle, bench::peakMemoryKiB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does at its start.
    platform::raiseDescriptorLimit();
    try {
        if (argc == 4 && std::string(argv[1]) == "--memory") {
            return memoryRun(argv[2], std::string(argv[3]) == "keep");
        }
        const Settings settings = bench::readSettings(argc, argv);
        std::printf("Renaming pass on %s (file system %s), median of %d runs per side\n",
                    settings.base.c_str(), bench::fileSystemType(settings.base).c_str(),
                    settings.runs);
        if (settings.wanted("small")) {
            std::printf("10,000 files of 4 KiB:\n");
            manySmallFilesKept(settings);
            manySmallFilesMoved(settings);
        }
        if (settings.wanted("renumber")) {
            std::printf("10,000 numbered files of 4 KiB numbered again, each one up:\n");
            renumberInPlace(settings);
        }
        if (settings.wanted("large")) {
            std::printf("One file of 1 GiB:\n");
            oneLargeFile(settings);
        }
        if (settings.wanted("literal")) {
            std::printf("The literal copy, flush, delete:\n");
            literalOrder(settings);
        }
        if (settings.wanted("record")) {
            std::printf("The pass's record, 10,000 files of 4 KiB:\n");
            passRecord(settings);
        }
        if (settings.wanted("memory")) {
            std::printf("Peak memory in a fresh process:\n");
            passMemory(settings, true);
            passMemory(settings, false);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pass_bench: %s\n", error.what());
        return 1;
    }
}
