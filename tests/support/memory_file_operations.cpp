// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_file_operations.h"

#include <algorithm>
#include <utility>

#include "engine/letter_case.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

using engine::PlatformError;

// Keeps one folder in memory, as a map from name to entry, and carries out the engine's file
// operations on it. Each operation that changes the folder goes through begin() first, which
// records it, runs the test's hook and may throw an injected error; only then are names and folder
// checked and the map altered. The methods a test uses to set the scene, such as write() and
// edit(), skip all that and are not counted as changes. Most lookups go through find(), which
// honours foldsCase, while identities are taken by exact name.
MemoryFileOperations::MemoryFileOperations(std::string folder) : m_folder(std::move(folder)) {}

// Each entry made here gets a new inode number, so writing over a name yields a different identity
// even when the bytes are the same. One tick serves for both times.
MemoryFileOperations::Entry MemoryFileOperations::made(Kind kind, std::string bytes,
                                                       bool readOnly) {
    const std::int64_t now = tick();
    return {kind, std::move(bytes), readOnly, ++m_inodes, now, now};
}

void MemoryFileOperations::write(const std::string& name, const std::string& bytes) {
    m_entries[name] = made(Kind::kFile, bytes, false);
}
// Changes the file in place: the inode stays and only bytes and times move on, unlike write(),
// which puts a new file under the name. The name must exist exactly as spelled, or at() throws
// std::out_of_range.
void MemoryFileOperations::edit(const std::string& name, const std::string& bytes) {
    Entry& entry = m_entries.at(name);
    entry.bytes = bytes;
    entry.modified = entry.changed = tick();
}
void MemoryFileOperations::writeReadOnly(const std::string& name, const std::string& bytes) {
    m_entries[name] = made(Kind::kFile, bytes, true);
}
void MemoryFileOperations::makeFolder(const std::string& name) {
    m_entries[name] = made(Kind::kFolder, {}, false);
}
// A link's target is stored in bytes, so identify() reports the target's length as its size.
void MemoryFileOperations::makeLink(const std::string& name, const std::string& target) {
    m_entries[name] = made(Kind::kLink, target, false);
}
void MemoryFileOperations::remove(const std::string& name) {
    m_entries.erase(name);
}

std::map<std::string, std::string> MemoryFileOperations::contents() const {
    std::map<std::string, std::string> shown;
    for (const auto& [name, entry] : m_entries) {
        switch (entry.kind) {
            case Kind::kFile:
                shown[name] = entry.bytes;
                break;
            case Kind::kFolder:
                shown[name] = kFolderMark;
                break;
            case Kind::kLink:
                shown[name] = kLinkMark + entry.bytes;
                break;
        }
    }
    return shown;
}

// Changes are numbered from 0 in the order begin() sees them, so failChange(2, e) makes the third
// one throw e.
void MemoryFileOperations::failChange(int change, int errorNumber) {
    m_failingChange = change;
    m_failingError = errorNumber;
}

std::map<std::string, MemoryFileOperations::Entry>::const_iterator MemoryFileOperations::find(
    const std::string& name) const {
    if (!foldsCase) {
        return m_entries.find(name);
    }
    const std::string folded = engine::foldedAscii(name);
    // The map is ordered by the names as spelled, so a folded lookup has to walk it. With
    // foldsCase, "A.JPG" finds an entry stored as "a.jpg".
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return engine::foldedAscii(entry.first) == folded;
    });
}

// A pass over the folder that only forwards to the MemoryFileOperations it refers to, which must
// outlive it.
class MemoryFileOperations::Session final : public engine::PassSession {
public:
    Session(MemoryFileOperations& files, engine::PassProgress* progress)
        : m_files(files), m_progress(progress) {}
    engine::FileOperations& files() noexcept override { return m_files; }
    std::string hiddenNamePrefix() const override { return m_files.hiddenPrefix; }
    void commit() override {
        // The caller may pass no progress. Flushing is announced before the commit, so it shows
        // even when an injected error makes the commit throw.
        if (m_progress != nullptr) {
            m_progress->setFlushing(true);
        }
        m_files.commit();
    }

private:
    MemoryFileOperations& m_files;
    engine::PassProgress* m_progress;
};

std::unique_ptr<engine::PassSession> MemoryFileOperations::beginPass(
    const std::string& folder, const std::vector<std::string>& names,
    engine::PassProgress* progress) {
    static_cast<void>(names);
    // An unknown folder fails here, before any session exists.
    checkFolder(folder);
    return std::make_unique<Session>(*this, progress);
}

void MemoryFileOperations::commit() {
    // When the flush fails, m_changesMadeDurable keeps its earlier value, so changes since the
    // last good commit do not count as durable.
    if (m_durableError) {
        throw PlatformError(*m_durableError, "injected into the flush");
    }
    m_changesMadeDurable = static_cast<int>(m_changes.size());
}

void MemoryFileOperations::checkName(const std::string& name) const {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos || name.size() > nameMax) {
        throw PlatformError(engine::kBadFileName, "bad file name");
    }
}

void MemoryFileOperations::checkFolder(const std::string& folder) const {
    if (folder != m_folder) {
        throw PlatformError(engine::kPathNotFound, "no folder " + folder);
    }
}

void MemoryFileOperations::begin(const std::string& change) {
    const int number = static_cast<int>(m_changes.size());
    // Recorded before anything can fail, so refused and injected failures take up a number too.
    m_changes.push_back(change);
    // The hook runs before the operation looks at the map, so a test can alter the folder at the
    // last moment and the checks that follow see the result.
    if (beforeChange) {
        beforeChange(number);
    }
    if (m_failingChange == number) {
        throw PlatformError(m_failingError, "injected into " + change);
    }
}

// Finds the entry an operation is to work on; a missing name and a folder are refused with
// different error numbers. The reference lasts until that entry is erased.
const MemoryFileOperations::Entry& MemoryFileOperations::source(const std::string& name) const {
    const auto found = find(name);
    if (found == m_entries.end()) {
        throw PlatformError(engine::kFileNotFound, "no " + name);
    }
    if (found->second.kind == Kind::kFolder) {
        throw PlatformError(engine::kPathFileAccessError, name + " is a folder");
    }
    return found->second;
}

void MemoryFileOperations::requireAbsent(const std::string& name) const {
    if (find(name) != m_entries.end()) {
        throw PlatformError(engine::kFileAlreadyExists, name + " exists");
    }
}

// source() refuses missing names and folders first, so the find() in the erase always has an entry
// to return.
void MemoryFileOperations::deleteEntry(const std::string& name) {
    if (source(name).readOnly) {
        throw PlatformError(engine::kPathFileAccessError, name + " is read-only");
    }
    m_entries.erase(find(name));
}

void MemoryFileOperations::copyFile(const std::string& folder, engine::NamePair names) {
    const std::string& sourceName = names.source;
    const std::string& targetName = names.target;
    begin("copy " + sourceName + " " + targetName);
    checkName(sourceName);
    checkName(targetName);
    checkFolder(folder);
    Entry copy = source(sourceName);
    requireAbsent(targetName);
    // The copy is a new file with its own inode and change time, but it keeps the modification
    // time, the kind and the read-only mark.
    copy.inode = ++m_inodes;
    copy.changed = tick();
    m_entries[targetName] = copy;
}

void MemoryFileOperations::deleteFile(const std::string& folder, const std::string& name) {
    begin("delete " + name);
    checkName(name);
    checkFolder(folder);
    deleteEntry(name);
}

void MemoryFileOperations::copyThenDelete(const std::string& folder, engine::NamePair names) {
    const std::string& sourceName = names.source;
    const std::string& targetName = names.target;
    begin("move " + sourceName + " " + targetName);
    checkName(sourceName);
    checkName(targetName);
    checkFolder(folder);
    Entry moved = source(sourceName);
    requireAbsent(targetName);
    // A read-only file takes the literal order: its copy is made, then its delete refuses.
    if (moved.readOnly) {
        // An ordinary move keeps its inode, as a rename does. Here the copy needs its own, because
        // deleteEntry() below throws and both names remain.
        moved.inode = ++m_inodes;
    }
    moved.changed = tick();
    m_entries[targetName] = moved;
    deleteEntry(sourceName);
}

bool MemoryFileOperations::nameExists(const std::string& folder, const std::string& name) {
    // Counted even when the checks below throw. A look-up is not a change, so it does not go
    // through begin().
    ++m_lookUps;
    checkName(name);
    checkFolder(folder);
    return find(name) != m_entries.end();
}

engine::LetterCase MemoryFileOperations::letterCaseIn(const std::string& folder,
                                                      const std::string& sample) {
    checkName(sample);
    checkFolder(folder);
    return foldsCase ? engine::LetterCase::kFolded : engine::LetterCase::kDistinct;
}

void MemoryFileOperations::changeCase(const std::string& folder, engine::NamePair names) {
    begin("case " + names.source + " " + names.target);
    checkName(names.source);
    checkName(names.target);
    checkFolder(folder);
    const auto found = find(names.source);
    // Both names must lead to the same entry. With foldsCase, "a.jpg" to "A.jpg" passes; without
    // it, the target is either absent or another entry, and the call is refused.
    if (found == m_entries.end() || find(names.target) != found) {
        throw PlatformError(engine::kFileAlreadyExists, names.target + " is another name");
    }
    // Copied out first, because erase destroys the entry. Inode and times stay as they were.
    const Entry entry = found->second;
    m_entries.erase(found);
    m_entries[names.target] = entry;
}

}  // namespace testing_support

namespace testing_support {

std::optional<engine::FileIdentity> MemoryFileOperations::identify(const std::string& folder,
                                                                   const std::string& name) {
    checkName(name);
    checkFolder(folder);
    // Looks for the exact spelling even when foldsCase is set.
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    // The device and the inode both depend on m_mounts: at 1 the inode is the entry's own, at 2 it
    // is kInodesEachMount higher. An identity taken before m_mounts changes therefore no longer
    // matches afterwards.
    const Entry& entry = found->second;
    return engine::FileIdentity{.device = m_mounts,
                                .inode = entry.inode + (m_mounts - 1) * kInodesEachMount,
                                .size = static_cast<std::int64_t>(entry.bytes.size()),
                                .modified = entry.modified,
                                .changed = entry.changed};
}

void MemoryFileOperations::removeCopy(const std::string& folder, const std::string& name,
                                      const engine::FileIdentity& made) {
    begin("remove " + name);
    checkName(name);
    checkFolder(folder);
    // Called only for its errors, so that a missing name is reported as not found rather than as a
    // mismatch.
    source(name);
    // An empty result from identify() also differs from made, so a name that exists only in
    // another letter case is refused.
    if (identify(folder, name) != made) {
        throw PlatformError(engine::kPathFileAccessError, name + " is not the copy made");
    }
    m_entries.erase(name);
}

void MemoryFileOperations::removePartialCopy(const std::string& folder, engine::NamePair names,
                                             const engine::FileIdentity& partial,
                                             const engine::FileIdentity& original) {
    begin("remove partial " + names.target);
    checkName(names.source);
    checkName(names.target);
    checkFolder(folder);
    const Entry& copy = source(names.target);
    const auto from = m_entries.find(names.source);
    // Every condition must hold before anything is deleted: the target is a file and still the
    // partial one, the original is unchanged, and the copy is a beginning of it. "hel" against
    // "hello" passes, as does an empty copy; "help" does not.
    if (copy.kind != Kind::kFile || identify(folder, names.target) != partial ||
        from == m_entries.end() || identify(folder, names.source) != original ||
        !from->second.bytes.starts_with(copy.bytes)) {
        throw PlatformError(engine::kPathFileAccessError, names.target + " is not a partial copy");
    }
    m_entries.erase(names.target);
}

int MemoryFileOperations::removeHiddenLeftovers(const std::string& folder,
                                                const std::string& prefix) {
    begin("leftovers " + prefix);
    checkFolder(folder);
    int removed = 0;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // Only files whose names go on after the prefix are leftovers, and an empty prefix, which
        // every name starts with, removes nothing. With ".tmp-", ".tmp-1" goes and ".tmp-" stays.
        const bool leftover = entry->second.kind == Kind::kFile && !prefix.empty() &&
                              entry->first.size() > prefix.size() &&
                              entry->first.starts_with(prefix);
        removed += leftover ? 1 : 0;
        // erase returns the entry after the removed one; advancing the erased iterator itself
        // would be undefined.
        entry = leftover ? m_entries.erase(entry) : std::next(entry);
    }
    return removed;
}

}  // namespace testing_support
