// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as the window tests open it: made on a folder, shown, and waited for until it
// is on the screen (and, where the test types or clicks, until it has the keyboard focus).

#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "browser/file_list.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "windows/form1.h"

namespace form1_test {

/// Two photos and a note: a folder whose file list the file type box can narrow.
inline const testing_support::Contents kPhotosAndANote{
    {"a.jpg", "photo a"},
    {"b.jpg", "photo b"},
    {"notes.txt", "notes"},
};

/// How far show() waits: until the window is on the screen, or until it also has the keyboard
/// focus, as after a user's click on it.
enum class Until { kExposed, kActive };

/// Shows `window` and waits as `until` says; false when it does not get there.
[[nodiscard]] inline bool show(QWidget& window, Until until = Until::kExposed) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        qWarning("%s was not put on the screen", qPrintable(window.objectName()));
        return false;
    }
    if (until == Until::kActive && !window_activation::activate(&window)) {
        qWarning("%s did not get the keyboard focus", qPrintable(window.objectName()));
        return false;
    }
    return true;
}

/// Form1 made on `folder` (which outlives it), not yet shown, and its file list.
struct OpenForm1 {
    explicit OpenForm1(const std::string& folder)
        : form(folder), file1(control<browser::FileList>(form, "File1")) {}

    [[nodiscard]] bool show(Until until = Until::kExposed) { return form1_test::show(form, until); }

    windows::Form1 form;
    browser::FileList* file1;
};

/// For a test class whose every test function starts on a main window of its own: init() opens
/// it on a fresh folder, cleanup() closes it, the window before its folder.
class Form1Fixture {
protected:
    /// A fresh folder holding `files` and Form1 on it, shown; false when it was not shown.
    [[nodiscard]] bool openForm1(const testing_support::Contents& files,
                                 Until until = Until::kExposed) {
        m_folder = std::make_unique<testing_support::TempFolder>(files);
        m_form = std::make_unique<windows::Form1>(m_folder->path());
        return show(*m_form, until);
    }

    void closeForm1() {
        m_form.reset();
        m_folder.reset();
    }

    std::unique_ptr<testing_support::TempFolder> m_folder;
    std::unique_ptr<windows::Form1> m_form;
};

}  // namespace form1_test
