// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/number_text.h"

namespace engine {

/// Refuses name parts that give names no user means, before any file is touched: a box holding
/// '/' (no single file name can), a control character (U+0000 to U+001F, U+007F: a pasted tab or
/// line break, shown as a blank in the box), or a text before the number that begins with '.',
/// which would make every new file hidden. Throws PlatformError (kBadFileName) whose cause names
/// the box; returns when the parts are fit to be joined into names.
void checkNameParts(const NameParts& parts);

}  // namespace engine
