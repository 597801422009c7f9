// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/private_state_home.h"

#include <cstdlib>

namespace testing_support {

// Saves an environment variable for its destructor to restore, and points XDG_STATE_HOME at a
// temporary folder. The name's pointer is kept, not the text, so it must outlive the object.
KeptVariable::KeptVariable(const char* name) : m_name(name) {
    // A variable set to nothing is kept as an empty string, distinct from an unset one.
    if (const char* value = std::getenv(name)) {
        m_value = value;
    }
}

KeptVariable::~KeptVariable() {
    if (m_value) {
        ::setenv(m_name, m_value->c_str(), 1);
    } else {
        ::unsetenv(m_name);
    }
}

// The members are built before this body runs, so the old value is already saved.
PrivateStateHome::PrivateStateHome() {
    ::setenv("XDG_STATE_HOME", m_folder.path().c_str(), 1);
}

}  // namespace testing_support
