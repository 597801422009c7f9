// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform_error.h"

namespace engine {

namespace {

// One character of the start text, with full-width forms (U+FF01..U+FF5E, U+3000) folded to
// their ASCII twins, as a Japanese input method often types them.
struct Character {
    char32_t code;
    std::size_t length;  // bytes it took
};

Character decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        code = lead & 0x1F;
    }
    if (at + length > text.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code >= 0xFF01 && code <= 0xFF5E) {
        code = code - 0xFF01 + U'!';
    } else if (code == 0x3000) {
        code = U' ';
    }
    return {code, length};
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}
bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The leading number of `text` as plain ASCII ("-12.5e3"), or "" when it has none.
std::string leadingNumber(std::string_view text) {
    std::string number;
    std::size_t at = 0;
    auto peek = [&] { return at < text.size() ? decodeAt(text, at) : Character{0, 0}; };

    while (at < text.size() && isBlank(peek().code)) {
        at += peek().length;
    }
    if (const Character c = peek(); c.code == U'+' || c.code == U'-') {
        number += static_cast<char>(c.code);
        at += c.length;
    }
    bool digits = false;
    bool point = false;
    for (Character c = peek(); c.length != 0; c = peek()) {
        if (isDigit(c.code)) {
            digits = true;
        } else if (c.code == U'.' && !point) {
            point = true;
        } else {
            break;
        }
        number += static_cast<char>(c.code);
        at += c.length;
    }
    if (!digits) {
        return {};
    }
    // An exponent counts only when digits follow it; "12e" reads as 12.
    if (const Character e = peek(); e.code == U'e' || e.code == U'E') {
        std::size_t after = at + e.length;
        std::string exponent = "e";
        if (after < text.size()) {
            const Character sign = decodeAt(text, after);
            if (sign.code == U'+' || sign.code == U'-') {
                exponent += static_cast<char>(sign.code);
                after += sign.length;
            }
        }
        bool exponentDigits = false;
        while (after < text.size() && isDigit(decodeAt(text, after).code)) {
            exponent += static_cast<char>(decodeAt(text, after).code);
            after += decodeAt(text, after).length;
            exponentDigits = true;
        }
        if (exponentDigits) {
            number += exponent;
        }
    }
    return number;
}

// Whether `number` (as leadingNumber gives it) is smaller than 1 in size. A number too far from
// zero to be read is then one too close to it, an underflow that rounds to 0.
bool isBelowOne(const std::string& number) {
    const std::size_t e = number.find('e');
    const std::string_view mantissa = std::string_view(number).substr(0, e);
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos) {
        point = mantissa.size();
    }
    // The power of ten of the first digit that is not 0.
    long long magnitude = 0;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (isDigit(static_cast<unsigned char>(mantissa[i])) && mantissa[i] != '0') {
            magnitude = i < point ? static_cast<long long>(point - i - 1)
                                  : -static_cast<long long>(i - point);
            break;
        }
    }
    if (e == std::string::npos) {
        return magnitude < 0;
    }
    const std::size_t digits = number[e + 1] == '+' ? e + 2 : e + 1;
    long long exponent = 0;
    const auto [end, error] =
        std::from_chars(number.data() + digits, number.data() + number.size(), exponent);
    if (error == std::errc::result_out_of_range) {
        return number[e + 1] == '-';
    }
    return magnitude + exponent < 0;
}

[[noreturn]] void overflow(const std::string& what) {
    throw engine::PlatformError(engine::kOverflow, "overflow: " + what);
}

}  // namespace

RunningNumber startValue(std::string_view startText) {
    const std::string number = leadingNumber(startText);
    if (number.empty()) {
        return 0;
    }
    // from_chars takes no '+' and reads the point the same way in every locale.
    const std::size_t skip = number[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] =
        std::from_chars(number.data() + skip, number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (isBelowOne(number)) {
            return 0;
        }
        overflow("start value " + number);
    }
    if (error != std::errc() || end != number.data() + number.size()) {
        return 0;
    }
    // Round half to even, whatever the floating-point environment says.
    double rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(rounded, 2.0) != 0.0) {
        rounded -= std::copysign(1.0, value);
    }
    if (!(rounded >= std::numeric_limits<RunningNumber>::min() &&
          rounded <= std::numeric_limits<RunningNumber>::max())) {
        overflow("start value " + number);
    }
    return static_cast<RunningNumber>(rounded);
}

RunningNumber nextNumber(RunningNumber number) {
    if (number == std::numeric_limits<RunningNumber>::max()) {
        overflow("running number past 32767");
    }
    return static_cast<RunningNumber>(number + 1);
}

int textWidth(std::string_view utf8Text) {
    int width = 0;
    for (const char c : utf8Text) {
        // Every byte but a continuation byte starts a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++width;
        }
    }
    return width;
}

std::string numberText(int number, int width) {
    std::string digits = std::to_string(number);
    if (width < 2 || width > 4) {
        return digits;
    }
    // A negative number counts as below ten: width - 1 zeros go in front of its sign.
    const int counted = number < 10 ? 1 : static_cast<int>(digits.size());
    if (counted < width) {
        digits.insert(0, static_cast<std::size_t>(width - counted), '0');
    }
    return digits;
}

std::string targetFileName(const NameParts& parts, std::string_view numberText) {
    std::string name;
    name.reserve(parts.textBefore.size() + numberText.size() + parts.textAfter.size() + 1 +
                 parts.extension.size());
    name += parts.textBefore;
    name += numberText;
    name += parts.textAfter;
    name += '.';
    name += parts.extension;
    return name;
}

}  // namespace engine
