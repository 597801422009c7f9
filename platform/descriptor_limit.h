// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace platform {

/// Lets this process open as many files as its hard limit allows, up to `most`: a pass keeps
/// its copies open until they are named together, and copies ahead, as many as its soft limit
/// leaves room for (often only 1,024 by default). Safe here: nothing in the program waits on
/// descriptors with select(), and it starts no other program that might. Never lowers it.
void raiseDescriptorLimit(unsigned long most = 65536) noexcept;

/// How a run shares out the descriptors this process may still open beside those open now: a
/// copy waiting for its name holds one, a copy being made ahead two (its source and itself), and
/// some are kept for the rest of the program (a listing, an icon, a font while the progress window
/// paints, the folder's flush) and for the copy being made in its turn.
struct DescriptorShare {
    std::size_t waiting = 1;  ///< copies that may wait for their names at once, at least one
    std::size_t ahead = 0;    ///< copies that may be made ahead at once
};

/// The share for at most `mostWaiting` waiting copies and `mostAhead` made ahead: the copies
/// ahead get an eighth of the descriptors to be had at most, the waiting ones the rest.
DescriptorShare shareDescriptors(std::size_t mostWaiting, std::size_t mostAhead) noexcept;

}  // namespace platform
