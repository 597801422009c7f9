// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Names compared as a folder that folds letter case compares them, as far as the pass needs it:
// ASCII letters only, which every such file system folds. Two names equal this way are one name
// there; every other pair the file system's look-up decides.

namespace engine {

/// `name` with every ASCII capital letter made small; every other byte as it is.
std::string foldedAscii(const std::string& name);

/// `name` with the case of every ASCII letter changed.
std::string withCaseSwapped(const std::string& name);

/// The first of `names` that holds an ASCII letter, for asking a folder how it compares names;
/// nullptr when none does.
const std::string* caseSample(const std::vector<std::string>& names);

}  // namespace engine
