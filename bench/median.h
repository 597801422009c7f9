// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace bench {

/// The median of `values` (the upper one of the two middle values for an even count). Throws
/// std::runtime_error when there are none: a benchmark with no figures has nothing to print.
template <typename T>
T median(std::vector<T> values) {
    if (values.empty()) {
        throw std::runtime_error("no figures to take the median of");
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
