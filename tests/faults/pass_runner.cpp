// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real renaming pass over every file of a folder, for a test that kills it part way.
//
//   pass_runner FOLDER keep|move
//
// Lists the folder's files (hidden ones left out) in byte order, selects them all and gives
// them the names n1.dat, n2.dat, ... Writes "start" to standard output as the pass begins,
// "done" after each file, and "finished" or "failed" at the end, each on a line of its own and
// straight to the descriptor, so that a reader sees how far it got the moment it happens.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/pass.h"
#include "pass_fixture.h"
#include "platform/posix_file_operations.h"

namespace {

void say(const char* line) {
    const std::string text = std::string(line) + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) {
        ::_exit(3);  // the test has stopped listening
    }
}

// The real file operations, telling the reader after each file.
class Reporting : public engine::FileOperations {
public:
    void copyFile(const std::string& folder, const std::string& source,
                  const std::string& target) override {
        m_real.copyFile(folder, source, target);
        say("done");
    }
    void deleteFile(const std::string& folder, const std::string& name) override {
        m_real.deleteFile(folder, name);
    }
    void copyThenDelete(const std::string& folder, const std::string& source,
                        const std::string& target) override {
        m_real.copyThenDelete(folder, source, target);
        say("done");
    }

private:
    platform::PosixFileOperations m_real;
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

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "keep") != 0 && std::strcmp(argv[2], "move") != 0)) {
        std::fprintf(stderr, "usage: pass_runner FOLDER keep|move\n");
        return 2;
    }
    testing_support::ListInputs inputs;
    inputs.folder = argv[1];
    inputs.names = filesOf(inputs.folder);
    inputs.selectAll();
    inputs.before = "n";
    inputs.ext = "dat";
    inputs.keep = std::strcmp(argv[2], "keep") == 0;
    Reporting files;
    testing_support::MessageLog log;
    say("start");
    engine::runPass(inputs, files, log, [] {});
    const bool finished =
        log.shown == std::vector<testing_support::Shown>{testing_support::kFinished};
    say(finished ? "finished" : "failed");
    return finished ? 0 : 1;
}
