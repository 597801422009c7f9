// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/pass_bench_pass.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "bench/pass_bench_support.h"
#include "engine/pass.h"
#include "engine/pass_journal.h"
#include "platform/posix_file_operations.h"
#include "platform/record_file.h"
#include "tests/support/pass_fixture.h"

namespace bench {

// The start text is not set here, so it keeps the member's default "1". A count of 3 selects
// f00001.dat, f00002.dat and f00003.dat, in that order.
TimedPass::TimedPass(std::string folder, int count, bool keepOldFiles)
    : m_folder(std::move(folder)), m_keepOldFiles(keepOldFiles) {
    m_names.reserve(static_cast<std::size_t>(count));
    for (int index = 1; index <= count; ++index) {
        m_names.push_back(sourceName(index));
    }
}

TimedPass::TimedPass(std::string folder, std::vector<std::string> names, std::string startText,
                     bool keepOldFiles)
    : m_folder(std::move(folder)),
      m_names(std::move(names)),
      m_startText(std::move(startText)),
      m_keepOldFiles(keepOldFiles) {}

double TimedPass::run() const {
    testing_support::JpgRequest inputs;
    inputs.folder = m_folder;
    inputs.selectedNames = m_names;
    inputs.startText = m_startText;
    // Moved in, not assigned from a literal, which GCC 12 at -O3 takes for an overlapping copy.
    inputs.parts.textBefore = std::string("n");
    inputs.parts.extension = std::string("dat");
    inputs.keepOldFiles = m_keepOldFiles;
    testing_support::MessageLog messages;
    // The request and the message log are built before the clock starts. Setting up the file
    // operations, and the record when there is one, counts towards the time.
    const double seconds = timeCall([&] {
        platform::PosixFileOperations files;
        if (m_stateFolder.empty()) {
            engine::runPass(inputs, files, messages, [] {});
            return;
        }
        // Declared before the journal built on it, so it is destroyed after the journal, also when
        // the pass throws.
        platform::RecordFile record(m_stateFolder);
        engine::PassJournal journal(record);
        engine::runPass(inputs, files, messages, testing_support::noRefresh, nullptr, &journal);
        // Closed inside the timed call, so that the figure includes what closing costs.
        journal.close();
    });
    // The log must hold the completion message and nothing else: one further message, before or
    // after it, fails the run too.
    if (messages.shown != std::vector<testing_support::Shown>{testing_support::kFinished}) {
        std::string why = "the pass did not finish in " + m_folder;
        for (const testing_support::Shown& shown : messages.shown) {
            why += ": " + shown.text;
        }
        throw std::runtime_error(why);
    }
    return seconds;
}

long peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:". stol passes over the blanks and stops at the
            // unit, so "VmHWM:   20480 kB" gives 20480.
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

}  // namespace bench
