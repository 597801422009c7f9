// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/reporting_file_operations.h"

namespace engine {

// Forwards each call to m_files, with copies and copy-then-deletes bracketed by startFile and
// finishFile. When startFile throws, the file is not touched; when the wrapped call throws,
// finishFile is not reached. deleteFile goes straight through, so it adds nothing to the progress.
void ReportingFileOperations::copyFile(const std::string& folder, const std::string& sourceName,
                                       const std::string& targetName) {
    m_progress.startFile(sourceName);
    m_files.copyFile(folder, sourceName, targetName);
    m_progress.finishFile();
}

void ReportingFileOperations::deleteFile(const std::string& folder, const std::string& name) {
    m_files.deleteFile(folder, name);
}

void ReportingFileOperations::copyThenDelete(const std::string& folder,
                                             const std::string& sourceName,
                                             const std::string& targetName) {
    m_progress.startFile(sourceName);
    m_files.copyThenDelete(folder, sourceName, targetName);
    m_progress.finishFile();
}

}  // namespace engine
