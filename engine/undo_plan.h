// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/file_identity.h"
#include "engine/file_operations.h"
#include "engine/pass_journal.h"
#include "engine/pass_record.h"
#include "engine/pass_session.h"
#include "engine/platform_error.h"

namespace engine {

/// One file operation of an undo.
struct UndoStep {
    enum class Kind {
        kRemoveCopy,  ///< the copy `from` removed, while it is exactly `expected`
        kMoveBack,    ///< `from` moved back to `to` by a no-replace rename (copyThenDelete)
        kCaseBack,    ///< `from` given back `to`, its name in another letter case (changeCase)
        /// `from`, a copy of `to` (one a crash cut short, see PartialCopies, or one not known
        /// to be exactly as the pass left it), removed while it is exactly `expected`, `to`
        /// exactly `original`, and it holds only `to`'s bytes
        kRemovePartialCopy,
    };
    Kind kind;
    std::string from;
    std::string to;
    /// What `from` holds when the plan is made: the step is made only while it still does.
    FileIdentity expected;
    /// The file the step belongs to (a parked file has two steps), from 0.
    int file = 0;
    /// The first step of its file (told to the progress window), and the last.
    bool firstOfFile = true;
    bool lastOfFile = true;
    /// kRemovePartialCopy: the file it was copied from, as the plan found it.
    FileIdentity original{};
};

/// Everything an undo will do, worked out before any file is touched.
struct UndoPlan {
    std::string folder;
    std::vector<UndoStep> steps;
    /// The files the undo gives back their old state.
    int files = 0;
    /// Names of files the pass made or moved that were changed, moved or replaced since: left
    /// where they are.
    std::vector<std::string> leftAlone;
    /// Names of files the pass made or moved that are no longer in the folder (deleted or moved
    /// out since): nothing to take back.
    std::vector<std::string> gone;
    /// Of a pass a crash cut short: how the names of the hidden copies it left begin, all of
    /// them removed (FileOperations::removeHiddenLeftovers); empty for none.
    std::string hiddenPrefix;
};

/// An old name that a file of the undo is to get back is taken: the undo stops before it
/// touches anything.
class OldNameTaken : public PlatformError {
public:
    explicit OldNameTaken(const std::string& name)
        : PlatformError(kFileAlreadyExists, "undo: the old name is taken: " + name), m_name(name) {}
    const std::string& name() const noexcept { return m_name; }

private:
    std::string m_name;
};

/// Works out how to take `pass` back, asking `files` only what names hold: the pass's own steps
/// taken back last first, which keeps every name free when it is used, as it was for the pass
/// (a chain from its other end, a cycle through its temporary name). A step the pass did not
/// make is passed over. A copy is removed only while its original is still there, unchanged,
/// and the copy is either exactly what the pass made (PassOutcome::made: the same inode and
/// change time) or holds only the original's bytes, compared as it is removed; a moved file only
/// while it is the same file with the same size and modification time; others are left alone
/// and named (UndoPlan::leftAlone), and files gone from the folder named apart (UndoPlan::gone). Of
/// a pass a crash cut short, a copy cut short under its new name is removed (PartialCopies) and so
/// are the hidden copies it left without a name. Throws OldNameTaken when a name a file is to get
/// back is taken by anything the undo does not move away first, and PlatformError when the folder
/// cannot be read.
UndoPlan planUndo(const PassOutcome& pass, FileOperations& files);

/// Works out how to take a pass back (planUndo, planLeaveAsIs).
using UndoPlanner = UndoPlan (*)(const PassOutcome& pass, FileOperations& files);

/// What `planner` works out for `pass`, in a session of its own in the pass's folder that changes
/// nothing. Throws what beginning the session and the planner throw.
UndoPlan planInSession(FileSystem& files, const PassOutcome& pass, UndoPlanner planner = planUndo);

/// The undo's own record, written before its first change; `hiddenPrefix` is how the names of
/// the hidden copies it may make begin (FileOperations::hiddenNamePrefix).
PassRecord recordOf(const UndoPlan& plan, const std::string& hiddenPrefix);

struct PartialCopy;

/// The step of an undo that removes `copy`, found cut short under the new name of `step`; `file`
/// is its number among the undo's files.
UndoStep partialCopyRemoval(const PlanStep& step, const PartialCopy& copy, int file);

/// Whether `now` is `before` moved or copied by this program, not written to since: the same
/// size and modification time (a rename changes the change time, a copy the inode).
bool unchangedContents(const FileIdentity& now, const FileIdentity& before);

}  // namespace engine
