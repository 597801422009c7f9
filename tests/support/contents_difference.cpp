// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/contents_difference.h"

#include <algorithm>
#include <cstdio>

namespace testing_support {

namespace {

// Builds the text a failed comparison of two folders prints: both listings, then the first
// differing byte of each entry they share. Names pass through printable, so that odd bytes in them
// stay visible. Equal contents give an empty string.
std::string hexByte(unsigned char byte) {
    char shown[5];
    std::snprintf(shown, sizeof shown, "0x%02x", byte);
    return shown;
}

std::string listing(const Contents& contents) {
    if (contents.empty()) {
        return "nothing";
    }
    std::string shown;
    for (const auto& [name, bytes] : contents) {
        shown += (shown.empty() ? "" : ", ") + printable(name) + " (" +
                 (bytes == kFolderMark ? std::string("folder")
                                       : std::to_string(bytes.size()) + " bytes") +
                 ")";
    }
    return shown;
}

std::string firstDifference(const std::string& found, const std::string& wanted) {
    // With both ends given, the search stops at the end of the shorter string. "abc" against
    // "abcd" gives offset 3, where byteAt reports "its end" for the first and 0x64 for the second.
    const auto [at, _] = std::mismatch(found.begin(), found.end(), wanted.begin(), wanted.end());
    const size_t offset = static_cast<size_t>(at - found.begin());
    const auto byteAt = [offset](const std::string& bytes) {
        return offset < bytes.size() ? hexByte(static_cast<unsigned char>(bytes[offset]))
                                     : std::string("its end");
    };
    return "first differs at byte " + std::to_string(offset) + ": " + byteAt(found) + " against " +
           byteAt(wanted);
}

}  // namespace

std::string printable(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the range test below
        // as intended only by luck.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            // Drops the "0x" of hexByte: a newline becomes \x0a.
            shown += "\\x" + hexByte(byte).substr(2);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string contentsDifference(const Contents& found, const Contents& wanted) {
    if (found == wanted) {
        return {};
    }
    std::string shown = "  found:  " + listing(found) + "\n  wanted: " + listing(wanted) + "\n";
    // A name that only one side has already shows in the listings, so only shared names are
    // compared.
    for (const auto& [name, bytes] : found) {
        const auto other = wanted.find(name);
        if (other != wanted.end() && other->second != bytes) {
            shown += "  " + printable(name) + ": " + firstDifference(bytes, other->second) + "\n";
        }
    }
    return shown;
}

}  // namespace testing_support
