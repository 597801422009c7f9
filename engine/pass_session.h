// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/pass_progress.h"
#include "engine/pass_record.h"

namespace engine {

/// Everything one run does in its folder (a numbering, an undo, the recovery at start), from
/// its first look at the folder to its commit. The session owns what the run keeps in the folder
/// meanwhile: its open descriptor, the copies waiting for their names, the hidden names they
/// have, what was read or looked up ahead, and the copies made ahead. Like Qt's QSaveFile,
/// nothing the run did is done before commit() returned: a session that goes without its commit
/// discards what still waits unnamed, which leaves the folder as the failed or stopped call left
/// it (a copy without a name leaves nothing behind).
///
/// Used by one thread at a time, the run's own. Whatever threads a session starts for itself
/// end before its calls return what they made, and before it goes.
class PassSession {
public:
    virtual ~PassSession() = default;

    /// The file operations of the run: calls in the session's folder go through the session.
    virtual FileOperations& files() noexcept = 0;

    /// The beginning of every hidden temporary name this session's copies may have in its folder
    /// before they get their names, for the run's record: should the program die meanwhile, the
    /// names it leaves that begin so are copies that never got their name, which
    /// FileOperations::removeHiddenLeftovers() takes away. Empty where it never makes such names.
    virtual std::string hiddenNamePrefix() const = 0;

    /// The run has written `record` and is about to make its steps, in their order: from now on
    /// the folder changes. The session may prepare for them (copy the small files of the record's
    /// copies ahead), as long as every call then does exactly what it would do without that.
    virtual void changesBegin(const PassRecord& record) { static_cast<void>(record); }

    /// Puts everything the run did in the folder on the disk: the copies waiting get their names,
    /// in the order they were made, stopping at the first that cannot be named; then the files and
    /// the folder are flushed, so that a power cut from now on changes nothing. Throws the first
    /// failure, having flushed what it could. Costs nothing when the run changed nothing. Tells
    /// the run's progress that the disk is being written to, and leaves it so.
    virtual void commit() = 0;
};

/// The file operations, and the sessions of runs in a folder.
class FileSystem : public FileOperations {
public:
    /// A run is about to work in `folder` (see PassSession) for as long as the session lives: it
    /// may be kept open meanwhile, and nothing is kept open once the session has gone. `names`
    /// are the files the run is about, whose identities it will soon look up (the session may
    /// start now). `progress`, when given, hears of every copy's bytes as they are made, and a
    /// PassCancelled it throws discards the copy, leaving the folder as a failed copy does. Fails
    /// as the calls in `folder` would.
    virtual std::unique_ptr<PassSession> beginPass(const std::string& folder,
                                                   const std::vector<std::string>& names,
                                                   PassProgress* progress) = 0;
};

}  // namespace engine
