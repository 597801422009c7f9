// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/folder_capabilities.h"
#include "platform/hidden_name.h"
#include "platform/unique_fd.h"

namespace platform {

/// A new regular file being written inside a folder, which appears there under its own name
/// only when publish() is called, and vanishes if the object goes without being published.
/// It is an unnamed file (O_TMPFILE) where the file system allows, else a hidden file named by
/// the pass's HiddenNames, created exclusively with mode 0600. On a file system that can give it a
/// name neither by a no-replace rename nor by a hard link, it is the new name itself, created
/// exclusively with mode 0600 (a crash while it is written leaves it there, partial, beside the
/// whole original, never in place of another file). Flushing its data before publish() is the
/// caller's part.
class PendingFile {
public:
    /// What publish() came to.
    enum class Outcome {
        kPublished,
        /// Nothing changed: this way of making the file cannot give it a name here, and
        /// `capabilities` now says so; the caller starts again with a new PendingFile.
        kStartAgain,
    };

    /// Creates the file that is to become `name` in the folder open as `dirFd`, which must
    /// outlive this object, as `capabilities` allow, a hidden one named by `hiddenNames`. Clears
    /// capabilities.unnamedTemporary when the file system has no unnamed files. Throws
    /// PlatformError (kFileAlreadyExists when the file is the new name itself and that is taken).
    PendingFile(int dirFd, std::string name, FolderCapabilities& capabilities,
                HiddenNames& hiddenNames);
    /// An unnamed file (O_TMPFILE) that is to become `name` in the folder open as `dirFd`, or
    /// nothing where one cannot be made. Never a named one: made where the pass's record may not
    /// yet name it, it leaves nothing behind whatever happens to the program.
    static std::unique_ptr<PendingFile> unnamed(int dirFd, std::string name);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// The file, open for writing until publish() is called.
    int fd() const noexcept { return m_fd.get(); }
    /// The name it is to have.
    const std::string& name() const noexcept { return m_name; }

    /// Gives the file its name, never replacing anything there (kFileAlreadyExists); a file with
    /// a hidden name is closed first. Returns kStartAgain, having changed nothing, when an
    /// unnamed file cannot be given a name in this process at all (no privilege and no /proc:
    /// capabilities.unnamedTemporary cleared), or a hidden one not without a risk of replacing
    /// (capabilities.hardLinks cleared). Throws PlatformError; the file stays unpublished.
    Outcome publish(FolderCapabilities& capabilities);

private:
    PendingFile(int dirFd, std::string name, UniqueFd unnamed) noexcept;
    Outcome linkUnnamed(FolderCapabilities& capabilities);

    int m_dirFd;
    std::string m_name;
    UniqueFd m_fd;
    std::string m_hiddenName;  ///< empty for an unnamed file, and once published
    bool m_isTheName = false;  ///< created under m_name itself, not yet complete
};

}  // namespace platform
