// SPDX-License-Identifier: GPL-3.0-or-later
// Name parts are taken as typed; whatever they hold, a new name is one entry of the pass's
// folder or nothing at all.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix_file_operations.h"
#include "tests/faults/whole_files.h"
#include "tests/support/pass_fixture.h"
#include "tests/support/pass_run.h"
#include "tests/support/temp_folder.h"

namespace {

using faults::printable;
using testing_support::Contents;
using testing_support::JpgRequest;
using testing_support::kFolderMark;
using testing_support::runPass;
using testing_support::TempFolder;

constexpr size_t kNameMax = 255;       // every file system the program meets, tmpfs and ext4 alike
const std::string kNfc = "\xc3\xa9";   // é as one code point
const std::string kNfd = "e\xcc\x81";  // é as e and a combining acute accent

// `count` times 写, three bytes each.
std::string wide(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += "\xe5\x86\x99";
    }
    return text;
}

struct Case {
    const char* what;
    std::string before;
    std::string after;
    std::string ext;
    std::string newName;  ///< empty: the pass must fail and write nothing
};

// Every new name here ends in "1.jpg" or the like; 255 - 5 bytes are left for the rest.
const Case kCases[] = {
    {"a slash", "sub/", "", "jpg", ""},
    {"a slash in the extension", "", "", "jpg/x", ""},
    {"up a folder", "../", "", "jpg", ""},
    {"two dots and no slash", "..", "", "jpg", ""},
    {"a leading dot: a hidden file", ".", "", "jpg", ""},
    {"a dot inside", "a.", ".b", "jpg", "a.1.b.jpg"},
    {"a NUL byte", std::string("a\0b", 3), "", "jpg", ""},
    {"a NUL byte in the extension", "", "", std::string("j\0pg", 4), ""},
    {"a leading dash", "-", "", "jpg", "-1.jpg"},
    {"options-like", "--", " -rf", "jpg", "--1 -rf.jpg"},
    {"a pasted line break", "a\nb", "", "jpg", ""},
    {"a pasted tab after the number", "", "\tq", "jpg", ""},
    {"DEL in the extension", "", "", "jp\x7fg", ""},
    {"a backslash", "c:\\", "", "jpg", "c:\\1.jpg"},
    {"as long as a name may be", std::string(kNameMax - 5, 'n'), "", "jpg",
     std::string(kNameMax - 5, 'n') + "1.jpg"},
    {"one byte too long", std::string(kNameMax - 4, 'n'), "", "jpg", ""},
    {"multibyte, as long as a name may be", "x" + wide(83), "", "jpg", "x" + wide(83) + "1.jpg"},
    {"multibyte, one byte too long", "xx" + wide(83), "", "jpg", ""},
};

TEST(NameParts, ANewNameIsOneEntryOfTheFolderOrNothing) {
    for (const bool keep : {true, false}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", keep ticked" : ", keep not ticked"));
            TempFolder root;
            root.makeFolder("work");
            root.makeFolder("work/sub");
            root.write("work/a.jpg", "A");
            JpgRequest inputs;
            inputs.folder = root.pathOf("work");
            inputs.selectedNames = {"a.jpg"};
            inputs.parts.textBefore = c.before;
            inputs.parts.textAfter = c.after;
            inputs.parts.extension = c.ext;
            inputs.keepOldFiles = keep;
            const std::string& newName = c.newName;
            platform::PosixFileOperations files;

            const testing_support::PassRun run = runPass(inputs, files);

            Contents expected{{"sub", kFolderMark}};
            if (newName.empty() || keep) {
                expected["a.jpg"] = "A";
            }
            if (!newName.empty()) {
                expected[newName] = "A";
                EXPECT_TRUE(run.finished());
            } else {
                EXPECT_TRUE(run.failed());
            }
            EXPECT_EQ(root.entries(), std::set<std::string>{"work"});
            EXPECT_TRUE(root.entries("work/sub").empty());
            EXPECT_EQ(root.contents("work"), expected);
        }
    }
}

// Linux names are bytes: the two forms of é look the same and are two names. Neither form may
// stand in for the other, as taking a name or as being taken.
TEST(NameParts, TheTwoFormsOfAnAccentAreTwoNames) {
    struct Case {
        const char* what;
        std::string before;
        bool taken;
    };
    const Case cases[] = {
        {"the other form beside a file of one form", kNfc, false},
        {"the same form as a file there", kNfd, true},
    };
    for (const bool keep : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", keep ticked" : ", keep not ticked"));
            TempFolder folder;
            const std::string nfdTaken = kNfd + "2.jpg";
            folder.write(nfdTaken, "old");
            folder.write(kNfd + ".jpg", "D");
            folder.write(kNfc + ".jpg", "C");
            JpgRequest inputs;
            inputs.folder = folder.path();
            inputs.selectedNames = {kNfc + ".jpg", kNfd + ".jpg"};
            inputs.parts.textBefore = c.before;
            inputs.keepOldFiles = keep;
            platform::PosixFileOperations files;

            const testing_support::PassRun run = runPass(inputs, files);

            Contents expected{{nfdTaken, "old"}};
            if (keep) {
                expected[kNfc + ".jpg"] = "C";
            }
            if (c.taken) {
                // Found taken before any file is touched.
                EXPECT_TRUE(run.failed());
                expected[kNfc + ".jpg"] = "C";
                expected[kNfd + ".jpg"] = "D";
            } else {
                expected[c.before + "1.jpg"] = "C";
                EXPECT_TRUE(run.finished());
                expected[c.before + "2.jpg"] = "D";
                if (keep) {
                    expected[kNfd + ".jpg"] = "D";
                }
            }
            EXPECT_EQ(folder.contents(), expected);
        }
    }
}

}  // namespace
