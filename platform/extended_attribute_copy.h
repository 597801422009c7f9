// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

/// Gives the open file `to` every extended attribute of the open file `from`: the tags, ratings
/// and comments desktops keep in user.* attributes, and the file's access control list
/// (system.posix_acl_access), which a rename would have kept; a source without a list of its
/// own leaves the copy without one, whatever the folder's default list gave it, so that the
/// copy is never readable by more people than the original. Attributes only privilege may
/// set (security.*, trusted.*) are copied where this process has it and otherwise left to the
/// system, as the owner is, and so is what the file system holds no place for (isNotKept). Any
/// other failure throws PlatformError: a copy that would quietly
/// lose what the file carried is no copy.
void copyExtendedAttributes(int from, int to);

}  // namespace platform
