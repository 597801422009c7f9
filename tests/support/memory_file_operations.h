// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/pass_session.h"
#include "engine/platform_error.h"

namespace testing_support {

/// The file operations over one folder held in memory, for tests of the engine's own logic: it
/// keeps to FileOperations' contract (errors and all), records every change it was asked for in
/// order, and fails a chosen call on demand. Every change is atomic here; what the real file
/// system does in between is the platform's tests' business.
class MemoryFileOperations final : public engine::FileSystem {
public:
    /// `folder` is the only folder there is; any other fails with kPathNotFound.
    explicit MemoryFileOperations(std::string folder = "/photos");

    const std::string& folder() const { return m_folder; }

    /// A new file under `name` (any file there before is replaced).
    void write(const std::string& name, const std::string& bytes);
    /// `name`'s file written anew: the same file with new bytes and times.
    void edit(const std::string& name, const std::string& bytes);
    /// A file without write permission for its owner: copies keep that, deletes refuse it.
    void writeReadOnly(const std::string& name, const std::string& bytes);
    void makeFolder(const std::string& name);
    void makeLink(const std::string& name, const std::string& target);
    void remove(const std::string& name);

    /// Every entry with what it holds, as TempFolder::contents() shows a real folder: a file its
    /// bytes, a folder kFolderMark, a link kLinkMark followed by where it points.
    std::map<std::string, std::string> contents() const;

    /// Every change asked for, in order, failed ones too: "copy A B", "move A B" (copyThenDelete),
    /// "case A B" (changeCase), "delete A" and the removals below.
    const std::vector<std::string>& changes() const { return m_changes; }
    /// How many times nameExists was asked.
    int lookUps() const { return m_lookUps; }

    /// Makes change number `change` (from 0, in changes()' count) fail with `errorNumber` before
    /// it changes anything.
    void failChange(int change, int errorNumber = engine::kDeviceUnavailable);
    /// Called with the change's number before each change is made, as another program would
    /// act between two of the pass's calls.
    std::function<void(int)> beforeChange;
    /// How many of changes() had been asked for when a session last committed; -1 before one
    /// did.
    int changesMadeDurable() const { return m_changesMadeDurable; }
    /// Makes every session's commit fail with `errorNumber` (having made nothing durable).
    void failMakingDurable(int errorNumber) { m_durableError = errorNumber; }
    /// The folder unmounted and mounted again, as a FUSE file system such as sshfs is: every
    /// file keeps its bytes and times, and gets a new device and inode number.
    void mountAgain() { ++m_mounts; }
    /// The longest name the folder's file system takes, in bytes.
    std::size_t nameMax = 255;
    /// Names that differ only in the case of ASCII letters are one name, as on FAT; an entry
    /// keeps the case it was made with.
    bool foldsCase = false;

    void copyFile(const std::string& folder, engine::NamePair names) override;
    void deleteFile(const std::string& folder, const std::string& name) override;
    void copyThenDelete(const std::string& folder, engine::NamePair names) override;
    bool nameExists(const std::string& folder, const std::string& name) override;
    std::optional<engine::FileIdentity> identify(const std::string& folder,
                                                 const std::string& name) override;
    /// Recorded as "remove A".
    void removeCopy(const std::string& folder, const std::string& name,
                    const engine::FileIdentity& made) override;
    /// Recorded as "remove partial A".
    void removePartialCopy(const std::string& folder, engine::NamePair names,
                           const engine::FileIdentity& partial,
                           const engine::FileIdentity& original) override;
    /// Removes the files whose names begin with `prefix` and go on after it; recorded as
    /// "leftovers PREFIX".
    int removeHiddenLeftovers(const std::string& folder, const std::string& prefix) override;
    /// What its sessions' hiddenNamePrefix() says.
    std::string hiddenPrefix = ".~tests";
    engine::LetterCase letterCaseIn(const std::string& folder, const std::string& sample) override;
    void changeCase(const std::string& folder, engine::NamePair names) override;
    /// A session whose files() are this object's, committed as the whole folder.
    std::unique_ptr<engine::PassSession> beginPass(const std::string& folder,
                                                   const std::vector<std::string>& names,
                                                   engine::PassProgress* progress) override;

private:
    enum class Kind { kFile, kFolder, kLink };
    struct Entry {
        Kind kind = Kind::kFile;
        std::string bytes;  ///< a link: where it points
        bool readOnly = false;
        std::uint64_t inode = 0;
        std::int64_t modified = 0;
        std::int64_t changed = 0;
    };
    /// A new entry: its own inode, made now.
    Entry made(Kind kind, std::string bytes, bool readOnly);
    /// The clock of the entries' times, moved on by every change.
    std::int64_t tick() { return ++m_clock; }

    /// The entry `name` names, as the folder compares names.
    std::map<std::string, Entry>::const_iterator find(const std::string& name) const;
    void checkName(const std::string& name) const;
    void checkFolder(const std::string& folder) const;
    void begin(const std::string& change);
    const Entry& source(const std::string& name) const;
    void requireAbsent(const std::string& name) const;
    void deleteEntry(const std::string& name);
    void commit();
    class Session;

    std::string m_folder;
    std::map<std::string, Entry> m_entries;
    std::vector<std::string> m_changes;
    int m_lookUps = 0;
    std::int64_t m_clock = 0;
    std::uint64_t m_inodes = 0;
    std::optional<int> m_failingChange;
    int m_failingError = engine::kDeviceUnavailable;
    int m_changesMadeDurable = -1;
    std::uint64_t m_mounts = 1;
    static constexpr std::uint64_t kInodesEachMount = 1'000'000;
    std::optional<int> m_durableError;
};

}  // namespace testing_support
