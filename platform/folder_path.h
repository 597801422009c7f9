// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace platform {

/// Folder paths as the browser shows them: absolute, '/'-separated, no trailing '/' except for
/// the root "/". All functions here are lexical; none touches the file system.

/// `path` made absolute against `base` (itself absolute), with repeated '/', "." and ".." folded
/// away and no trailing '/'. ".." above the root stays at the root.
std::string normalizeFolderPath(const std::string& path, const std::string& base = "/");

/// `folder` joined with the bare name `name`.
std::string childPath(const std::string& folder, const std::string& name);

/// Whether `path` is `ancestor` or lies below it (both normalized).
bool isSameOrBelow(const std::string& path, const std::string& ancestor);

/// The chain of folders from `root` down to `path`, both included: for root "/" and path
/// "/home/kim", {"/", "/home", "/home/kim"}. `path` must be `root` or lie below it; when it does
/// not, the chain starts at "/".
std::vector<std::string> folderChain(const std::string& root, const std::string& path);

/// The last name of `path` ("kim" for "/home/kim"); "/" for the root.
std::string lastName(const std::string& path);

}  // namespace platform
