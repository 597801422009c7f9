// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_path.h"

namespace platform {

// Works on folder paths as text alone, without asking the file system, so links are not resolved
// and nothing need exist. Normalizing yields an absolute path without doubled or trailing slashes,
// the form the other functions' comparisons and cuts rely on. With base "/a/b", "../c" becomes
// "/a/c".
std::string normalizeFolderPath(const std::string& path, const std::string& base) {
    const std::string whole = !path.empty() && path.front() == '/' ? path : base + "/" + path;
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos) {
            end = whole.size();
        }
        const std::string name = whole.substr(start, end - start);
        if (name == "..") {
            // At the root ".." has nothing to remove and is dropped, so "/../a" gives "/a".
            if (!names.empty()) {
                names.pop_back();
            }
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    if (names.empty()) {
        return "/";
    }
    std::string result;
    for (const std::string& name : names) {
        result += '/';
        result += name;
    }
    return result;
}

std::string childPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool isSameOrBelow(const std::string& path, const std::string& ancestor) {
    if (ancestor == "/") {
        return !path.empty() && path.front() == '/';
    }
    // The byte after the match must be a slash or the end; otherwise "/home/ab" would pass as
    // below "/home/a".
    return path.compare(0, ancestor.size(), ancestor) == 0 &&
           (path.size() == ancestor.size() || path[ancestor.size()] == '/');
}

std::vector<std::string> folderChain(const std::string& root, const std::string& path) {
    // A path outside `root` gets its chain from "/" instead.
    const std::string top = isSameOrBelow(path, root) ? root : std::string("/");
    std::vector<std::string> chain{top};
    if (path.size() > top.size()) {
        // Starts past the top's own slash. For root "/a" and path "/a/b/c" the search begins at 3,
        // giving "/a", "/a/b", "/a/b/c".
        std::size_t position = top == "/" ? 1 : top.size() + 1;
        for (;;) {
            const std::size_t end = path.find('/', position);
            if (end == std::string::npos) {
                chain.push_back(path);
                break;
            }
            chain.push_back(path.substr(0, end));
            position = end + 1;
        }
    }
    return chain;
}

std::string lastName(const std::string& path) {
    if (path == "/") {
        return path;
    }
    // Without a slash, rfind's npos plus 1 wraps to 0 and the whole string is returned.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace platform
