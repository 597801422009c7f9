// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/folder_listing.h"

namespace browser {

/// How the lists order names: ascending without regard to case, the way QString::compare with
/// Qt::CaseInsensitive orders them, and names equal that way by their raw bytes, so that the
/// order of a folder's names is always the same.

/// `name` with every character simply case folded: the key the lists sort and match by.
/// Comparing two keys code unit by code unit gives QString::compare's case-insensitive order.
QString foldedName(const QString& name);

/// The decoded form of a raw file name, for showing and matching.
QString decodedName(const std::string& raw);

/// The names of `entries` that are not hidden, in the lists' order (a SortedNames used once).
std::vector<std::string> visibleNamesInOrder(std::vector<platform::ListingEntry> entries);

}  // namespace browser
