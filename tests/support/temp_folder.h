// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <map>
#include <set>
#include <string>

namespace testing_support {

/// A folder's entries and what each holds, as TempFolder::contents() gives them.
using Contents = std::map<std::string, std::string>;

/// A fresh folder under /tmp (mkdtemp), removed with everything in it when the object goes: the
/// one temporary folder of every test. Names are raw bytes and may name an entry of a sub-folder
/// ("sub/a.jpg"). Every helper throws std::runtime_error when its system call fails, which fails
/// the current test, so a test never goes on from a broken setup.
class TempFolder {
public:
    TempFolder();
    /// A fresh folder holding `files`, each name a file with those bytes.
    explicit TempFolder(const Contents& files);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string pathOf(const std::string& name) const { return m_path + "/" + name; }

    /// Creates the file `name`, which must not exist, holding `bytes`.
    void write(const std::string& name, const std::string& bytes = {}, mode_t mode = 0644) const;
    std::string read(const std::string& name) const;
    void makeFolder(const std::string& name) const;
    void makeLink(const std::string& name, const std::string& target) const;
    /// A named pipe (FIFO): an entry that is neither a file nor a folder.
    void makePipe(const std::string& name) const;
    /// Removes the entry `name`, with everything in it when it is a folder.
    void remove(const std::string& name) const;
    std::string readLink(const std::string& name) const;
    /// Sets access and modification times (seconds, nanoseconds) of the entry itself.
    void setTimes(const std::string& name, timespec atime, timespec mtime) const;
    /// lstat of the entry; fails the test when it does not exist.
    struct stat status(const std::string& name) const;
    bool exists(const std::string& name) const;
    /// Every name in the folder (or in its sub-folder `sub`), hidden ones included, "." and
    /// ".." left out. On a FUSE mount it first waits, for at most 20 s, for the names under
    /// which the FUSE library shows files removed while still open (`.fuse_hidden…`) to go.
    std::set<std::string> entries(const std::string& sub = {}) const;
    /// Every entry of the folder (or of its sub-folder `sub`), hidden ones included, with what
    /// it holds: a file its bytes, a folder kFolderMark, a symbolic link kLinkMark followed by
    /// where it points.
    Contents contents(const std::string& sub = {}) const;

private:
    std::string m_path;
};

/// What contents() shows for a folder, and before the target of a symbolic link.
inline constexpr char kFolderMark[] = "<folder>";
inline constexpr char kLinkMark[] = "-> ";

/// A block of `size` bytes that differ from one offset to the next, so that a shifted or
/// partial copy does not compare equal.
std::string patternBytes(size_t size);

}  // namespace testing_support
