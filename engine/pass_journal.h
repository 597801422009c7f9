// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/file_identity.h"
#include "engine/file_operations.h"
#include "engine/pass_record.h"
#include "engine/record_store.h"
#include "engine/rename_plan.h"

namespace engine {

/// The last pass of this run, for its undo: the plan as it was made and, for each step, the
/// identity of the file it handled as it was before the pass (a cycle's kUnpark: the parked
/// file's). Which steps were done, and which files were changed since, the folder tells.
struct PassOutcome {
    std::string folder;
    bool keepOldFiles = true;
    std::vector<PlanStep> steps;
    std::vector<FileIdentity> before;
    /// Read from the record of a pass a crash cut short (see outcomeOf): how its hidden copies'
    /// names begin, and that a copy may have been cut short under the name it was written to.
    std::string hiddenPrefix{};
    bool cutShort = false;
};

/// Keeps the record of the program's passes and remembers the last one for its undo. A pass
/// tells it when it is about to make its first change and when it has ended; an undo tells it
/// likewise and leaves nothing to take back.
class PassJournal {
public:
    explicit PassJournal(RecordStore& store) : m_store(store) {}

    /// Before the first change of the pass `plan`: writes and flushes its record (every step and
    /// the identity of every file it will touch), replacing the last one. A record that cannot
    /// be written leaves the pass to run without one: the undo in this run does not need it.
    /// Throws what looking up the files throws, before any file is touched.
    void passStarting(const RenamePlan& plan, bool keepOldFiles, FileOperations& files);
    /// After the pass that passStarting announced has ended, whichever way: marks the record
    /// finished and remembers the pass as the one to take back. Never throws.
    void passEnded() noexcept;

    /// Before the first change of an undo: its own record, in place of the pass's.
    void undoStarting(const PassRecord& record);
    /// After the undo has ended: it leaves nothing to take back.
    void undoEnded() noexcept;

    /// The last pass of this run that set out to change the folder and has not been taken back.
    const std::optional<PassOutcome>& lastPass() const noexcept { return m_last; }

    /// The program ends normally: the record goes.
    void close() noexcept;

private:
    void save(const PassRecord& record) noexcept;
    void markFinished() noexcept;

    RecordStore& m_store;
    PassRecord m_record;
    std::vector<PlanStep> m_plan;  ///< of the pass under way
    bool m_saved = false;
    std::optional<PassOutcome> m_last;
};

/// Tells `journal` (when there is one) of a pass for as long as it lives: passStarting when
/// made, passEnded when it goes, however the pass ended. The pass runs in the scope of one.
class RecordedPass {
public:
    RecordedPass(PassJournal* journal, const RenamePlan& plan, bool keepOldFiles,
                 FileOperations& files)
        : m_journal(journal) {
        if (m_journal != nullptr) {
            m_journal->passStarting(plan, keepOldFiles, files);
        }
    }
    ~RecordedPass() {
        if (m_journal != nullptr) {
            m_journal->passEnded();
        }
    }
    RecordedPass(const RecordedPass&) = delete;
    RecordedPass& operator=(const RecordedPass&) = delete;

private:
    PassJournal* m_journal;
};

}  // namespace engine
