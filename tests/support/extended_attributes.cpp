// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {

// Reads and sets extended attributes for the tests, on the entry itself and not on what a link
// points to. Both the list of names and each value are read through sized, which asks for the
// length, reads, and starts again if the data grew in between. The access control list is built
// byte by byte, as a value that can be set like other attributes.
std::vector<char> sized(const std::string& path, const char* name) {
    for (;;) {
        const ssize_t needed = name == nullptr ? ::llistxattr(path.c_str(), nullptr, 0)
                                               : ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (needed < 0) {
            throw std::runtime_error("cannot read the extended attributes of " + path);
        }
        std::vector<char> buffer(static_cast<size_t>(needed));
        // A call with size 0 would only ask for the length again, so an empty result is not read.
        const ssize_t got = needed == 0 ? 0
                            : name == nullptr
                                ? ::llistxattr(path.c_str(), buffer.data(), buffer.size())
                                : ::lgetxattr(path.c_str(), name, buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<size_t>(got));
            return buffer;
        }
        // ERANGE means the data outgrew the buffer since its length was asked; other errors are
        // final.
        if (errno != ERANGE) {
            throw std::runtime_error("cannot read the extended attributes of " + path);
        }
    }
}

// Writes the lowest byte first, whatever the machine's own order: the value 2 in 4 bytes becomes
// 02 00 00 00.
void append(std::string& to, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        to.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

void appendEntry(std::string& to, uint16_t tag, unsigned bits, uint32_t id) {
    append(to, tag, 2);
    append(to, bits, 2);
    append(to, id, 4);
}

}  // namespace

std::map<std::string, std::string> extendedAttributes(const std::string& path) {
    std::map<std::string, std::string> attributes;
    const std::vector<char> names = sized(path, nullptr);
    for (size_t at = 0; at < names.size();) {
        // Each name in the list ends with a zero byte, where this constructor stops. For "user.a"
        // and "user.b" the position goes 0, 7, 14, and 14 is the end.
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const std::vector<char> value = sized(path, name.c_str());
        attributes[name] = std::string(value.begin(), value.end());
    }
    return attributes;
}

bool setExtendedAttribute(const std::string& path, const std::string& name,
                          const std::string& value) {
    return ::lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

std::string accessControlList(unsigned owner, unsigned group, unsigned other, uint32_t uid,
                              unsigned userBits, unsigned maskBits) {
    constexpr uint32_t kVersion = 2;
    // Only the named user's entry carries a real id. The whole list is 4 + 5 * 8 = 44 bytes.
    constexpr uint32_t kNoId = 0xffffffff;
    std::string acl;
    append(acl, kVersion, 4);
    // In the kernel's order: owner, named users, owning group, mask, others.
    appendEntry(acl, 0x01, owner, kNoId);
    appendEntry(acl, 0x02, userBits, uid);
    appendEntry(acl, 0x04, group, kNoId);
    appendEntry(acl, 0x10, maskBits, kNoId);
    appendEntry(acl, 0x20, other, kNoId);
    return acl;
}

bool setPhotoManagerAttributes(const std::string& path) {
    std::string thumbnail(1000, '\0');
    for (size_t i = 0; i < thumbnail.size(); ++i) {
        // 7 and 256 share no factor, so 1000 bytes hold every byte value, zero included.
        thumbnail[i] = static_cast<char>(i * 7 % 256);
    }
    // Stops at the first refusal, which leaves errno as that call set it.
    return setExtendedAttribute(path, "user.xdg.tags", "京都,寺") &&
           setExtendedAttribute(path, "user.baloo.rating", "8") &&
           setExtendedAttribute(path, "user.xdg.comment", "") &&
           setExtendedAttribute(path, "user.thumbnail", thumbnail);
}

}  // namespace testing_support
