// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/record_store.h"
#include "platform/unique_fd.h"

namespace platform {

/// Whether opening the state folder makes what is missing on its way.
enum class MakeMissing { kNo, kYes };

/// The program's state folder `path` (absolute), opened to be read and written through the
/// descriptor alone, so that nothing renamed or planted in its path afterwards can redirect it.
///
/// A folder that is missing on the way is made (kYes) only inside a folder the effective user
/// owns, for that user alone (0700), and opened without following a symbolic link, so that a
/// link put in its place in between is refused; the folders that were there already are taken as
/// they are. The state folder itself is never reached through a link, and is used only when it
/// is a folder owned by the effective user that neither group nor others may write. A program
/// started as root on a user's folder thus refuses it, and so does the user on one root made.
///
/// Returns an invalid descriptor when the folder or one on its way is missing and kNo was given.
/// Throws engine::RecordNotKept, naming `path` and the trouble, when the folder cannot be used;
/// nothing in it has then been read, written or removed.
UniqueFd openStateFolder(const std::string& path, MakeMissing make);

/// A RecordNotKept for a failure of `errnoValue` while `what` in the state folder `folder`.
engine::RecordNotKept recordNotKept(int errnoValue, const std::string& what,
                                    const std::string& folder);

}  // namespace platform
