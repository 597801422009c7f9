// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pass_fixture.h"

namespace testing_support {

// Resets one flag per name, so fill `names` first; an index outside them, even negative, throws
// std::out_of_range.
void ListInputs::select(std::initializer_list<int> indexes) {
    selected.assign(names.size(), false);
    for (int i : indexes) {
        selected.at(static_cast<std::size_t>(i)) = true;
    }
}

}  // namespace testing_support
