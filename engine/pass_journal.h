// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_identity.h"
#include "engine/file_operations.h"
#include "engine/pass_record.h"
#include "engine/pass_session.h"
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
    /// Of a pass a crash cut short (read from its record, see outcomeOf), or one whose commit
    /// failed in this run: how its hidden copies' names begin, and that a copy may have been cut
    /// short under the name it was written to.
    std::string hiddenPrefix{};
    bool cutShort = false;
    /// For each copy step, what its new name held once the pass had committed: the copy as the
    /// pass made it (its inode and change time, which no tool can set back), where it was found.
    /// Empty when not known (a pass read from its record).
    std::vector<std::optional<FileIdentity>> made{};
};

/// The user chose not to run without a record (PassJournal::WhenNoRecord): nothing was touched.
class RunDeclined {};

/// Keeps the record of the program's runs and remembers the last pass for its undo. A run (see
/// RecordedRun) tells it when it is about to make its first change and when it has ended.
class PassJournal {
public:
    /// Asked, with what kept a run's record from being written (often a RecordNotKept), whether
    /// the run goes on without one: true to go on.
    using WhenNoRecord = std::function<bool(const PlatformError& why)>;

    explicit PassJournal(RecordStore& store) : m_store(store) {}

    /// Has `question` asked before a run whose record cannot be written; without one, such a
    /// run goes on.
    void askWhenNoRecord(WhenNoRecord question) { m_whenNoRecord = std::move(question); }

    /// Before the first change of a run: writes and flushes `record`, replacing the last one.
    /// `plan` is a numbering's plan (a record of kind kPass), for its undo. When the record
    /// cannot be written, the question (askWhenNoRecord) decides: the run goes on without one
    /// (the undo in this run does not need it), or RunDeclined is thrown, nothing touched.
    void starting(const PassRecord& record, std::vector<PlanStep> plan = {});
    /// After the run that starting() announced has ended, whichever way. Only when
    /// `onTheDisk` (its commit succeeded and nothing it made can be left behind) is the record
    /// marked finished; else it stays as it is, for the next start to put the folder right. A
    /// numbering is remembered as the one to take back; an undo leaves nothing to take back. Never
    /// throws. The copies a numbering made are looked up through `files` as they are now, for its
    /// undo.
    void ended(bool onTheDisk, FileOperations& files) noexcept;

    /// The record saved last is of a run whose work may not all be on the disk: kept for the
    /// next start.
    bool recordLeftUnfinished() const noexcept { return m_unfinished; }

    /// The last pass of this run that set out to change the folder and has not been taken back.
    const std::optional<PassOutcome>& lastPass() const noexcept { return m_last; }
    /// Nothing is left to take back (all the pass did is gone or changed since).
    void forgetLastPass() noexcept { m_last.reset(); }

    /// The program ends normally: the record goes, unless it is of a run whose work did not
    /// reach the disk, which the next start must see.
    void close() noexcept;

private:
    /// Throws what the store throws.
    void save(const PassRecord& record);

    RecordStore& m_store;
    WhenNoRecord m_whenNoRecord;
    PassRecord m_record;
    std::vector<PlanStep> m_plan;  ///< of the pass under way
    bool m_saved = false;
    bool m_unfinished = false;  ///< the record saved last is not marked finished
    std::optional<PassOutcome> m_last;
};

/// The record of the numbering `plan`, before its first change: every step and, when
/// `withIdentities`, the identity of every file it will touch, looked up through `session`
/// (throws what that throws, before any file is touched).
PassRecord recordOfPass(const RenamePlan& plan, bool keepOldFiles, PassSession& session,
                        bool withIdentities);

}  // namespace engine
