// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/pass_bench_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "bench/median.h"

// Gives the benchmark its settings, scratch folders, test files, clocks and checks. medians()
// drives a comparison: for each turn it makes a ScratchFolder and calls the side, which typically
// writes its files, flushes, times its work through timeShell() or timeCall() and checks the
// result before the folder is removed. Failures surface as std::runtime_error, so a side that did
// its work wrongly stops the benchmark and adds no figure.
extern char** environ;

namespace bench {

bool Settings::wanted(const char* name) const {
    // An empty list means that no case was named, and then every case is wanted.
    return cases.empty() || std::find(cases.begin(), cases.end(), name) != cases.end();
}

Settings readSettings(int argc, char** argv) {
    Settings settings;
    if (argc > 1) {
        settings.base = argv[1];
    }
    if (argc > 2) {
        // atoi gives 0 for text that is no number, so such an argument, like 0 or a negative one,
        // becomes one run; the medians need at least one figure.
        settings.runs = std::max(1, std::atoi(argv[2]));
    }
    // The cases start at the fourth argument. Capping the start at argc keeps the range valid when
    // fewer are given: with argc 2 it runs from argv + 2 to argv + 2 and is empty.
    settings.cases.assign(argv + std::min(argc, 3), argv + argc);
    return settings;
}

namespace {

// Reads errno, so it belongs straight after the failed call, before another call can overwrite it.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

// A cheap generator whose output neither compresses nor repeats between files.
void fillBlock(std::vector<std::uint64_t>& block, std::uint64_t& state) {
    // The state carries over from call to call, which is what makes successive blocks and files
    // differ. It must not be zero: shifts and exclusive-ors would keep it at zero for good.
    for (std::uint64_t& word : block) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        word = state;
    }
}

void writeOneFile(int dirFd, const std::string& name, long long size,
                  std::vector<std::uint64_t>& block, std::uint64_t& state) {
    // O_EXCL makes a name that already exists an error, so a leftover file is never silently
    // reused.
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("create " + name);
    }
    long long left = size;
    while (left > 0) {
        fillBlock(block, state);
        const std::size_t want = static_cast<std::size_t>(
            std::min<long long>(left, static_cast<long long>(kWriteBlock)));
        const char* data = reinterpret_cast<const char*>(block.data());
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the rest is offered again from where it
        // stopped.
        while (done < want) {
            const ssize_t n = ::write(fd, data + done, want - done);
            if (n < 0) {
                ::close(fd);
                fail("write " + name);
            }
            done += static_cast<std::size_t>(n);
        }
        left -= static_cast<long long>(want);
    }
    ::close(fd);
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& base) {
    std::string pattern = base + "/pass-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp under " + base);
    }
    // mkdtemp has replaced the X's inside the string itself, so only now does it hold the real
    // folder name.
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters in a destructor that
    // may run while another exception is under way.
    std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchFolder::makeSubfolder(const std::string& name) const {
    std::string path = m_path + "/" + name;
    if (::mkdir(path.c_str(), 0755) != 0) {
        fail("mkdir " + path);
    }
    return path;
}

// Padding to five digits makes the order by name the order by number up to 99999: f00002.dat comes
// before f00010.dat.
std::string sourceName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.dat", index);
    return name;
}

// No padding here: 1 gives n1.dat and 10000 gives n10000.dat.
std::string targetName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "n%d.dat", index);
    return name;
}

void writeFiles(const std::string& folder, int count, long long size) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        fail("open " + folder);
    }
    // Rounded up to whole 8-byte words so that a write never reads past the block: 4096 bytes need
    // 512 words, 4097 need 513. Files over 1 MiB reuse a 1 MiB block, refilled before each piece.
    const std::size_t words =
        static_cast<std::size_t>(std::min<long long>(size, kWriteBlock) + 7) / 8;
    std::vector<std::uint64_t> block(std::max<std::size_t>(words, 1));
    // A fixed start gives the same bytes on every call, so all sides work on equal files.
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    try {
        for (int index = 1; index <= count; ++index) {
            writeOneFile(dirFd, sourceName(index), size, block, state);
        }
    } catch (...) {
        ::close(dirFd);
        throw;
    }
    ::close(dirFd);
}

void flushFileSystem(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        fail("syncfs " + folder);
    }
    ::close(fd);
}

std::string fileSystemType(const std::string& folder) {
    struct statfs info;
    if (::statfs(folder.c_str(), &info) != 0) {
        fail("statfs " + folder);
    }
    // The names stat(1) gives the common ones.
    switch (static_cast<unsigned long>(info.f_type)) {
        // ext4 carries this same number, so it is reported under this name too.
        case 0xEF53:
            return "ext2/ext3";
        case 0x01021994:
            return "tmpfs";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        case 0x2FC12FC1:
            return "zfs";
        case 0x794c7630:
            return "overlayfs";
        default: {
            char hex[32];
            std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(info.f_type));
            return hex;
        }
    }
}

double timeShell(const std::string& folder, const std::string& command) {
    const std::string script = "cd '" + folder + "' && " + command;
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    // Started before the spawn, so the figure includes starting the shell and its commands, up to
    // the moment the shell has been waited for.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0) {
        fail("spawn /bin/sh");
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only that case is tried again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The status is the shell's own: a failed cd or a failed step in an && chain makes it nonzero.
    // Death by a signal counts as failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the peer failed: " + command);
    }
    return seconds;
}

double timeCall(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void expectSameBytes(const std::string& path, const std::string& copy) {
    const int first = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int second = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> a(kWriteBlock);
    std::vector<char> b(kWriteBlock);
    // If either file cannot be opened the loop is skipped, and the missing file is reported as a
    // mismatch.
    bool same = first >= 0 && second >= 0;
    while (same) {
        // At the end of the first file one more byte is asked of the second: a longer copy returns
        // 1 against 0 and fails. A shorter copy fails earlier, when its read returns less than n.
        const ssize_t n = ::read(first, a.data(), a.size());
        // A block at a time from both, so a short read must be matched by the same short read.
        const ssize_t m = n > 0 ? ::read(second, b.data(), static_cast<std::size_t>(n))
                                : ::read(second, b.data(), 1);
        same =
            n == m && n >= 0 && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(n)) == 0;
        if (n <= 0) {
            break;
        }
    }
    if (first >= 0) {
        ::close(first);
    }
    if (second >= 0) {
        ::close(second);
    }
    if (!same) {
        throw std::runtime_error(copy + " does not hold the bytes of " + path);
    }
}

int countNames(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        fail("opendir " + folder);
    }
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
            ++count;
        }
    }
    ::closedir(dir);
    return count;
}

void expectCount(const std::string& folder, const std::string& prefix, int count) {
    const int found = countNames(folder, prefix);
    if (found != count) {
        throw std::runtime_error(folder + ": " + std::to_string(found) + " names start with " +
                                 prefix + ", not " + std::to_string(count));
    }
}

std::vector<double> medians(
    const Settings& settings, std::size_t sides,
    const std::function<double(std::size_t side, const ScratchFolder& folder)>& run) {
    std::vector<std::vector<double>> times(sides);
    // Round -1 runs like the others, but its times are dropped.
    for (int round = -1; round < settings.runs; ++round) {
        for (std::size_t turn = 0; turn < sides; ++turn) {
            // The order flips each round so that no side always goes first: with three sides,
            // round -1 runs 0, 1, 2, round 0 runs 2, 1, 0, and round 1 runs 0, 1, 2 again.
            const std::size_t side = round % 2 != 0 ? turn : sides - 1 - turn;
            // Lives for one turn only. Its removal comes after the side has returned its seconds,
            // so the clean-up is in no figure.
            const ScratchFolder folder(settings.base);
            const double seconds = run(side, folder);
            if (round >= 0) {
                times[side].push_back(seconds);
            }
        }
    }
    std::vector<double> result;
    for (const std::vector<double>& figures : times) {
        result.push_back(median(figures));
    }
    return result;
}

}  // namespace bench
