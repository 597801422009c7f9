// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file's extended attributes as the tests set and compare them.

#include <cstdint>
#include <map>
#include <string>

namespace testing_support {

/// Every extended attribute of the entry at `path` itself (a link's own, not its target's),
/// name to value.
std::map<std::string, std::string> extendedAttributes(const std::string& path);

/// Sets one; false, with errno set, when the file system refuses.
bool setExtendedAttribute(const std::string& path, const std::string& name,
                          const std::string& value);

/// An access control list in the kernel's system.posix_acl_access form: the owner, group and
/// others with the given permission bits (4 read, 2 write, 1 execute), and the named user
/// `uid` with `userBits`, masked by `maskBits`.
std::string accessControlList(unsigned owner, unsigned group, unsigned other, uint32_t uid,
                              unsigned userBits, unsigned maskBits);

/// Tags, a rating, an empty value and a binary one of a kilobyte, as a photo manager would
/// leave on a file; set on `path`. False, with errno set, on a file system without them.
bool setPhotoManagerAttributes(const std::string& path);

}  // namespace testing_support
