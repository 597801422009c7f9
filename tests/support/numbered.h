// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

/// `text` followed by `number` in decimal: numbered("f", 7) is "f7".
///
/// Written as an append rather than as `"f" + std::to_string(7)`: that operator+ inserts the
/// literal in front of the number's string, and GCC 12's optimiser, once it has inlined the
/// insert, reports a memcpy that may overlap (-Wrestrict) although the two never do.
inline std::string numbered(std::string_view text, std::size_t number) {
    std::string result(text);
    result += std::to_string(number);
    return result;
}

}  // namespace testing_support
