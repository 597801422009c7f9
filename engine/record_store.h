// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Where the program keeps the record of its last pass (see PassRecord): one per running
/// program, held by it for as long as it runs. Throws PlatformError where a function says so.
class RecordStore {
public:
    virtual ~RecordStore() = default;

    /// Replaces the record with `text`, which is on the disk before this returns.
    virtual void save(const std::string& text) = 0;
    /// Overwrites the record's bytes at `offset` with `bytes`, on the disk before this returns.
    virtual void amend(std::size_t offset, const std::string& bytes) = 0;
    /// Removes the record, if there is one: the program keeps nothing between runs.
    virtual void remove() noexcept = 0;
};

}  // namespace engine
