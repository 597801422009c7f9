// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include "platform/folder_capabilities.h"

namespace platform {

/// What the file operations have found out about the file system they last worked on, so that a
/// pass over many files does not ask again for each file. Kept by PosixFileOperations across
/// its runs; used by one thread at a time.
class DeviceMemory {
public:
    /// `allowed` bounds what may be used: a capability cleared there is never tried.
    explicit DeviceMemory(const FolderCapabilities& allowed)
        : m_allowed(allowed), m_capabilities(allowed) {}

    /// The capabilities of `device`: what was found of it, or all that is allowed for a device
    /// not met last.
    FolderCapabilities& capabilitiesFor(dev_t device) {
        if (!m_haveDevice || m_device != device) {
            m_haveDevice = true;
            m_device = device;
            m_capabilities = m_allowed;
            m_namingWorks = false;
        }
        return m_capabilities;
    }
    /// The capabilities of the device met last, if it is `device`.
    const FolderCapabilities* capabilitiesOf(dev_t device) const noexcept {
        return m_haveDevice && m_device == device ? &m_capabilities : nullptr;
    }

    /// The capabilities of the device met last.
    FolderCapabilities& metLast() noexcept { return m_capabilities; }

    /// A copy has been named on the device met last, so the way it was named works there and
    /// later copies may wait to be named together.
    bool namingWorks() const noexcept { return m_namingWorks; }
    void namingWorked() noexcept {
        m_namingWorks = true;
        // Linking by descriptor is a privilege of the process, not of a file system.
        m_allowed.linkByDescriptor = m_allowed.linkByDescriptor && m_capabilities.linkByDescriptor;
    }

private:
    FolderCapabilities m_allowed;
    bool m_haveDevice = false;
    dev_t m_device = 0;
    FolderCapabilities m_capabilities;  ///< of m_device
    bool m_namingWorks = false;
};

}  // namespace platform
