// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The pure rules of numbering: the start value read from what the user typed, the number text
// with its leading zeros, and the target file's name. Texts are UTF-8; file names are raw bytes.

namespace engine {

/// The running number: a 16-bit signed integer. Arithmetic that leaves its range fails.
using RunningNumber = std::int16_t;

/// Reads the start value the way the platform reads a number from text: leading blanks skipped,
/// an optional sign, digits with an optional decimal point and exponent, stopping at the first
/// character that cannot continue the number (none in front reads as 0). Full-width digits,
/// signs, point and blank read as their ASCII forms. The value is rounded half to even.
/// Throws engine::PlatformError (kOverflow) when the result lies outside the running number.
RunningNumber startValue(std::string_view startText);

/// The running number plus one. Throws engine::PlatformError (kOverflow) past 32767.
RunningNumber nextNumber(RunningNumber number);

/// The width of a typed text: its number of characters (Unicode code points), not bytes.
int textWidth(std::string_view utf8Text);

/// `number` in decimal with the leading zeros that `width` gives it: enough to make `width`
/// digits for widths 2 to 4, none for other widths; a negative number counts as a single digit.
std::string numberText(int number, int width);

/// The parts of a new name, exactly as typed.
struct NameParts {
    std::string textBefore;
    std::string textAfter;
    std::string extension;
};

/// text before + number text + text after + "." + extension, with nothing added or removed.
std::string targetFileName(const NameParts& parts, std::string_view numberText);

}  // namespace engine
