// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "engine/platform_error.h"

namespace engine {

/// What kept a record from being written, for the words of the question before a pass that would
/// run without one.
enum class RecordTrouble {
    kOther,         ///< anything else; the error number says what (68: the drive is gone)
    kNoRoom,        ///< the drive is full, or the user's quota spent (61)
    kNotWritable,   ///< a read-only drive, or a folder the user may not write or enter (70)
    kLink,          ///< the state folder, or a folder the program made on the way, is a link (75)
    kNotAFolder,    ///< a file or another thing stands where that folder should be (76)
    kOthersFolder,  ///< the state folder belongs to another user, or the program would have to
                    ///< make it inside another user's folder (70)
    kOpenToOthers,  ///< the state folder is the user's, but group or others may write it (70)
};

/// A record that could not be written, and why: `folder` is the state folder it was to be kept
/// in. Its number() follows the list above; what() is the system's own detail.
class RecordNotKept : public PlatformError {
public:
    RecordNotKept(const PlatformError& error, std::string folder, RecordTrouble trouble)
        : PlatformError(error), m_folder(std::move(folder)), m_trouble(trouble) {}

    const std::string& folder() const noexcept { return m_folder; }
    RecordTrouble trouble() const noexcept { return m_trouble; }

private:
    std::string m_folder;
    RecordTrouble m_trouble;
};

/// Where the program keeps the record of its last pass (see PassRecord): one per running
/// program, held by it for as long as it runs. Throws PlatformError where a function says so.
class RecordStore {
public:
    virtual ~RecordStore() = default;

    /// Replaces the record with `text`, which is on the disk before this returns. When it
    /// throws, no part of `text` is kept, and the record before it stays as it was.
    virtual void save(const std::string& text) = 0;
    /// Overwrites the record's bytes at `offset` with `bytes`, on the disk before this returns.
    virtual void amend(std::size_t offset, const std::string& bytes) = 0;
    /// Removes the record, if there is one: the program keeps nothing between runs.
    virtual void remove() noexcept = 0;
};

}  // namespace engine
