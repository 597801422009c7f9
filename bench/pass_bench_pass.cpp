// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/pass_bench_pass.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "bench/pass_bench_support.h"
#include "engine/pass.h"
#include "pass_fixture.h"
#include "platform/posix_file_operations.h"

namespace bench {

PassRequest::PassRequest(std::string folder, int count, bool keepOldFiles)
    : m_folder(std::move(folder)), m_keepOldFiles(keepOldFiles) {
    m_names.reserve(static_cast<std::size_t>(count));
    for (int index = 1; index <= count; ++index) {
        m_names.push_back(sourceName(index));
    }
}

double PassRequest::run() const {
    testing_support::ListInputs inputs;
    inputs.folder = m_folder;
    inputs.names = m_names;
    inputs.selectAll();
    inputs.before = "n";
    inputs.ext = "dat";
    inputs.keep = m_keepOldFiles;
    testing_support::MessageLog messages;
    const double seconds = timeCall([&] {
        platform::PosixFileOperations files;
        engine::runPass(inputs, files, messages, [] {});
    });
    if (messages.shown != std::vector<testing_support::Shown>{testing_support::kFinished}) {
        throw std::runtime_error("the pass did not finish in " + m_folder + ": " +
                                 (messages.shown.empty() ? "" : messages.shown.front().text));
    }
    return seconds;
}

long peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

}  // namespace bench
