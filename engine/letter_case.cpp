// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/letter_case.h"

#include <algorithm>

namespace engine {

namespace {

// Plain range checks keep the locale out of it: bytes outside ASCII, such as those of a UTF-8 "É",
// never count as letters.
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr char kCaseBit = 'a' - 'A';

}  // namespace

std::string foldedAscii(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        c = isUpper(c) ? static_cast<char>(c + kCaseBit) : c;
    }
    return folded;
}

// "IMG_1.jpg" becomes "img_1.JPG"; a name without ASCII letters comes back unchanged, so it can't
// show whether a folder folds case.
std::string withCaseSwapped(const std::string& name) {
    std::string swapped = name;
    for (char& c : swapped) {
        if (isUpper(c)) {
            c = static_cast<char>(c + kCaseBit);
        } else if (isLower(c)) {
            c = static_cast<char>(c - kCaseBit);
        }
    }
    return swapped;
}

// The result points into `names`, so it lasts only while that vector is unchanged; nullptr when no
// name holds an ASCII letter.
const std::string* caseSample(const std::vector<std::string>& names) {
    const auto found = std::find_if(names.begin(), names.end(), [](const std::string& name) {
        return std::any_of(name.begin(), name.end(),
                           [](char c) { return isUpper(c) || isLower(c); });
    });
    return found == names.end() ? nullptr : &*found;
}

}  // namespace engine
