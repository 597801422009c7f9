// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/identity_look_ahead.h"

#include <system_error>
#include <utility>

#include "platform/file_name.h"
#include "platform/identity_lookup.h"

namespace platform {

void IdentityLookAhead::start(int dirFd, std::vector<std::string> names) {
    drop();
    m_names = std::move(names);
    try {
        m_thread = std::jthread([this, dirFd] {
            try {
                // A name that is no file name is never looked up: identifyEach() refuses it
                // when asked, and the plan names its file.
                for (const std::string& name : m_names) {
                    checkFileName(name, "identify: name");
                }
                m_found = identifyEach(dirFd, m_names);
                m_index.reserve(m_names.size());
                for (std::size_t i = 0; i < m_names.size(); ++i) {
                    m_index.emplace(m_names[i], i);
                }
            } catch (...) {
                // Whatever it was is met again when the names are looked up where they are
                // needed, and reported there.
                m_failed = true;
            }
        });
    } catch (const std::system_error&) {
        m_names.clear();
    }
}

std::optional<std::vector<std::optional<engine::FileIdentity>>> IdentityLookAhead::take(
    const std::vector<std::string>& names) {
    if (!m_thread.joinable() && m_names.empty()) {
        return std::nullopt;
    }
    finish();
    std::optional<std::vector<std::optional<engine::FileIdentity>>> taken;
    if (!m_failed) {
        taken.emplace();
        taken->reserve(names.size());
        for (const std::string& name : names) {
            const auto at = m_index.find(name);
            if (at == m_index.end()) {
                taken.reset();
                break;
            }
            taken->push_back(m_found[at->second]);
        }
    }
    drop();
    return taken;
}

void IdentityLookAhead::finish() noexcept {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void IdentityLookAhead::drop() noexcept {
    // Called before every change of a pass: cheap when there is nothing to drop.
    finish();
    if (!m_names.empty()) {
        m_index = {};
        m_found = {};
        m_names = {};
    }
    m_failed = false;
}

}  // namespace platform
