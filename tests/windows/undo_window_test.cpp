// SPDX-License-Identifier: GPL-3.0-or-later
// 元に戻す through the main window: Ctrl+Z in the file list after a pass, the question answered
// with Return, the folder as it was; Ctrl+Z in a text box still undoes the typing.

#include <sys/stat.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "browser/file_list.h"
#include "temp_folder.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "windows/form1.h"
#include "windows/japanese_font.h"

using form1_test::entries;
using form1_test::MessageBoxAnswerer;
using testing_support::TempFolder;

namespace {

ino_t inodeOf(const TempFolder& folder, const std::string& name) {
    return folder.status(name).st_ino;
}

struct Window {
    explicit Window(const TempFolder& folder) : form(folder.path()) {
        form.show();
        window_activation::activate(&form);
        file1 = form.findChild<browser::FileList*>("File1");
    }
    // Every file selected, numbered 1.jpg … with keep as told, through the buttons.
    void number(bool keep) {
        const QRect first = file1->visualRect(file1->model()->index(0, 0));
        QTest::mouseClick(file1->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QTest::keyClick(file1, Qt::Key_A, Qt::ControlModifier);
        auto* extension = form.findChild<QLineEdit*>("Text3");
        extension->setText(QStringLiteral("jpg"));
        form.findChild<QCheckBox*>("Check1")->setChecked(keep);
        QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
    void undoFromTheFileList() {
        window_activation::activate(&form);
        file1->setFocus();
        QTest::keyClick(file1, Qt::Key_Z, Qt::ControlModifier);
    }

    windows::Form1 form;
    browser::FileList* file1 = nullptr;
};

const testing_support::Contents kPhotos{{"a.jpg", "photo a"},
                                        {"b.jpg", "photo b"},
                                        {"c.jpg", "photo c"},
                                        {"d.jpg", "photo d"},
                                        {"e.jpg", "photo e"}};

}  // namespace

class UndoWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        windows::installJapaneseFontSubstitutes();
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(m_state.path()));
    }
    void ctrlZInTheFileListTakesThePassBack_data();
    void ctrlZInTheFileListTakesThePassBack();
    void aCopyEditedSinceSurvives();
    void ctrlZInATextBoxUndoesTheTyping();
    void theButtonSaysHowToUndo();

private:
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
        inodes[name] = inodeOf(folder, name);
    }
    Window window(folder);
    MessageBoxAnswerer answerer;
    window.undoFromTheFileList();  // nothing yet
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().back().text, QStringLiteral("元に戻せる作業はありません。"));

    window.number(keep);
    QCOMPARE(answerer.seen().back().title, QStringLiteral("作業完了"));
    QVERIFY(folder.contents() != kPhotos);
    QVERIFY(!m_state.entries("zurario").empty());

    window.undoFromTheFileList();
    QCOMPARE(answerer.seen().size(), 4);
    QCOMPARE(answerer.seen()[2].title, QStringLiteral("確認"));
    QVERIFY2(answerer.seen()[2].text.contains(QStringLiteral("5 個")),
             qPrintable(answerer.seen()[2].text));
    QVERIFY(answerer.seen()[2].yesIsTheDefault);
    QCOMPARE(answerer.seen()[3].title, QStringLiteral("作業完了"));
    QCOMPARE(answerer.seen()[3].text, QStringLiteral("直前の作業を元に戻しました。"));
    QVERIFY(folder.contents() == kPhotos);
    for (const auto& [name, inode] : inodes) {
        QCOMPARE(inodeOf(folder, name), inode);
    }
    QCOMPARE(entries(*window.file1), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));

    window.undoFromTheFileList();  // one level only
    QCOMPARE(answerer.seen().back().text, QStringLiteral("元に戻せる作業はありません。"));
}

void UndoWindowTest::aCopyEditedSinceSurvives() {
    const TempFolder folder(kPhotos);
    Window window(folder);
    MessageBoxAnswerer answerer;
    window.number(true);
    folder.remove("3.jpg");
    folder.write("3.jpg", "photo c, retouched");
    window.undoFromTheFileList();
    QCOMPARE(answerer.seen().size(), 3);
    QVERIFY(answerer.seen()[1].text.contains(QStringLiteral("4 個")));
    QVERIFY(answerer.seen()[2].text.contains(QStringLiteral("3.jpg")));
    testing_support::Contents expected = kPhotos;
    expected["3.jpg"] = "photo c, retouched";
    QVERIFY(folder.contents() == expected);
}

// In a text box Ctrl+Z is the box's own: the typing goes, and no pass is taken back.
void UndoWindowTest::ctrlZInATextBoxUndoesTheTyping() {
    const TempFolder folder(kPhotos);
    Window window(folder);
    MessageBoxAnswerer answerer;
    window.number(false);
    const testing_support::Contents numbered = folder.contents();
    for (const char* name : {"Text1", "Text2", "Text3"}) {
        auto* box = window.form.findChild<QLineEdit*>(name);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("xyz"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(box->text() != QStringLiteral("xyz"), name);
    }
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
    QVERIFY(
        window.form.findChild<QPushButton*>("Command1")
            ->toolTip()
            .contains(QKeySequence(windows::Form1::kUndoKey).toString(QKeySequence::NativeText)));
}

QTEST_MAIN(UndoWindowTest)
#include "undo_window_test.moc"
