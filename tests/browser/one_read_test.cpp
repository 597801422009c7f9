// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a folder reads it once: the one read gives the file list its files and the folder
// list its sub-folders.

#include <QtTest>
#include <memory>
#include <string>

#include "browser/file_browser.h"
#include "platform/folder_listing_posix.h"
#include "tests/browser/browser_fixtures.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_folder.h"

namespace {

/// The real listing, counting every read of a folder.
class CountingListing final : public platform::PosixFolderListing {
public:
    std::vector<platform::ListingEntry> files(const std::string& folder) override {
        ++reads;
        // The qualified name runs the base version; a plain call would come back to this override
        // without end.
        return PosixFolderListing::files(folder);
    }
    std::vector<platform::ListingEntry> subFolders(const std::string& folder) override {
        ++reads;
        return PosixFolderListing::subFolders(folder);
    }
    Contents contents(const std::string& folder) override {
        ++reads;
        return PosixFolderListing::contents(folder);
    }
    // All three overrides add to this one counter, so fetching files and sub-folders separately
    // for one folder would show as 2, not 1.
    int reads = 0;
};

}  // namespace

class OneReadTest : public QObject {
    Q_OBJECT

private slots:
    void openingAFolderReadsItOnce() {
        // The root holds one file and one sub-folder, and trip holds two files and day1, so the
        // counts below differ from folder to folder.
        testing_support::TempFolder tree;
        tree.write("top.jpg");
        tree.makeFolder("trip");
        tree.write("trip/a.jpg");
        tree.write("trip/b.jpg");
        tree.makeFolder("trip/day1");
        browser_testing::FixedDrives drives({browser::Drive{tree.path(), QString()}});
        CountingListing listing;
        // Declared after the drives and the listing, so it is destroyed before them, while what
        // the browser refers to still exists.
        QWidget frame;
        auto* browser = new browser::FileBrowser(
            &frame, tree.path(), {"ALL FILE", "jpg"},
            [](const QString&, const QString&, engine::MessageStyle) {}, drives, listing);
        // Constructing the browser already reads the starting folder.
        QCOMPARE(listing.reads, 1);
        QCOMPARE(browser->file1()->count(), 1);

        // Starts the count afresh; otherwise the change of folder would bring it to 2.
        listing.reads = 0;
        browser->Dir1_Change(tree.pathOf("trip"));
        QCOMPARE(listing.reads, 1);
        QCOMPARE(browser->dir1()->path(), tree.pathOf("trip"));
        // a.jpg and b.jpg; the sub-folder day1 is not counted among the files.
        QCOMPARE(browser->file1()->count(), 2);
        QCOMPARE(browser->file1()->name(0), std::string("a.jpg"));
        QCOMPARE(browser->dir1()->model()->rowCount(), 3);  // the root, trip, and day1 below
    }
};

ZURARIO_QTEST_MAIN(OneReadTest)
#include "one_read_test.moc"
