// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo_plan.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/partial_copy.h"

namespace engine {

namespace {

/// Which names are taken as the undo goes on: what the folder says, then what the undo's own
/// steps change.
class Names {
public:
    Names(const std::string& folder, FileOperations& files) : m_folder(folder), m_files(files) {}
    bool taken(const std::string& name) {
        const auto known = m_taken.find(name);
        if (known != m_taken.end()) {
            return known->second;
        }
        return m_taken[name] = m_files.nameExists(m_folder, name);
    }
    void set(const std::string& name, bool taken) { m_taken[name] = taken; }

private:
    const std::string& m_folder;
    FileOperations& m_files;
    std::map<std::string, bool> m_taken;
};

const std::optional<FileIdentity> kUnknown;

class Planner {
public:
    Planner(const PassOutcome& pass, FileOperations& files)
        : m_pass(pass), m_files(files), m_names(pass.folder, files), m_partialCopies(pass) {
        m_plan.folder = pass.folder;
        m_plan.hiddenPrefix = pass.hiddenPrefix;
    }

    UndoPlan plan() {
        // A cycle's parked file goes back in two steps: to the temporary name where its kUnpark
        // was, home where its kPark was.
        std::map<std::string, std::pair<int, FileIdentity>> parkedFile;  // by temporary name
        for (std::size_t i = m_pass.steps.size(); i-- > 0;) {
            const PlanStep& step = m_pass.steps[i];
            const FileIdentity& before = m_pass.before[i];
            if (const std::optional<PartialCopy> partial = m_partialCopies.find(i, m_files)) {
                // The step was cut short: its file is still where it was, and the copy goes.
                m_plan.steps.push_back(partialCopyRemoval(step, *partial, m_plan.files++));
                m_names.set(step.to, false);
                continue;
            }
            switch (step.kind) {
                case PlanStep::Kind::kCopy:
                    takeBackCopy(step, before, i < m_pass.made.size() ? m_pass.made[i] : kUnknown);
                    break;
                case PlanStep::Kind::kMove:
                    takeBackMove(step.to, step.from, step.from, before);
                    break;
                case PlanStep::Kind::kChangeCase:
                    takeBackCaseChange(step, before);
                    break;
                case PlanStep::Kind::kUnpark:
                    if (const std::optional<FileIdentity> file =
                            takeBackMove(step.to, step.from, parkOf(step).from, before, false)) {
                        parkedFile[step.from] = {m_plan.files - 1, *file};
                    }
                    break;
                case PlanStep::Kind::kPark: {
                    const auto parked = parkedFile.find(step.to);
                    if (parked != parkedFile.end()) {
                        moveBack(step.to, step.from, parked->second.second, parked->second.first,
                                 false);
                    } else {
                        // Parked and not moved on: a pass that stopped before the end of its
                        // cycle and could not put it back.
                        takeBackMove(step.to, step.from, step.from, before);
                    }
                    break;
                }
            }
        }
        return std::move(m_plan);
    }

private:
    const PlanStep& parkOf(const PlanStep& unpark) const {
        return m_pass.steps[static_cast<std::size_t>(unpark.cycleStart)];
    }

    std::optional<FileIdentity> identify(const std::string& name) {
        return m_files.identify(m_pass.folder, name);
    }

    void leave(const std::string& name) { m_plan.leftAlone.push_back(name); }

    void takeBackCopy(const PlanStep& step, const FileIdentity& original,
                      const std::optional<FileIdentity>& made) {
        const std::optional<FileIdentity> copy = identify(step.to);
        if (!copy) {
            return;  // never made, or gone since: nothing of it to take back
        }
        const std::optional<FileIdentity> source = identify(step.from);
        // The copy goes only while the original it stands for is still there, unchanged.
        if (!source || !source->seenAgainAs(original) || !unchangedContents(*source, original) ||
            copy->sameFileAs(*source)) {
            leave(step.to);
            return;
        }
        // Exactly as the pass left it: the same inode with the same change time.
        if (made && *copy == *made) {
            removeCopy(step.to, *copy);
            return;
        }
        // Size and times can be put back by any tool: only the bytes tell that it still holds
        // nothing of its own.
        if (!copy->copyOf(original)) {
            leave(step.to);
            return;
        }
        removeIfOnlyBytesOf(step.to, step.from, *copy, *source);
    }

    /// Plans `now` (the file's name after the pass) back to `old`; `original` is its name before
    /// the pass. Returns the file that goes back, or nothing.
    std::optional<FileIdentity> takeBackMove(const std::string& now, const std::string& old,
                                             const std::string& original,
                                             const FileIdentity& before, bool lastOfFile = true) {
        const std::optional<FileIdentity> file = identify(now);
        if (file && file->sameFileAs(before)) {
            if (!unchangedContents(*file, before)) {
                leave(now);
                return std::nullopt;
            }
            moveBack(now, old, *file, m_plan.files++, true, lastOfFile);
            return file;
        }
        // Not moved yet: under its name before the pass, or, parked, under the temporary one.
        const std::optional<FileIdentity> underOriginal = identify(original);
        const std::optional<FileIdentity> underOld =
            old == original ? underOriginal : identify(old);
        const bool stayed = (underOriginal && underOriginal->seenAgainAs(before)) ||
                            (underOld && underOld->seenAgainAs(before));
        if (file && file->copyOf(before)) {
            if (stayed) {
                // A move whose delete was refused: the original stayed, and the copy goes while
                // it holds only the original's bytes.
                const bool home = underOriginal && underOriginal->seenAgainAs(before);
                removeIfOnlyBytesOf(now, home ? original : old, *file,
                                    home ? *underOriginal : *underOld);
                return std::nullopt;
            }
            // Moved as a copy and a delete: the copy is the file now.
            moveBack(now, old, *file, m_plan.files++, true, lastOfFile);
            return file;
        }
        if (!stayed) {
            // Moved away or replaced since, or gone from the folder.
            file ? leave(now) : m_plan.gone.push_back(now);
        }
        return std::nullopt;  // else never moved
    }

    /// On a folder that folds letter case the two names are one: the file itself holds the old
    /// name, so no other file can have taken it.
    void takeBackCaseChange(const PlanStep& step, const FileIdentity& before) {
        const std::optional<FileIdentity> file = identify(step.to);
        if (!file) {
            m_plan.gone.push_back(step.to);
            return;
        }
        if (!file->seenAgainAs(before) || !unchangedContents(*file, before)) {
            leave(step.to);
            return;
        }
        m_plan.steps.push_back(
            {UndoStep::Kind::kCaseBack, step.to, step.from, *file, m_plan.files++, true, true});
    }

    void removeCopy(const std::string& name, const FileIdentity& copy) {
        m_plan.steps.push_back(
            {UndoStep::Kind::kRemoveCopy, name, {}, copy, m_plan.files++, true, true});
        m_names.set(name, false);
    }

    /// Removes `name` (now `copy`) while every byte of it is still the byte of `source` (now
    /// `original`) at the same place: else it is left and named.
    void removeIfOnlyBytesOf(const std::string& name, const std::string& source,
                             const FileIdentity& copy, const FileIdentity& original) {
        UndoStep removal{UndoStep::Kind::kRemovePartialCopy, name, source, copy, m_plan.files++};
        removal.original = original;
        m_plan.steps.push_back(std::move(removal));
        m_names.set(name, false);
    }

    void moveBack(const std::string& from, const std::string& to, const FileIdentity& file,
                  int index, bool first, bool last = true) {
        if (m_names.taken(to)) {
            throw OldNameTaken(to);
        }
        m_plan.steps.push_back({UndoStep::Kind::kMoveBack, from, to, file, index, first, last});
        m_names.set(from, false);
        m_names.set(to, true);
    }

    const PassOutcome& m_pass;
    FileOperations& m_files;
    Names m_names;
    PartialCopies m_partialCopies;
    UndoPlan m_plan;
};

}  // namespace

UndoStep partialCopyRemoval(const PlanStep& step, const PartialCopy& copy, int file) {
    UndoStep removal{UndoStep::Kind::kRemovePartialCopy, step.to, step.from, copy.partial, file};
    removal.original = copy.original;
    return removal;
}

bool unchangedContents(const FileIdentity& now, const FileIdentity& before) {
    return now.size == before.size && now.modified == before.modified;
}

UndoPlan planUndo(const PassOutcome& pass, FileOperations& files) {
    return Planner(pass, files).plan();
}

UndoPlan planInSession(FileSystem& files, const PassOutcome& pass, UndoPlanner planner) {
    const std::unique_ptr<PassSession> session = files.beginPass(pass.folder, {}, nullptr);
    return planner(pass, session->files());
}

PassRecord recordOf(const UndoPlan& plan, const std::string& hiddenPrefix) {
    PassRecord record;
    record.kind = PassRecord::Kind::kUndo;
    record.folder = plan.folder;
    record.keepOldFiles = false;
    record.hiddenPrefix = hiddenPrefix;
    for (const UndoStep& step : plan.steps) {
        const bool removal = step.kind == UndoStep::Kind::kRemoveCopy ||
                             step.kind == UndoStep::Kind::kRemovePartialCopy;
        record.steps.push_back(
            {removal ? PassRecord::Step::Kind::kRemoveCopy : PassRecord::Step::Kind::kMoveBack,
             step.from, removal ? std::string() : step.to, step.expected});
    }
    return record;
}

}  // namespace engine
