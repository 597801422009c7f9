// SPDX-License-Identifier: GPL-3.0-or-later
// 元に戻す through the main window: Ctrl+Z in the file list after a pass, the question answered
// with Return, the folder as it was; Ctrl+Z in a text box still undoes the typing.

#include <sys/stat.h>
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cstdio>
#include <optional>
#include <set>

#include "browser/file_list.h"
#include "engine/pass_record.h"
#include "engine/rename_plan.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"

using form1_test::entries;
using form1_test::MessageBoxAnswerer;
using testing_support::TempFolder;

namespace {

// The inode tells a file that was renamed back from a new file written with the same bytes, which
// a comparison of names and contents can't do.
ino_t inodeOf(const TempFolder& folder, const std::string& name) {
    return folder.status(name).st_ino;
}

// The main window opened on one folder, with the user's two actions driven by real mouse and key
// events. Both actions can bring up message boxes, so something that answers them has to be in
// place before either is called, and the window must already be shown.
struct Window : form1_test::OpenForm1 {
    explicit Window(const TempFolder& folder) : OpenForm1(folder.path()) {}
    explicit Window(const std::string& folder) : OpenForm1(folder) {}
    // Every file selected, numbered 1.jpg … with keep as told, through the buttons.
    void number(bool keep) {
        // The click needs the on-screen rectangle of the first row, so the folder must hold at
        // least one file. It lands on the viewport, the widget inside the list that receives mouse
        // events, and Ctrl+A then extends the selection to every row.
        const QRect first = file1->visualRect(file1->model()->index(0, 0));
        QTest::mouseClick(file1->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QTest::keyClick(file1, Qt::Key_A, Qt::ControlModifier);
        auto* extension = form.findChild<QLineEdit*>("Text3");
        extension->setText(QStringLiteral("jpg"));
        form.findChild<QCheckBox*>("Check1")->setChecked(keep);
        // The pass runs within this click, message boxes included, so callers can check the folder
        // and the boxes as soon as number() returns.
        QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    void undoFromTheFileList() {
        // A message box shown earlier may have taken the activation. The window gets it back
        // first, and then the list gets the focus inside it, so that Ctrl+Z arrives as it would
        // from a user working in the list.
        window_activation::activate(&form);
        file1->setFocus();
        QTest::keyClick(file1, Qt::Key_Z, Qt::ControlModifier);
    }
};

// Each file has bytes of its own, so comparing contents also catches two files that swapped names.
// Numbered in name order they become 1.jpg to 5.jpg: 1.jpg holds "photo a" and 3.jpg holds "photo
// c".
const testing_support::Contents kPhotos{{"a.jpg", "photo a"},
                                        {"b.jpg", "photo b"},
                                        {"c.jpg", "photo c"},
                                        {"d.jpg", "photo d"},
                                        {"e.jpg", "photo e"}};

}  // namespace

// Drives undo in two ways: by numbering files through the window and pressing Ctrl+Z, and by
// planting a hand-made record and calling putRightPassesCutShort(). The test functions share one
// state folder, so a record left behind by one could bring up an extra question in the next; the
// tests that plant a record expect it to be gone afterwards or remove it themselves.
class UndoWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        windows::installJapaneseFontSubstitutes();
        // Set before the first window opens, so that the passes of these tests keep their records
        // in m_state and not in the user's own state folder.
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(m_state.path()));
    }
    void ctrlZInTheFileListTakesThePassBack_data();
    void ctrlZInTheFileListTakesThePassBack();
    void aCopyEditedSinceSurvives();
    void ctrlZInATextBoxUndoesTheTyping();
    void theButtonSaysHowToUndo();
    void aPassCutShortIsPutBackAtStart();
    void aParkedFileLeftAsItIsGetsAName();
    void aCopyingPassCutShortIsToldAsCopies();
    void aFolderOutOfReachIsAskedAbout_data();
    void aFolderOutOfReachIsAskedAbout();
    void aDamagedRecordIsToldAboutOnceAndKept();
    void anUndoWhoseFolderIsGoneSaysSo();
    void aPassWithoutARecordIsAskedAboutFirst_data();
    void aPassWithoutARecordIsAskedAboutFirst();

private:
    // Lives as long as the test object, so records outlast a single Window, as they outlast a run
    // of the program.
    TempFolder m_state;
};

void UndoWindowTest::ctrlZInTheFileListTakesThePassBack_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("keep not ticked") << false;
    QTest::newRow("keep ticked") << true;
}

void UndoWindowTest::ctrlZInTheFileListTakesThePassBack() {
    QFETCH(bool, keep);
    const TempFolder folder(kPhotos);
    std::map<std::string, ino_t> inodes;
    for (const auto& [name, bytes] : kPhotos) {
        // Taken before the pass, to be compared once the undo is done.
        inodes[name] = inodeOf(folder, name);
    }
    Window window(folder);
    QVERIFY(window.show(form1_test::Until::kActive));
    MessageBoxAnswerer answerer;
    window.undoFromTheFileList();  // nothing yet
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().back().text, QStringLiteral("元に戻せる作業はありません。"));

    window.number(keep);
    QCOMPARE(answerer.seen().back().title, QStringLiteral("作業完了"));
    QVERIFY(folder.contents() != kPhotos);
    // The record has to stay after a finished pass, since the undo works from it.
    QVERIFY(!m_state.entries("zurario").empty());

    window.undoFromTheFileList();
    // Four boxes so far: nothing to undo, the pass's own closing message, the question and the
    // closing message of the undo. The last two are therefore at index 2 and 3.
    QCOMPARE(answerer.seen().size(), 4);
    QCOMPARE(answerer.seen()[2].title, QStringLiteral("確認"));
    // The question gives the number of files it concerns, five here whether they were moved or
    // copied.
    QVERIFY2(answerer.seen()[2].text.contains(QStringLiteral("5個")),
             qPrintable(answerer.seen()[2].text));
    // The answerer accepts the default, so the undo goes ahead only because the default is はい.
    QCOMPARE(answerer.seen()[2].defaultButton, QStringLiteral("はい"));
    QCOMPARE(answerer.seen()[3].title, QStringLiteral("作業完了"));
    QCOMPARE(answerer.seen()[3].text, QStringLiteral("直前の作業を元に戻しました。"));
    QVERIFY(folder.contents() == kPhotos);
    // With keep not ticked, this shows that the files were renamed back and not copied. With keep
    // ticked, it shows that the originals were left in place throughout.
    for (const auto& [name, inode] : inodes) {
        QCOMPARE(inodeOf(folder, name), inode);
    }
    // The list must show the old names again too, not just the folder on disk.
    QCOMPARE(entries(*window.file1), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));

    window.undoFromTheFileList();  // one level only
    QCOMPARE(answerer.seen().back().text, QStringLiteral("元に戻せる作業はありません。"));
}

void UndoWindowTest::aCopyEditedSinceSurvives() {
    const TempFolder folder(kPhotos);
    Window window(folder);
    QVERIFY(window.show(form1_test::Until::kActive));
    MessageBoxAnswerer answerer;
    // With keep ticked, the originals stay beside the copies 1.jpg to 5.jpg, and an undo means
    // deleting the copies.
    window.number(true);
    // Removed and written anew with a longer text, so this copy differs from the recorded one in
    // size as well as in bytes.
    folder.remove("3.jpg");
    folder.write("3.jpg", "photo c, retouched");
    // Written over in place, its size and times put back (dd conv=notrunc, touch -r): only its
    // bytes tell.
    {
        // "PHOTO A" has the same seven bytes in length as "photo a", so the size stays as it was.
        // The block closes the file before the times are set below; a buffered write flushed later
        // would change the modification time again.
        QFile copy(QString::fromStdString(folder.pathOf("1.jpg")));
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.write("PHOTO A") == 7);
    }
    const struct stat original = folder.status("a.jpg");
    folder.setTimes("1.jpg", original.st_atim, original.st_mtim);
    window.undoFromTheFileList();
    QCOMPARE(answerer.seen().size(), 3);
    // The question counts four of the five copies: 3.jpg is already known to have changed, while
    // 1.jpg still looks untouched and is counted. The edit to 1.jpg comes to light in the undo
    // itself, so the closing message names both files.
    QVERIFY(answerer.seen()[1].text.contains(QStringLiteral("4個")));
    QVERIFY2(answerer.seen()[2].text.contains(QStringLiteral("3.jpg")) &&
                 answerer.seen()[2].text.contains(QStringLiteral("1.jpg")),
             qPrintable(answerer.seen()[2].text));
    // All five originals plus the two edited copies remain; the unedited 2.jpg, 4.jpg and 5.jpg
    // are gone.
    testing_support::Contents expected = kPhotos;
    expected["1.jpg"] = "PHOTO A";
    expected["3.jpg"] = "photo c, retouched";
    QVERIFY(folder.contents() == expected);
}

// In a text box Ctrl+Z is the box's own: the typing goes, and no pass is taken back.
void UndoWindowTest::ctrlZInATextBoxUndoesTheTyping() {
    const TempFolder folder(kPhotos);
    Window window(folder);
    QVERIFY(window.show(form1_test::Until::kActive));
    MessageBoxAnswerer answerer;
    window.number(false);
    // There must be a pass that could be undone, or a Ctrl+Z that wrongly reached the file list's
    // undo would leave no trace in the folder.
    const testing_support::Contents numbered = folder.contents();
    for (const char* name : {"Text1", "Text2", "Text3"}) {
        auto* box = window.form.findChild<QLineEdit*>(name);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("xyz"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        // Asks only that the typed text has changed, not what the box goes back to.
        QVERIFY2(box->text() != QStringLiteral("xyz"), name);
    }
    // The combo box is editable, and the keys go to the line edit inside it, which has an undo of
    // its own.
    QLineEdit* start = window.form.findChild<QComboBox*>("Combo2")->lineEdit();
    start->setFocus();
    start->clear();
    QTest::keyClicks(start, QStringLiteral("7"));
    QTest::keyClick(start, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(start->text(), QString());
    QCOMPARE(answerer.seen().size(), 1);  // the pass's own message, nothing since
    QVERIFY(folder.contents() == numbered);
}

void UndoWindowTest::theButtonSaysHowToUndo() {
    const TempFolder folder;
    Window window(folder);
    QVERIFY(window.show(form1_test::Until::kActive));
    // The expected text is built from kUndoKey in the platform's own notation, so the test follows
    // a change of the key and fails if the tooltip doesn't.
    QVERIFY(
        window.form.findChild<QPushButton*>("Command1")
            ->toolTip()
            .contains(QKeySequence(windows::Form1::kUndoKey).toString(QKeySequence::NativeText)));
}

namespace {

// The fields go in the order device, inode, size, modification time and change time, with both
// times in nanoseconds: 2 s and 5 ns become 2000000005. Call it while the file still has the name
// that is passed in, as a step's identity describes the file before that step.
engine::FileIdentity identityOf(const TempFolder& folder, const std::string& name) {
    const struct stat st = folder.status(name);
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

// Leaves in `state` the record a program killed in the middle of `record` leaves.
std::string leaveRecord(const TempFolder& state, const engine::PassRecord& record) {
    // The state folder is shared between tests, so an earlier one may have made this subfolder
    // already.
    if (!state.exists("zurario")) {
        state.makeFolder("zurario");
    }
    // The name is fixed, so one planted record exists at a time and the tests can check for it by
    // this path.
    const std::string name = "zurario/pass-0-0.record";
    state.write(name, engine::formatRecord(record), 0600);
    return state.pathOf(name);
}

using Step = engine::PassRecord::Step;

}  // namespace

// Killed after the first of three moves, then started again: Return answers 元に戻す, and the
// window shows that folder as it was.
void UndoWindowTest::aPassCutShortIsPutBackAtStart() {
    const TempFolder folder({{"a.jpg", "photo a"}, {"b.jpg", "photo b"}, {"c.jpg", "photo c"}});
    const testing_support::Contents before = folder.contents();
    engine::PassRecord record;
    record.folder = folder.path();
    record.keepOldFiles = false;
    // The target number comes from the steps recorded so far: at "a" there are none, giving 1.jpg,
    // then "b" gives 2.jpg and "c" gives 3.jpg. The identities are taken here, before a.jpg is
    // renamed below.
    for (const char* name : {"a", "b", "c"}) {
        record.steps.push_back({Step::Kind::kMove, std::string(name) + ".jpg",
                                std::to_string(record.steps.size() + 1) + ".jpg",
                                identityOf(folder, std::string(name) + ".jpg")});
    }
    // Carries out the first step by hand, so the folder holds 1.jpg, b.jpg and c.jpg while the
    // record lists all three moves.
    QCOMPARE(::rename(folder.pathOf("a.jpg").c_str(), folder.pathOf("1.jpg").c_str()), 0);
    const std::string path = leaveRecord(m_state, record);
    // The window opens on a different, empty folder, so the list can show a.jpg, b.jpg and c.jpg
    // at the end only if the window has switched to the folder of the record.
    const TempFolder elsewhere;
    Window window(elsewhere);
    QVERIFY(window.show(form1_test::Until::kActive));
    MessageBoxAnswerer answerer;
    window.form.putRightPassesCutShort();
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("確認"));
    QVERIFY(answerer.seen()[0].text.contains(QString::fromStdString(folder.path())));
    QCOMPARE(answerer.seen()[0].defaultButton, QStringLiteral("元に戻す"));
    QCOMPARE(answerer.seen()[1].title, QStringLiteral("作業完了"));
    // A pass of an earlier run, not this run's last one.
    QCOMPARE(answerer.seen()[1].text, QStringLiteral("前回の作業を元に戻しました。"));
    QVERIFY(folder.contents() == before);
    QCOMPARE(entries(*window.file1), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    // The record goes once the pass is put back; otherwise the next start would ask about it
    // again.
    QVERIFY(!m_state.exists("zurario/pass-0-0.record"));
}

// そのまま: a file killed under its temporary name gets its old name, as its new one is taken.
void UndoWindowTest::aParkedFileLeftAsItIsGetsAName() {
    // The plan swaps two names: 9.jpg is to become 10.jpg and the other way round. 10.jpg steps
    // aside under a temporary name, 9.jpg moves to 10.jpg, and the parked file then takes 9.jpg.
    // The folder is set up as it stands after the first step alone, so 9.jpg is still occupied and
    // 10.jpg is free.
    const std::string parked = engine::kTemporaryPrefix + std::string("10.jpg");
    const TempFolder folder({{"9.jpg", "photo 9"}, {parked, "photo 10"}});
    engine::PassRecord record;
    record.folder = folder.path();
    record.keepOldFiles = false;
    // One identity serves both the park and the unpark step, as they move the same file.
    const engine::FileIdentity ten = identityOf(folder, parked);
    record.steps = {{Step::Kind::kPark, "10.jpg", parked, ten},
                    {Step::Kind::kMove, "9.jpg", "10.jpg", identityOf(folder, "9.jpg")},
                    {Step::Kind::kUnpark, parked, "9.jpg", ten}};
    leaveRecord(m_state, record);
    Window window(folder);
    QVERIFY(window.show(form1_test::Until::kActive));
    // Stays empty if the question is never put, so the comparison below also proves that it was
    // asked.
    std::optional<windows::CutShortWork> asked;
    // The callback stands in for the question's message box, which is why the answerer sees just
    // the closing message.
    window.form.setCutShortQuestion(
        [&asked](QWidget*, const std::string&, windows::CutShortWork work) {
            asked = work;
            return windows::CutShortAnswer::kLeaveAsItIs;
        });
    MessageBoxAnswerer answerer;
    window.form.putRightPassesCutShort();
    QCOMPARE(asked, std::optional(windows::CutShortWork::kNewNames));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("作業完了"));
    QCOMPARE(answerer.seen()[0].text,
             QStringLiteral("途中で終わっていた前回の作業を片付けました。\n"
                            "処理済みのファイルは新しい名前のままです。"));
    // The parked photo is back at 10.jpg, and 9.jpg was neither moved nor overwritten.
    QVERIFY(folder.contents() ==
            (testing_support::Contents{{"9.jpg", "photo 9"}, {"10.jpg", "photo 10"}}));
    QVERIFY(!m_state.exists("zurario/pass-0-0.record"));
}

// Presses the button that bears `text` in each message box shown while it lives, as a user's
// click, and notes what the box showed.
class ButtonPresser : public QObject {
public:
    // Installed on the application, the filter sees the events of every widget, including message
    // boxes that the program creates itself and the test has no pointer to.
    explicit ButtonPresser(QString text) : m_text(std::move(text)) {
        qApp->installEventFilter(this);
    }
    ~ButtonPresser() override { qApp->removeEventFilter(this); }

    const QList<form1_test::SeenMessage>& seen() const { return m_seen; }

protected:
    // A Show event arrives while the box is still being shown, too early to click in it. The press
    // is queued and runs from the box's own event loop; the QPointer turns null if the box is
    // destroyed before then. The event itself is passed on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box != nullptr) {
            QMetaObject::invokeMethod(
                this, [this, box = QPointer<QMessageBox>(box)] { press(box); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void press(QMessageBox* box) {
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Everything is noted before the click, since the click closes the box and its owner may
        // then destroy it.
        form1_test::SeenMessage message;
        message.text = box->text();
        message.title = box->windowTitle();
        message.buttons = static_cast<int>(box->buttons().size());
        message.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        m_seen.append(message);
        for (QAbstractButton* button : box->buttons()) {
            // The label must match exactly, including any shortcut marker in the button's text.
            if (button->text() == m_text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // No button has the wanted text, as can happen with a closing message. The box is
        // dismissed all the same, because an open modal box would block the test for good; what it
        // showed is already in m_seen.
        box->reject();
    }

    QString m_text;
    QList<form1_test::SeenMessage> m_seen;
};

// Killed in a pass that kept the old files, before its first copy had its name: the question and
// the closing message speak of copies, and the folder is as it was.
void UndoWindowTest::aCopyingPassCutShortIsToldAsCopies() {
    const TempFolder folder({{"a.jpg", "photo a"}, {"b.jpg", "photo b"}});
    const testing_support::Contents before = folder.contents();
    engine::PassRecord record;
    record.folder = folder.path();
    record.keepOldFiles = true;
    // Neither 1.jpg nor 2.jpg is created in the folder, so none of the recorded copies exists yet.
    record.steps = {{Step::Kind::kCopy, "a.jpg", "1.jpg", identityOf(folder, "a.jpg")},
                    {Step::Kind::kCopy, "b.jpg", "2.jpg", identityOf(folder, "b.jpg")}};
    leaveRecord(m_state, record);
    Window window(folder);
    QVERIFY(window.show(form1_test::Until::kActive));
    ButtonPresser presser(QStringLiteral("そのまま"));
    window.form.putRightPassesCutShort();
    // Two boxes, the question and the closing message. The presser handles both, clicking そのまま
    // where a box offers it.
    QCOMPARE(presser.seen().size(), 2);
    QVERIFY2(presser.seen()[0].text.contains(QStringLiteral("新しい名前のコピー")),
             qPrintable(presser.seen()[0].text));
    QCOMPARE(presser.seen()[1].text,
             QStringLiteral("途中で終わっていた前回の作業を片付けました。\n"
                            "できあがったコピーは新しい名前で残っています。"));
    QVERIFY(folder.contents() == before);
}

// A folder on a drive that is not there now: the start asks whether to look again next time
// (the default, Return) or forget the pass, which then can never be put back.
void UndoWindowTest::aFolderOutOfReachIsAskedAbout_data() {
    QTest::addColumn<bool>("forget");
    QTest::newRow("asked again at the next start") << false;
    QTest::newRow("forgotten") << true;
}

void UndoWindowTest::aFolderOutOfReachIsAskedAbout() {
    QFETCH(bool, forget);
    engine::PassRecord record;
    // This path is never created, which stands for the missing drive. No file is there to compare
    // with, so the identity in the step can be any numbers.
    record.folder = m_state.path() + "/gone";
    record.steps = {{Step::Kind::kMove, "a.jpg", "1.jpg", {1, 2, 3, 4, 5}}};
    leaveRecord(m_state, record);
    const TempFolder folder;
    Window window(folder);
    QVERIFY(window.show(form1_test::Until::kActive));
    {
        // The block ends the presser's life before the answerer below is created; with both
        // installed, two helpers would act on the same box.
        ButtonPresser user(forget ? QStringLiteral("記録を消す")
                                  : QStringLiteral("次回も確かめる"));
        window.form.putRightPassesCutShort();
        QCOMPARE(user.seen().size(), 1);
        QCOMPARE(user.seen()[0].title, QStringLiteral("確認"));
        QCOMPARE(user.seen()[0].buttons, 2);
        QCOMPARE(user.seen()[0].defaultButton, QStringLiteral("次回も確かめる"));
        QVERIFY(user.seen()[0].text.contains(QString::fromStdString(record.folder)));
        QVERIFY(user.seen()[0].text.contains(QStringLiteral("何も元に戻せません")));
    }
    // Forgetting deletes the record, while asking again later must leave it where it is.
    QCOMPARE(m_state.exists("zurario/pass-0-0.record"), !forget);
    MessageBoxAnswerer later;
    // A second call stands for the next start: it asks once more if the record was kept, and says
    // nothing if it was forgotten.
    window.form.putRightPassesCutShort();
    QCOMPARE(later.seen().size(), forget ? 0 : 1);
    if (!forget) {  // Return: the default asks again too
        // Keeps this record from bringing up a question in the tests that follow.
        m_state.remove("zurario/pass-0-0.record");
    }
}

// A record written whole and damaged since: the start says once which folder it was about and
// that nothing was changed, and keeps it aside; a record its program was still writing (its pass
// never began) goes untold.
void UndoWindowTest::aDamagedRecordIsToldAboutOnceAndKept() {
    const TempFolder folder({{"a.jpg", "photo a"}, {"b.jpg", "photo b"}});
    const testing_support::Contents before = folder.contents();
    engine::PassRecord record;
    record.folder = folder.path();
    record.keepOldFiles = false;
    record.steps = {{Step::Kind::kMove, "a.jpg", "1.jpg", identityOf(folder, "a.jpg")},
                    {Step::Kind::kMove, "b.jpg", "2.jpg", identityOf(folder, "b.jpg")}};
    std::string damaged = engine::formatRecord(record);
    // Flips a single bit near the end and leaves the length alone, so the record is complete but
    // its bytes are no longer the ones written.
    damaged[damaged.size() - 10] ^= 0x10;
    // Used here to make the subfolder; the intact record it writes is replaced by the damaged one
    // straight away.
    leaveRecord(m_state, record);
    m_state.remove("zurario/pass-0-0.record");
    m_state.write("zurario/pass-0-0.record", damaged, 0600);
    // The first 50 bytes under the .new name stand for a record whose writing was interrupted.
    m_state.write("zurario/pass-0-1.new", engine::formatRecord(record).substr(0, 50), 0600);
    const TempFolder elsewhere;
    Window window(elsewhere);
    QVERIFY(window.show(form1_test::Until::kActive));
    MessageBoxAnswerer answerer;
    window.form.putRightPassesCutShort();
    // One box for two leftovers: the damaged record is reported, the unfinished one is passed over
    // in silence.
    QCOMPARE(answerer.seen().size(), 1);
    const QString text = answerer.seen()[0].text;
    QVERIFY2(text.contains(QString::fromStdString(folder.path())), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("何も変更していません")), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(m_state.pathOf("zurario/pass-0-0.damaged"))),
             qPrintable(text));
    QVERIFY(folder.contents() == before);
    // The damaged record now has the .damaged name, and the unfinished .new file has been cleared
    // away.
    QVERIFY(m_state.entries("zurario") == std::set<std::string>{"pass-0-0.damaged"});
    QVERIFY(m_state.read("zurario/pass-0-0.damaged") == damaged);
    // Under its new name the record is no longer picked up, so a second start adds no message.
    window.form.putRightPassesCutShort();
    QCOMPARE(answerer.seen().size(), 1);
    m_state.remove("zurario/pass-0-0.damaged");
}

// The folder renamed since the pass: Ctrl+Z says the folder is gone and that nothing changed.
void UndoWindowTest::anUndoWhoseFolderIsGoneSaysSo() {
    // The photos are in a subfolder so that it can be renamed while the temporary folder around it
    // stays in place.
    const TempFolder parent;
    parent.makeFolder("photos");
    for (const auto& [name, bytes] : kPhotos) {
        parent.write("photos/" + name, bytes);
    }
    Window window(parent.pathOf("photos"));
    QVERIFY(window.show(form1_test::Until::kActive));
    MessageBoxAnswerer answerer;
    window.number(false);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(::rename(parent.pathOf("photos").c_str(), parent.pathOf("moved").c_str()), 0);
    // Read after the rename, so the comparison at the end covers just what the undo does.
    const testing_support::Contents numbered = parent.contents("moved");
    window.undoFromTheFileList();
    QCOMPARE(answerer.seen().size(), 2);
    const QString text = answerer.seen()[1].text;
    // The message must give the path the pass was run in, which no longer exists, and not the
    // folder's new name.
    QVERIFY2(text.contains(parent.pathOf("photos").c_str()) &&
                 text.contains(QStringLiteral("何も変更していません")),
             qPrintable(text));
    QVERIFY(parent.contents("moved") == numbered);
}

// A state folder the program will not use (here a link to another folder): before the pass the
// user is asked, いいえ the default; はい numbers the files without a record, and nothing is
// written where the link points.
void UndoWindowTest::aPassWithoutARecordIsAskedAboutFirst_data() {
    QTest::addColumn<bool>("goOn");
    QTest::newRow("いいえ, with Return") << false;
    QTest::newRow("はい") << true;
}

void UndoWindowTest::aPassWithoutARecordIsAskedAboutFirst() {
    QFETCH(bool, goOn);
    const TempFolder state;
    const TempFolder elsewhere;
    // The link takes the place of the program's own subfolder in the state home and leads to a
    // real, empty folder, so a record written through it would show up there.
    QCOMPARE(::symlink(elsewhere.path().c_str(), state.pathOf("zurario").c_str()), 0);
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state.path()));
    const TempFolder folder(kPhotos);
    {
        Window window(folder);
        QVERIFY(window.show(form1_test::Until::kActive));
        MessageBoxAnswerer pressingReturn;
        ButtonPresser pressingYes(QStringLiteral("はい"));
        const QList<form1_test::SeenMessage>& seen =
            goOn ? pressingYes.seen() : pressingReturn.seen();
        // Both helpers install themselves when constructed, and one of them has to be taken off
        // again so that each box gets a single answer: Return in one row, a click on はい in the
        // other.
        if (goOn) {
            qApp->removeEventFilter(&pressingReturn);
        } else {
            qApp->removeEventFilter(&pressingYes);
        }
        window.number(false);
        // With はい there are two boxes, the question and the pass's closing message. With いいえ the
        // question is the only one, as no pass is run.
        QCOMPARE(seen.size(), goOn ? 2 : 1);
        QCOMPARE(seen[0].title, QStringLiteral("確認"));
        QCOMPARE(seen[0].defaultButton, QStringLiteral("いいえ"));
        QVERIFY2(seen[0].text.contains(QStringLiteral("シンボリックリンク")) &&
                     seen[0].text.contains(state.pathOf("zurario").c_str()),
                 qPrintable(seen[0].text));
        if (goOn) {
            QCOMPARE(seen[1].title, QStringLiteral("作業完了"));
            QVERIFY(folder.contents() != kPhotos);
        } else {
            QVERIFY(folder.contents() == kPhotos);
        }
    }
    // Checked after the window is gone, so that anything written while it closed would be found as
    // well.
    QVERIFY(elsewhere.entries().empty());
    // The local state folder is deleted when this function returns, so the variable goes back to
    // the shared one.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(m_state.path()));
}

ZURARIO_QTEST_MAIN(UndoWindowTest)
#include "undo_window_test.moc"
