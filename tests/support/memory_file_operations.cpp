// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_file_operations.h"

#include <utility>

#include "temp_folder.h"

namespace testing_support {

using engine::PlatformError;

MemoryFileOperations::MemoryFileOperations(std::string folder) : m_folder(std::move(folder)) {}

void MemoryFileOperations::write(const std::string& name, const std::string& bytes) {
    m_entries[name] = {Kind::kFile, bytes, false};
}
void MemoryFileOperations::writeReadOnly(const std::string& name, const std::string& bytes) {
    m_entries[name] = {Kind::kFile, bytes, true};
}
void MemoryFileOperations::makeFolder(const std::string& name) {
    m_entries[name] = {Kind::kFolder, {}, false};
}
void MemoryFileOperations::makeLink(const std::string& name, const std::string& target) {
    m_entries[name] = {Kind::kLink, target, false};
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

void MemoryFileOperations::failChange(int change, int errorNumber) {
    m_failingChange = change;
    m_failingError = errorNumber;
}

void MemoryFileOperations::makeDurable() {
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
    m_changes.push_back(change);
    if (beforeChange) {
        beforeChange(number);
    }
    if (m_failingChange == number) {
        throw PlatformError(m_failingError, "injected into " + change);
    }
}

const MemoryFileOperations::Entry& MemoryFileOperations::source(const std::string& name) const {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) {
        throw PlatformError(engine::kFileNotFound, "no " + name);
    }
    if (found->second.kind == Kind::kFolder) {
        throw PlatformError(engine::kPathFileAccessError, name + " is a folder");
    }
    return found->second;
}

void MemoryFileOperations::requireAbsent(const std::string& name) const {
    if (m_entries.contains(name)) {
        throw PlatformError(engine::kFileAlreadyExists, name + " exists");
    }
}

void MemoryFileOperations::deleteEntry(const std::string& name) {
    if (source(name).readOnly) {
        throw PlatformError(engine::kPathFileAccessError, name + " is read-only");
    }
    m_entries.erase(name);
}

void MemoryFileOperations::copyFile(const std::string& folder, engine::NamePair names) {
    const std::string& sourceName = names.source;
    const std::string& targetName = names.target;
    begin("copy " + sourceName + " " + targetName);
    checkName(sourceName);
    checkName(targetName);
    checkFolder(folder);
    const Entry copy = source(sourceName);
    requireAbsent(targetName);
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
    const Entry moved = source(sourceName);
    requireAbsent(targetName);
    // A read-only file takes the literal order: its copy is made, then its delete refuses.
    m_entries[targetName] = moved;
    deleteEntry(sourceName);
}

bool MemoryFileOperations::nameExists(const std::string& folder, const std::string& name) {
    ++m_lookUps;
    checkName(name);
    checkFolder(folder);
    return m_entries.contains(name);
}

}  // namespace testing_support
