// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/pass_record.h"
#include "engine/record_store.h"
#include "platform/unique_fd.h"

namespace platform {

/// The pass's record as a file of this program's own in the state folder (openStateFolder: the
/// user's own, 0700), itself readable by that user alone (0600). Each save writes the whole
/// record under a name that a start clears away unread (`….new`), flushes it, and only then gives
/// it its name (`pass-PID-N.record`) in place of the last one: a file under a record's name was
/// always written whole, so one that does not read now was damaged since. The file is held locked
/// (flock) for as long as this object lives, so that a start of the program can tell a record of
/// a program still running from one that a crash left behind. Destroying the object closes the
/// file and keeps it; remove() removes it.
class RecordFile final : public engine::RecordStore {
public:
    /// Records in `folder`, made with its missing parents when first needed.
    explicit RecordFile(std::string folder);

    /// $XDG_STATE_HOME/zurario when that is an absolute path, else ~/.local/state/zurario.
    static std::string defaultFolder();

    /// Throws engine::RecordNotKept when the state folder is not the user's own (nothing in it
    /// is then touched), or the record cannot be made, written or flushed there (nothing of
    /// `text` is then left); the last record stays as it was.
    void save(const std::string& text) override;
    /// Throws engine::PlatformError.
    void amend(std::size_t offset, const std::string& bytes) override;
    void remove() noexcept override;

    /// The file's path; empty before the first save and after remove().
    const std::string& path() const noexcept { return m_path; }

private:
    std::string m_folder;
    UniqueFd m_folderFd;  ///< the state folder the record is in
    std::string m_name;
    std::string m_path;
    UniqueFd m_fd;
    int m_next = 0;  ///< the number the next name is tried with
};

/// A record that a program which is no longer running left unfinished: the pass it describes
/// was cut short. Held locked while this lives, so that a second start does not put the same
/// folder right at the same time.
struct AbandonedRecord {
    std::string path;
    engine::PassRecord record;
    UniqueFd lock;
    UniqueFd folder;  ///< the state folder, to remove the record by its name there
    std::string name;
};

/// A record written whole that does not read now, moved aside so that no start takes it for
/// one again: `path` is where it is kept (`….damaged`; where it was, when it could not be
/// moved), `folder` the pass's folder as far as the damaged text still names it.
struct DamagedRecord {
    std::string path;
    std::optional<std::string> folder;
};

/// What a start finds in the state folder that programs no longer running left.
struct RecordsLeft {
    std::vector<AbandonedRecord> abandoned;  ///< oldest first
    std::vector<DamagedRecord> damaged;
};

/// Every record in the state folder `folder` that no running program holds and that is not
/// finished, and every one that is damaged, moved aside. On the way, the finished records are
/// removed, and so is every record that a program ended in the middle of writing (before its
/// pass began). Only the user's own regular files that others may not write are read, moved or
/// removed; nothing at all in a state folder that is not the user's own (openStateFolder), and
/// nothing is made. Throws nothing: a folder that cannot be read has no records.
RecordsLeft recordsLeftBehind(const std::string& folder);

/// recordsLeftBehind's abandoned records alone, for a caller that tells of no damage.
std::vector<AbandonedRecord> abandonedRecords(const std::string& folder);

/// Removes a record that recordsLeftBehind found.
void removeRecord(const AbandonedRecord& record) noexcept;

}  // namespace platform
