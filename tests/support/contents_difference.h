// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "tests/support/temp_folder.h"

namespace testing_support {

/// `name` with control bytes and bytes outside ASCII written as \xNN, for a failure message.
std::string printable(const std::string& name);

/// What a folder held against what a test wanted, for a failure message that explains itself:
/// both lists of names with their sizes, and for each name in both whose bytes differ, where
/// they first differ. Empty when they are the same.
std::string contentsDifference(const Contents& found, const Contents& wanted);

}  // namespace testing_support
