// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/contents_difference.h"
#include "tests/support/pass_fixture.h"

namespace faults {

/// The new name each old file is to get, old name to new.
using Renames = std::map<std::string, std::string>;

/// What is wrong with `after`, a folder's contents once a pass (finished, failed or killed)
/// has given the files of `before` the new names of `renames`. Every file of `before` must
/// still hold all its bytes under its old name or its new one, and every entry of `after` must
/// hold exactly what one of the files that may be under that name holds: a partial copy, a
/// leftover temporary (hidden or not) or any other stray entry is a problem. Empty when the
/// folder is whole.
std::vector<std::string> wholenessProblems(const testing_support::Contents& before,
                                           const Renames& renames,
                                           const testing_support::Contents& after);

/// As wholenessProblems, where a file of a cycle may also be whole under its visible temporary
/// name (the pass stopped while it was parked there), one at most.
std::vector<std::string> wholenessProblemsWithParking(const testing_support::Contents& before,
                                                      const Renames& renames,
                                                      const testing_support::Contents& after);

/// `count` names made by `format` (printf, one int) from the numbers `first` onwards.
std::vector<std::string> namesNumbered(const char* format, int first, int count);

/// The renames a pass with the given texts gives `names`, numbered from `first` in order.
Renames numberedRenames(const std::vector<std::string>& names, int first, const std::string& before,
                        const std::string& extension);

/// What a folder that held `before` holds once a pass over `names` (in list order, numbered
/// "1.jpg" onwards with empty name parts) has done its first `done` files and touched no other:
/// their copies, and every old file that is not yet done or is kept.
testing_support::Contents contentsAfterFirst(const testing_support::Contents& before,
                                             const std::vector<std::string>& names, size_t done,
                                             bool keep);

using testing_support::printable;

}  // namespace faults
