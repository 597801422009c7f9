// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "engine/platform_error.h"
#include "engine/record_store.h"

namespace testing_support {

/// The record kept in memory: what was saved last, how often, and a failure on demand.
struct MemoryRecordStore final : engine::RecordStore {
    std::optional<std::string> text;  ///< nothing: no record
    int saves = 0;
    bool failing = false;  ///< every save fails, as in a home that cannot be written

    void save(const std::string& bytes) override {
        if (failing) {
            throw engine::PlatformError(engine::kPermissionDenied, "no place for a record");
        }
        text = bytes;
        ++saves;
    }
    void amend(std::size_t offset, const std::string& bytes) override {
        if (!text) {
            throw engine::PlatformError(engine::kFileNotFound, "no record");
        }
        text->replace(offset, bytes.size(), bytes);
    }
    void remove() noexcept override { text.reset(); }
};

}  // namespace testing_support
