// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "tests/support/pass_fixture.h"

namespace faults {

/// The three ways the pass treats an old file: copied and kept; moved by one rename; and, for
/// an old file with another hard link, copied, flushed and then deleted.
enum class Mode { kKeep, kMove, kMoveLinked };

inline constexpr Mode kModes[] = {Mode::kKeep, Mode::kMove, Mode::kMoveLinked};

inline const char* nameOf(Mode mode) {
    switch (mode) {
        case Mode::kKeep:
            return "keep ticked";
        case Mode::kMove:
            return "keep not ticked";
        case Mode::kMoveLinked:
            return "keep not ticked, old files with other hard links";
    }
    return "";
}

/// Sets the keep option for `mode`; for kMoveLinked gives every listed file a second hard link
/// in `links`, a folder of the same file system outside the pass's folder.
void prepare(Mode mode, testing_support::JpgRequest& inputs, const std::string& links);

}  // namespace faults
