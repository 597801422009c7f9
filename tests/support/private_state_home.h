// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace testing_support {

/// Remembers the environment variable `name` as it is now, and gives it that value back (or
/// unsets it again) when the object goes, however the test that changed it ended.
class KeptVariable {
public:
    explicit KeptVariable(const char* name);
    ~KeptVariable();
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

/// A fresh folder that XDG_STATE_HOME names while the object lives, so that what the program's
/// code keeps there (a pass's record, left behind when a test is killed or crashes) never lands
/// in the state folder of whoever runs the tests, also by hand outside CTest, where the program
/// would offer to put it right at its next start. Every test program's main() makes one before
/// anything else (test_main.cpp, qt_test_main.h, window_test_main.h); a test may still point
/// XDG_STATE_HOME at a folder of its own. The programs a test starts inherit it.
class PrivateStateHome {
public:
    PrivateStateHome();

    const std::string& path() const { return m_folder.path(); }

private:
    KeptVariable m_before{"XDG_STATE_HOME"};
    TempFolder m_folder;  ///< removed, with what it holds, before the variable is given back
};

}  // namespace testing_support
