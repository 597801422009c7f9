// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/name_check.h"

#include <algorithm>
#include <utility>

#include "engine/platform_error.h"

namespace engine {

namespace {

// UTF-8 puts none of these bytes inside a longer character, so a byte test finds them all.
bool isControl(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

[[noreturn]] void refuse(Obstacle obstacle, NameBox box, const char* why) {
    FailureCause cause;
    cause.obstacle = obstacle;
    cause.box = box;
    throw PlatformError(kBadFileName, std::string("name parts: ") + why, std::move(cause));
}

}  // namespace

void checkNameParts(const NameParts& parts) {
    const std::pair<const std::string*, NameBox> boxes[] = {
        {&parts.textBefore, NameBox::kTextBefore},
        {&parts.textAfter, NameBox::kTextAfter},
        {&parts.extension, NameBox::kExtension},
    };
    for (const auto& [text, box] : boxes) {
        if (std::ranges::any_of(*text, isControl)) {
            refuse(Obstacle::kControlCharacter, box, "a control character");
        }
        if (text->find('/') != std::string::npos) {
            refuse(Obstacle::kSlash, box, "a '/'");
        }
    }
    // The number follows, so only the text before can put a '.' first.
    if (parts.textBefore.starts_with('.')) {
        refuse(Obstacle::kHiddenName, NameBox::kTextBefore, "a hidden name");
    }
}

}  // namespace engine
