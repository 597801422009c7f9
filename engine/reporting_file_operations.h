// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file_operations.h"
#include "engine/pass_progress.h"

namespace engine {

/// File operations that tell `progress` of every file the pass hands them, and stop the pass
/// with PassCancelled before the next file once the user asked for that. Each copy or
/// copy-then-delete is one file; a delete on its own belongs to the file copied before it.
/// Does not own `files` or `progress`, which must outlive it.
class ReportingFileOperations final : public FileOperations {
public:
    ReportingFileOperations(FileOperations& files, PassProgress& progress)
        : m_files(files), m_progress(progress) {}

    void copyFile(const std::string& folder, const std::string& sourceName,
                  const std::string& targetName) override;
    void deleteFile(const std::string& folder, const std::string& name) override;
    void copyThenDelete(const std::string& folder, const std::string& sourceName,
                        const std::string& targetName) override;

private:
    FileOperations& m_files;
    PassProgress& m_progress;
};

}  // namespace engine
