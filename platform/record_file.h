// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/pass_record.h"
#include "engine/record_store.h"
#include "platform/unique_fd.h"

namespace platform {

/// The pass's record as a file of this program's own in a folder that only its user may enter
/// (0700), itself readable by that user alone (0600). The file is made at the first save, under
/// a name no other program uses, and held locked (flock) for as long as this object lives, so
/// that a start of the program can tell a record of a program still running from one that a
/// crash left behind. Destroying the object closes the file and keeps it; remove() removes it.
class RecordFile final : public engine::RecordStore {
public:
    /// Records in `folder`, made with its missing parents when first needed.
    explicit RecordFile(std::string folder);

    /// $XDG_STATE_HOME/zurario when that is an absolute path, else ~/.local/state/zurario.
    static std::string defaultFolder();

    /// Throws PlatformError when the folder or the file cannot be made or written.
    void save(const std::string& text) override;
    void amend(std::size_t offset, const std::string& bytes) override;
    void remove() noexcept override;

    /// The file's path; empty before the first save and after remove().
    const std::string& path() const noexcept { return m_path; }

private:
    void create();

    std::string m_folder;
    std::string m_path;
    UniqueFd m_fd;
};

/// A record that a program which is no longer running left unfinished: the pass it describes
/// was cut short. Held locked while this lives, so that a second start does not put the same
/// folder right at the same time.
struct AbandonedRecord {
    std::string path;
    engine::PassRecord record;
    UniqueFd lock;
};

/// Every record in `folder` that no running program holds and that is not finished, oldest
/// first. Records that no running program holds and that are finished or not whole (a program
/// that ended without removing its record, a save cut short before the pass began) are removed
/// on the way. Throws nothing: a folder that cannot be read has no records.
std::vector<AbandonedRecord> abandonedRecords(const std::string& folder);

/// Removes a record that abandonedRecords returned.
void removeRecord(const std::string& path) noexcept;

}  // namespace platform
