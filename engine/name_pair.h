// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace engine {

/// The old and the new name of one copy or move, both single names inside the same folder.
/// Written `{.source = old, .target = new}` at the call, so that the two cannot be swapped
/// unseen. It refers to the caller's strings and lives no longer than the call.
struct NamePair {
    const std::string& source;
    const std::string& target;
};

/// The old and the new name of a copy still to be made, held for later.
struct NamesOfCopy {
    std::string source;
    std::string target;
};

}  // namespace engine
