// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real renaming pass over every file of a folder, for a test that kills it part way.
//
//   pass_runner FOLDER keep|move [count|CALL [START [undo]]]
//
// Lists the folder's files (hidden ones left out) in byte order, selects them all and gives
// them the names n1.dat, n2.dat, ..., keeping the pass's record under $XDG_STATE_HOME as the
// program does (numbered from START as the start value box reads it, 1
// unless told). Writes "start" to standard output as the pass begins,
// "done" after each file, and "finished" or "failed" at the end, each on a line of its own and
// straight to the descriptor, so that a reader sees how far it got the moment it happens.
//
// The file operations' calls that change the file system or its data (opening, writing,
// copying, linking, renaming, removing, flushing, setting attributes) are counted, from 1. With
// "count", the number of them is written as "calls N" before the last line. With a number CALL,
// the pass stops right before that call, writes "stop NAME" (the call's name) and waits there
// to be killed: a kill point chosen by its count, with no timing involved. Copies made ahead
// make their calls on threads of their own, which are counted in the order they come, so the
// call stopped at may be another copy's in another run; none is made after it. With "undo", the
// pass is taken back once it has finished, as Ctrl+Z does, and its calls are counted on.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "engine/undo.h"
#include "platform/record_file.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/watched_file_operations.h"

namespace {

void say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) {
        ::_exit(3);  // the test has stopped listening
    }
}

// The pass's copies made ahead make their calls on threads of their own: one call at a time is
// counted, and the one stopped at keeps the others from making any more.
std::mutex g_callLock;
long g_calls = 0;
long g_stopAt = 0;  // 0: never

/// Counts one call of the file operations; at the chosen one, says so and waits for the kill.
void reach(const char* call) {
    const std::lock_guard lock(g_callLock);
    if (++g_calls == g_stopAt) {
        say(std::string("stop ") + call);
        // Until the kill, holding the lock; should the test have gone without one, its end of
        // the pipe closing (POLLERR) ends the wait too.
        pollfd out{STDOUT_FILENO, 0, 0};
        while (::poll(&out, 1, -1) == 0 || (out.revents & (POLLERR | POLLHUP)) == 0) {
        }
        ::_exit(4);
    }
}

// The real file operations, telling the reader after each file.
class Reporting : public testing_support::WatchedFileOperations {
public:
    void copyFile(const std::string& folder, engine::NamePair names) override {
        WatchedFileOperations::copyFile(folder, names);
        say("done");
    }
    void copyThenDelete(const std::string& folder, engine::NamePair names) override {
        WatchedFileOperations::copyThenDelete(folder, names);
        say("done");
    }
};

std::vector<std::string> filesOf(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The calls the platform's file operations make, seen first here (the link wraps them).
extern "C" {
int __real_openat(int dirFd, const char* path, int flags, ...);
ssize_t __real_pwrite(int fd, const void* data, size_t size, off_t offset);
ssize_t __real_copy_file_range(int from, off64_t* fromOffset, int to, off64_t* toOffset,
                               size_t size, unsigned int flags);
int __real_fsync(int fd);
int __real_linkat(int fromDir, const char* from, int toDir, const char* to, int flags);
int __real_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags);
int __real_unlinkat(int dirFd, const char* path, int flags);
int __real_symlinkat(const char* target, int dirFd, const char* path);
int __real_fchmod(int fd, mode_t mode);
int __real_fchown(int fd, uid_t owner, gid_t group);
int __real_futimens(int fd, const struct timespec times[2]);
int __real_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);

int __wrap_openat(int dirFd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, unsigned int));
        va_end(rest);
    }
    reach("openat");
    return __real_openat(dirFd, path, flags, mode);
}
ssize_t __wrap_pwrite(int fd, const void* data, size_t size, off_t offset) {
    reach("pwrite");
    return __real_pwrite(fd, data, size, offset);
}
ssize_t __wrap_copy_file_range(int from, off64_t* fromOffset, int to, off64_t* toOffset,
                               size_t size, unsigned int flags) {
    reach("copy_file_range");
    return __real_copy_file_range(from, fromOffset, to, toOffset, size, flags);
}
int __wrap_fsync(int fd) {
    reach("fsync");
    return __real_fsync(fd);
}
int __wrap_linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    reach("linkat");
    return __real_linkat(fromDir, from, toDir, to, flags);
}
int __wrap_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    reach("renameat2");
    return __real_renameat2(fromDir, from, toDir, to, flags);
}
int __wrap_unlinkat(int dirFd, const char* path, int flags) {
    reach("unlinkat");
    return __real_unlinkat(dirFd, path, flags);
}
int __wrap_symlinkat(const char* target, int dirFd, const char* path) {
    reach("symlinkat");
    return __real_symlinkat(target, dirFd, path);
}
int __wrap_fchmod(int fd, mode_t mode) {
    reach("fchmod");
    return __real_fchmod(fd, mode);
}
int __wrap_fchown(int fd, uid_t owner, gid_t group) {
    reach("fchown");
    return __real_fchown(fd, owner, group);
}
int __wrap_futimens(int fd, const struct timespec times[2]) {
    reach("futimens");
    return __real_futimens(fd, times);
}
int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    reach("fsetxattr");
    return __real_fsetxattr(fd, name, value, size, flags);
}
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 6 ||
        (std::strcmp(argv[2], "keep") != 0 && std::strcmp(argv[2], "move") != 0)) {
        std::fprintf(stderr, "usage: pass_runner FOLDER keep|move [count|CALL [START]]\n");
        return 2;
    }
    const bool count = argc >= 4 && std::strcmp(argv[3], "count") == 0;
    if (argc >= 4 && !count) {
        g_stopAt = std::strtol(argv[3], nullptr, 10);
        if (g_stopAt <= 0) {
            std::fprintf(stderr, "pass_runner: CALL must be a number from 1\n");
            return 2;
        }
    }
    testing_support::JpgRequest inputs;
    inputs.folder = argv[1];
    inputs.selectedNames = filesOf(inputs.folder);
    inputs.parts.textBefore = "n";
    inputs.parts.extension = "dat";
    inputs.keepOldFiles = std::strcmp(argv[2], "keep") == 0;
    if (argc >= 5) {
        inputs.startText = argv[4];
    }
    const bool undo = argc == 6 && std::strcmp(argv[5], "undo") == 0;
    Reporting files;
    testing_support::MessageLog log;
    // Its record in $XDG_STATE_HOME, as the program keeps it: a kill leaves it behind.
    platform::RecordFile record(platform::RecordFile::defaultFolder());
    engine::PassJournal journal(record);
    say("start");
    engine::runPass(inputs, files, log, testing_support::noRefresh, nullptr, &journal);
    bool finished = log.shown == std::vector<testing_support::Shown>{testing_support::kFinished};
    if (finished && undo) {
        try {
            const engine::UndoPlan plan = engine::planInSession(files, *journal.lastPass());
            finished =
                engine::runUndo(plan, files, log, testing_support::noRefresh, nullptr, journal);
        } catch (const engine::PlatformError&) {
            finished = false;
        }
    }
    journal.close();
    if (count) {
        say("calls " + std::to_string(g_calls));
    }
    say(finished ? "finished" : "failed");
    return finished ? 0 : 1;
}
