// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/pass_bench_pass.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "bench/pass_bench_support.h"
#include "engine/messages.h"
#include "engine/pass.h"
#include "platform/posix_file_operations.h"

namespace bench {

namespace {

// The file list and the name boxes of the main window, every entry selected.
class AllSelected : public engine::PassInputs {
public:
    AllSelected(const std::string& folder, const std::vector<std::string>& names, bool keep)
        : m_folder(folder), m_names(names), m_keep(keep) {}

    int entryCount() const override { return static_cast<int>(m_names.size()); }
    std::string entryName(int index) const override {
        return m_names.at(static_cast<std::size_t>(index));
    }
    bool entrySelected(int) const override { return true; }
    std::string folderPath() const override { return m_folder; }
    std::string startText() const override { return "1"; }
    std::string textBefore() const override { return "n"; }
    std::string textAfter() const override { return ""; }
    std::string extension() const override { return "dat"; }
    bool keepOldFiles() const override { return m_keep; }

private:
    const std::string& m_folder;
    const std::vector<std::string>& m_names;
    bool m_keep;
};

class LastMessage : public engine::MessageSink {
public:
    std::string text;
    void showMessage(const std::string& shown, const std::string&, engine::MessageStyle) override {
        text = shown;
    }
};

}  // namespace

PassRequest::PassRequest(std::string folder, int count, bool keepOldFiles)
    : m_folder(std::move(folder)), m_keepOldFiles(keepOldFiles) {
    m_names.reserve(static_cast<std::size_t>(count));
    for (int index = 1; index <= count; ++index) {
        m_names.push_back(sourceName(index));
    }
}

double PassRequest::run() const {
    const AllSelected inputs(m_folder, m_names, m_keepOldFiles);
    LastMessage messages;
    const double seconds = timeCall([&] {
        platform::PosixFileOperations files;
        engine::runPass(inputs, files, messages, [] {});
    });
    if (messages.text != engine::messages::kFinished) {
        throw std::runtime_error("the pass did not finish in " + m_folder + ": " + messages.text);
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
