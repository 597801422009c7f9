// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hidden_name.h"

#include <random>

namespace platform {

std::string hiddenTemporaryName() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int kRandomLength = 10;
    // Seeded once per thread: the kernel's randomness is asked for only the first time.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
    std::string name = ".~";
    for (int i = 0; i < kRandomLength; ++i) {
        name += kAlphabet[pick(generator)];
    }
    return name;
}

}  // namespace platform
