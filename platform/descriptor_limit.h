// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

/// Lets this process open as many files as its hard limit allows, up to `most`: a pass keeps
/// its copies open until they are named together, and copies ahead, as many as its soft limit
/// leaves room for (often only 1,024 by default). Safe here: nothing in the program waits on
/// descriptors with select(), and it starts no other program that might. Never lowers it.
void raiseDescriptorLimit(unsigned long most = 65536) noexcept;

}  // namespace platform
