// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hidden_name.h"

#include <algorithm>
#include <random>

namespace platform {

namespace {

// Builds names from a fixed start, a random token drawn once per object and a count that next()
// advances. The static checks use the same lengths and alphabet as the building code, so a change
// to these constants also changes which existing names are recognised. The object only makes
// names; it creates no entries.
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kStart = ".~";
constexpr std::size_t kTokenLength = 5;
constexpr std::size_t kCountLength = 5;
constexpr std::uint32_t kCounts = 36 * 36 * 36 * 36 * 36;

bool inAlphabet(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return kAlphabet.find(c) != std::string_view::npos; });
}

}  // namespace

HiddenNames::HiddenNames() {
    // Seeded once per thread: the kernel's randomness is asked for only the first time.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    m_prefix = kStart;
    for (std::size_t i = 0; i < kTokenLength; ++i) {
        m_prefix += kAlphabet[pick(generator)];
    }
}

std::string HiddenNames::next() {
    std::string name = m_prefix + std::string(kCountLength, '0');
    std::uint32_t count = m_count;
    m_count = (m_count + 1) % kCounts;
    // Writes the count in base 36 from the last character backwards, leaving '0' in front. Adding
    // 26 puts the digits before the letters: 46 gives remainder 10, index 0, 'a', then 1, index
    // 27, '1', so the name ends in "0001a". As the count stays below 36^5, it cannot reach into
    // the prefix.
    for (std::size_t i = name.size(); count != 0; count /= 36) {
        name[--i] = kAlphabet[(count % 36 + 26) % 36];
    }
    return name;
}

bool HiddenNames::isPrefix(std::string_view prefix) noexcept {
    // The length is tested first, so substr cannot throw inside this noexcept function.
    return prefix.size() == kStart.size() + kTokenLength && prefix.starts_with(kStart) &&
           inAlphabet(prefix.substr(kStart.size()));
}

bool HiddenNames::isNameWith(std::string_view prefix, std::string_view name) noexcept {
    return isPrefix(prefix) && name.size() == prefix.size() + kCountLength &&
           name.starts_with(prefix) && inAlphabet(name.substr(prefix.size()));
}

}  // namespace platform
