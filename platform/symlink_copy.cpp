#include "platform/symlink_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/attribute_copy.h"
#include "platform/hidden_name.h"
#include "platform/no_replace_move.h"
#include "platform/platform_error.h"

namespace platform {

namespace {

constexpr int kNameAttempts = 100;

std::string readLink(int dirFd, const std::string& name, const struct stat& source) {
    // Some file systems report a size of 0 for links; a link that changed may have grown.
    std::string contents(std::max<size_t>(static_cast<size_t>(source.st_size) + 1, PATH_MAX), '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(dirFd, name.c_str(), contents.data(), contents.size());
        if (n < 0) {
            throw errnoError(errno, "copy: reading the link");
        }
        if (static_cast<size_t>(n) < contents.size()) {
            contents.resize(static_cast<size_t>(n));
            return contents;
        }
        contents.resize(contents.size() * 2);
    }
}

std::string makeHiddenLink(int dirFd, const std::string& contents) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = hiddenTemporaryName();
        if (::symlinkat(contents.c_str(), dirFd, name.c_str()) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            throw errnoError(errno, "copy: creating the link");
        }
    }
    throw errnoError(EEXIST, "copy: no free temporary name");
}

// Removes the temporary link unless it has been moved to its name.
class TemporaryLink {
public:
    TemporaryLink(int dirFd, std::string name) : m_dirFd(dirFd), m_name(std::move(name)) {}
    ~TemporaryLink() {
        if (!m_name.empty()) {
            ::unlinkat(m_dirFd, m_name.c_str(), 0);
        }
    }
    TemporaryLink(const TemporaryLink&) = delete;
    TemporaryLink& operator=(const TemporaryLink&) = delete;

    const std::string& name() const { return m_name; }
    void release() { m_name.clear(); }

private:
    int m_dirFd;
    std::string m_name;
};

}  // namespace

void copySymlink(int dirFd, const std::string& sourceName, const struct stat& source,
                 const std::string& targetName, bool& noReplaceRename) {
    const std::string contents = readLink(dirFd, sourceName, source);
    TemporaryLink link(dirFd, makeHiddenLink(dirFd, contents));
    copyLinkAttributes(dirFd, link.name(), source);
    moveTemporaryInPlace(dirFd, link.name(), targetName, noReplaceRename);
    link.release();
}

}  // namespace platform
