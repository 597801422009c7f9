// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace windows {

/// Ends the process with `status` once its last window has closed and its event loop has
/// returned: every pass has ended by then and its files are on the disk, so nothing is left to
/// do but leave. Standard output and error are flushed; the application object, the display
/// connection and the platform plugin are not torn down. Qt 6.4's Wayland client can wait for
/// ever in that teardown: its display waits for its event thread to end, while that thread waits
/// in libwayland for a read the main thread prepared and will never complete, so a program that
/// returned from main could hang on a user's desktop. The compositor or X server lets go of a
/// client whose connection closes. A build under AddressSanitizer runs its leak check first, as
/// it would at a normal exit.
[[noreturn]] void endProcess(int status);

}  // namespace windows
