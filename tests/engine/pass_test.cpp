// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <new>
#include <optional>
#include <vector>

#include "engine/messages.h"
#include "engine/platform_error.h"
#include "pass_fixture.h"
#include "platform/posix_file_operations.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::MessageStyle;
using testing_support::Contents;
using testing_support::kDeviceUnavailable;
using testing_support::kFailed;
using testing_support::kFinished;
using testing_support::ListInputs;
using testing_support::MessageLog;
using testing_support::Shown;
using testing_support::TempFolder;

// The real file operations, with a fault injected into the copy number `failingCopy` (from 0):
// for the faults a test cannot make happen for real, like a drive going away mid-pass.
class FaultyFileOperations : public engine::FileOperations {
public:
    std::optional<int> failingCopy;
    int errorNumber = engine::kDeviceUnavailable;
    std::function<void()> afterEachFile;

    void copyFile(const std::string& folder, const std::string& source,
                  const std::string& target) override {
        failIfDue();
        m_real.copyFile(folder, source, target);
        done();
    }
    void deleteFile(const std::string& folder, const std::string& name) override {
        m_real.deleteFile(folder, name);
    }
    void copyThenDelete(const std::string& folder, const std::string& source,
                        const std::string& target) override {
        failIfDue();
        m_real.copyThenDelete(folder, source, target);
        done();
    }

private:
    void failIfDue() {
        if (failingCopy && *failingCopy == m_copies) {
            throw engine::PlatformError(errorNumber, "injected");
        }
        ++m_copies;
    }
    void done() {
        if (afterEachFile) {
            afterEachFile();
        }
    }
    platform::PosixFileOperations m_real;
    int m_copies = 0;
};

// Files x and y, holding "X" and "Y", listed and both selected.
ListInputs bothOfTwoFiles(const TempFolder& folder) {
    folder.write("x", "X");
    folder.write("y", "Y");
    ListInputs inputs;
    inputs.folder = folder.path();
    inputs.names = {"x", "y"};
    inputs.select({0, 1});
    return inputs;
}

class PassTest : public testing::Test {
protected:
    // Files a.jpg to e.jpg holding "A" to "E", listed in that order.
    void SetUp() override {
        inputs.folder = folder.path();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
            const std::string bytes(1, static_cast<char>(name[0] - 'a' + 'A'));
            folder.write(name, bytes);
            inputs.names.push_back(name);
        }
        inputs.select({});
    }
    void run() {
        engine::runPass(inputs, files, messages, [this] { ++refreshes; });
    }
    void expectUntouched() {
        EXPECT_EQ(
            folder.contents(),
            (Contents{
                {"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}, {"d.jpg", "D"}, {"e.jpg", "E"}}));
        EXPECT_EQ(refreshes, 0);
    }

    TempFolder folder;
    ListInputs inputs;
    FaultyFileOperations files;
    MessageLog messages;
    int refreshes = 0;
};

TEST_F(PassTest, TypicalRequestMovesTheSelectedFilesToNumberedNames) {
    inputs.names = {"a.jpg", "b.jpg", "c.jpg"};
    inputs.select({0, 1, 2});
    inputs.before = "pic";
    inputs.start = "001";
    inputs.keep = false;
    fs::remove(folder.path() + "/d.jpg");
    fs::remove(folder.path() + "/e.jpg");

    run();

    EXPECT_EQ(folder.contents(),
              (Contents{{"pic001.jpg", "A"}, {"pic002.jpg", "B"}, {"pic003.jpg", "C"}}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFinished});
}

TEST_F(PassTest, KeepTickedCopiesAndUnselectedFilesUseNoNumber) {
    inputs.select({0, 2, 4});

    run();

    EXPECT_EQ(folder.contents(), (Contents{{"a.jpg", "A"},
                                           {"b.jpg", "B"},
                                           {"c.jpg", "C"},
                                           {"d.jpg", "D"},
                                           {"e.jpg", "E"},
                                           {"1.jpg", "A"},
                                           {"2.jpg", "C"},
                                           {"3.jpg", "E"}}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFinished});
}

TEST_F(PassTest, NameBoxesAreJoinedAsTyped) {
    struct Case {
        const char* before;
        const char* start;
        const char* after;
        const char* ext;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"", "1", "", "jpg", "1.jpg", "2.jpg"},
        {"pic", "01", "_x", "JPG", "pic01_x.JPG", "pic02_x.JPG"},
        {"", " 7", "", "png", "07.png", "08.png"},
        {"v", "abc", "", "txt", "v000.txt", "v001.txt"},
        {"写真", "0001", "", "jpeg", "写真0001.jpeg", "写真0002.jpeg"},
        {"n", "-1", "", "log", "n0-1.log", "n00.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        TempFolder local;
        ListInputs in = bothOfTwoFiles(local);
        in.before = c.before;
        in.start = c.start;
        in.after = c.after;
        in.ext = c.ext;
        in.keep = false;
        MessageLog log;
        engine::runPass(in, files, log, [] {});
        EXPECT_EQ(local.contents(), (Contents{{c.first, "X"}, {c.second, "Y"}}));
        EXPECT_EQ(log.shown, std::vector<Shown>{kFinished});
    }
}

TEST_F(PassTest, MissingInputIsReportedInOrderAndTouchesNothing) {
    struct Case {
        bool anySelected;
        const char* start;
        const char* ext;
        const char* message;
    };
    const Case cases[] = {
        {false, "1", "jpg", engine::messages::kNoFileSelected},
        {false, "", "", engine::messages::kNoFileSelected},
        {true, "", "jpg", engine::messages::kNoStartValue},
        {true, "", "", engine::messages::kNoStartValue},
        {true, "1", "", engine::messages::kNoExtension},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.anySelected) {
            inputs.select({1});
        } else {
            inputs.select({});
        }
        inputs.start = c.start;
        inputs.ext = c.ext;
        inputs.keep = false;
        messages.shown.clear();
        run();
        EXPECT_EQ(messages.shown, (std::vector<Shown>{{c.message, engine::messages::kErrorTitle,
                                                       MessageStyle::Warning}}));
        expectUntouched();
    }
}

TEST_F(PassTest, StartValueOutOfRangeFailsBeforeAnyFileIsTouched) {
    inputs.select({0, 1});
    inputs.start = "40000";
    inputs.keep = false;
    run();
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
    expectUntouched();
}

TEST_F(PassTest, NumberPast32767FailsAfterTheFileThatGotIt) {
    inputs.select({0, 1});
    inputs.start = "32767";
    inputs.keep = false;
    run();
    EXPECT_EQ(
        folder.contents(),
        (Contents{
            {"32767.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}, {"d.jpg", "D"}, {"e.jpg", "E"}}));
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PassTest, TakenNameIsNeverOverwrittenAndStopsThePass) {
    struct Case {
        const char* what;
        bool keep;
        std::vector<std::string> names;  // the three selected, in list order
        Contents before;                 // besides the selected files
        Contents after;
    };
    // a, b, c are selected; start "1", extension "jpg"; the second target, 2.jpg, is taken.
    const Case cases[] = {
        {"by another file",
         false,
         {"a.jpg", "b.jpg", "c.jpg"},
         {{"2.jpg", "old"}},
         {{"1.jpg", "A"}, {"2.jpg", "old"}, {"b.jpg", "B"}, {"c.jpg", "C"}}},
        {"by a selected file not reached yet",
         true,
         {"a.jpg", "b.jpg", "2.jpg"},
         {{"2.jpg", "two"}},
         {{"a.jpg", "A"}, {"1.jpg", "A"}, {"b.jpg", "B"}, {"2.jpg", "two"}}},
        {"by the source itself",
         false,
         {"a.jpg", "2.jpg", "c.jpg"},
         {{"2.jpg", "two"}},
         {{"1.jpg", "A"}, {"2.jpg", "two"}, {"c.jpg", "C"}}},
        {"by a folder",
         false,
         {"a.jpg", "b.jpg", "c.jpg"},
         {{"2.jpg", "<folder>"}},
         {{"1.jpg", "A"}, {"2.jpg", "<folder>"}, {"b.jpg", "B"}, {"c.jpg", "C"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder local;
        for (const std::string& name : c.names) {
            if (!c.before.contains(name)) {
                local.write(name, std::string(1, static_cast<char>(name[0] - 'a' + 'A')));
            }
        }
        for (const auto& [name, bytes] : c.before) {
            if (bytes == "<folder>") {
                fs::create_directory(local.path() + "/" + name);
            } else {
                local.write(name, bytes);
            }
        }
        ListInputs in;
        in.folder = local.path();
        in.names = c.names;
        in.select({0, 1, 2});
        in.keep = c.keep;
        MessageLog log;
        int refreshed = 0;
        engine::runPass(in, files, log, [&] { ++refreshed; });
        EXPECT_EQ(local.contents(), c.after);
        EXPECT_EQ(log.shown, std::vector<Shown>{kFailed});
        EXPECT_EQ(refreshed, 0);
    }
}

TEST_F(PassTest, ReadOnlyOldFileIsCopiedButNotDeleted) {
    inputs.select({0, 1, 2});
    inputs.keep = false;
    ASSERT_EQ(::chmod((folder.path() + "/b.jpg").c_str(), 0444), 0);
    run();
    EXPECT_EQ(folder.contents(), (Contents{{"1.jpg", "A"},
                                           {"2.jpg", "B"},
                                           {"b.jpg", "B"},
                                           {"c.jpg", "C"},
                                           {"d.jpg", "D"},
                                           {"e.jpg", "E"}}));
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PassTest, FailingCopyShowsTheMessageOfItsKind) {
    struct Case {
        int errorNumber;
        Shown message;
    };
    const Case cases[] = {
        {engine::kDeviceUnavailable, kDeviceUnavailable},
        {engine::kDiskFull, kFailed},
        {engine::kPermissionDenied, kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorNumber);
        TempFolder local;
        ListInputs in = bothOfTwoFiles(local);
        in.keep = false;
        FaultyFileOperations faulty;
        faulty.failingCopy = 1;
        faulty.errorNumber = c.errorNumber;
        MessageLog log;
        int refreshed = 0;
        engine::runPass(in, faulty, log, [&] { ++refreshed; });
        EXPECT_EQ(local.contents(), (Contents{{"1.jpg", "X"}, {"y", "Y"}}));
        EXPECT_EQ(log.shown, std::vector<Shown>{c.message});
        EXPECT_EQ(refreshed, 0);
    }
}

// An input that cannot be read, or a refresh that throws, is a failure of the pass like any
// other: it is reported and never escapes.
struct ThrowingInputs : ListInputs {
    bool throwPlatform = false;
    std::string textBefore() const override {
        if (throwPlatform) {
            throw engine::PlatformError(engine::kDeviceUnavailable, "gone");
        }
        throw std::bad_alloc();
    }
};

TEST_F(PassTest, AnyFailureIsReportedAndNeverEscapes) {
    ThrowingInputs in;
    in.folder = folder.path();
    in.names = inputs.names;
    in.select({0});
    EXPECT_NO_THROW(engine::runPass(in, files, messages, [] {}));
    in.throwPlatform = true;
    EXPECT_NO_THROW(engine::runPass(in, files, messages, [] {}));
    EXPECT_EQ(messages.shown, (std::vector<Shown>{kFailed, kDeviceUnavailable}));

    messages.shown.clear();
    inputs.select({0});
    EXPECT_NO_THROW(
        engine::runPass(inputs, files, messages, [] { throw std::runtime_error("refresh"); }));
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
}

TEST_F(PassTest, InputsAreReadWhenEachFileIsDone) {
    inputs.select({0, 1});
    inputs.before = "first";
    files.afterEachFile = [this] {
        inputs.before = "second";
        inputs.start = "10";  // the width is read again; the number runs on
    };
    run();
    EXPECT_TRUE(folder.contents().contains("first1.jpg"));
    EXPECT_TRUE(folder.contents().contains("second02.jpg"));
}

TEST_F(PassTest, BadNamePartsFailWithoutWritingAnywhereElse) {
    fs::create_directory(folder.path() + "/sub");
    const std::string tooLong(300, 'n');
    for (const std::string& before :
         {std::string("sub/"), std::string("../"), tooLong, std::string("nul\0x", 5)}) {
        SCOPED_TRACE(before.size());
        inputs.select({0});
        inputs.before = before;
        inputs.keep = false;
        messages.shown.clear();
        run();
        EXPECT_EQ(messages.shown, std::vector<Shown>{kFailed});
        EXPECT_TRUE(fs::is_empty(folder.path() + "/sub"));
        Contents expected{{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"},
                          {"d.jpg", "D"}, {"e.jpg", "E"}, {"sub", "<folder>"}};
        EXPECT_EQ(folder.contents(), expected);
        EXPECT_EQ(refreshes, 0);
    }
}

TEST_F(PassTest, NameThatIsNotUtf8IsRenamedByteForByte) {
    const std::string odd = "caf\xe9\xff.jpg";
    folder.write(odd, "latin-1");
    inputs.names = {odd};
    inputs.select({0});
    inputs.before = "pic";
    inputs.keep = false;
    run();
    EXPECT_EQ(messages.shown, std::vector<Shown>{kFinished});
    const Contents after = folder.contents();
    EXPECT_FALSE(after.contains(odd));
    EXPECT_EQ(after.at("pic1.jpg"), "latin-1");
}

}  // namespace
