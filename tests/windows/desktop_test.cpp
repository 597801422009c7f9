// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a user's desktop: Qt's own texts in Japanese, typing through an input method,
// what a screen reader reads, the keys, the About box's kind of window, and the details of the
// lists and frames that a user sees.

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "browser/file_list.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/form1_test_support.h"
#include "tests/windows/window_activation.h"
#include "tests/windows/window_test_main.h"
#include "tests/windows/x11_window_state.h"
#include "windows/controls/caption_frame.h"
#include "windows/controls/tool_caption.h"
#include "windows/desktop/japanese_font.h"
#include "windows/desktop/qt_translation.h"
#include "windows/form1.h"
#include "windows/form1_layout.h"
#include "windows/form2.h"
#include "windows/form2_layout.h"
#include "windows/form4.h"

using form1_test::control;
using form1_test::entries;
using form1_test::MessageBoxAnswerer;
using form1_test::selectedCount;
using form1_test::theOpenWindow;

namespace {

/// Sends what an input method sends while the user composes `preedit` in `box`.
void compose(QWidget* box, const QString& preedit) {
    // The attribute puts a visible cursor behind the pre-edit's last character: at position 2 for
    // "tx". An empty `preedit` is what an input method sends when the composition is given up.
    QInputMethodEvent event(
        preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1)});
    // sendEvent delivers the event before it returns, so the event may live on the stack and the
    // caller can check the box at once.
    QApplication::sendEvent(box, &event);
}

/// Sends what an input method sends when the user commits `text`, replacing the pre-edit.
void commit(QWidget* box, const QString& text) {
    // Built without arguments, the event carries an empty pre-edit, so the composition ends in the
    // same step that puts the text in.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

/// Every name in the accessibility tree below `node`.
void collectNames(QAccessibleInterface* node, QStringList& names) {
    // The node's own name goes in first, then those of its children, depth first. Empty names are
    // kept too, so a search in the list must look for a real name.
    names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i) {
        // An interface may give null for a child it cannot describe; that child is passed over.
        if (QAccessibleInterface* child = node->child(i)) {
            collectNames(child, names);
        }
    }
}

}  // namespace

// The fixture base holds the window (m_form) and its folder (m_folder). Qt Test calls init and
// cleanup around each test function, and around each row of its data, so no row sees what another
// typed or renamed. QObject must stay the first base, as moc requires.
class DesktopTest : public QObject, private form1_test::Form1Fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void qtTextsAreJapanese();
    void inputMethodTextReachesThePass();
    void preeditLeavesEveryBoxAlone_data();
    void preeditLeavesEveryBoxAlone();
    void screenReaderReadsTheWindows();
    void smileyIsAButtonForScreenReaders();
    void keys_data();
    void keys();
    void keysAreShownInTheirTooltips();
    void aboutBoxIsAFixedToolWindowOffTheTaskBar();
    void helpWindowComesBackFromMinimised();
    void startValueListHighlightsTheTypedItem_data();
    void startValueListHighlightsTheTypedItem();
    void leavingTheFileTypeBoxReadsNoMore_data();
    void leavingTheFileTypeBoxReadsNoMore();
    void listRowsShowWhole();
    void framesHoldTheirCaptionInTheLine();

private:
    // The line edit that takes the typing in the named control: a combo box's own editor, or the
    // control itself when it is a line edit. Any other kind of control gives null.
    QLineEdit* box(const QString& name) const {
        QWidget* widget = control(*m_form, qPrintable(name));
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            return combo->lineEdit();
        }
        return qobject_cast<QLineEdit*>(widget);
    }
};

// When a check fails here, Qt Test runs none of the test functions, so none of them compares texts
// without the translation in place.
void DesktopTest::initTestCase() {
    windows::installJapaneseFontSubstitutes();
    // Qt's Japanese texts are installed wherever the program's tests run.
    QVERIFY(windows::installQtJapaneseTranslation());
}

// The window must be active before a test starts, since the tests set the focus and send keys to
// the widget that holds it.
void DesktopTest::init() {
    QVERIFY(openForm1(form1_test::kPhotosAndANote, form1_test::Until::kActive));
}

void DesktopTest::cleanup() {
    closeForm1();
    // Windows may be deleted later, from the event loop, hence the wait. A window that stays
    // behind fails the test that left it instead of turning up in the next one.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

void DesktopTest::qtTextsAreJapanese() {
    // A text box's context menu, as a right click opens it.
    const std::unique_ptr<QMenu> menu(
        control<QLineEdit>(*m_form, "Text1")->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Qt puts the shortcut behind a tab in the action's text, so "元に戻す(&U)" followed by a
            // tab and "Ctrl+Z" is cut to "元に戻す(&U)". Without the cut no text would equal its
            // translation below.
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    // The seven entries are the ones named in the loop below; the separators between them were
    // left out above.
    QCOMPARE(texts.size(), 7);
    for (const char* english :
         {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}) {
        // translate() hands back the English text when it finds no translation, so a text that
        // differs shows that one was found.
        const QString japanese = QCoreApplication::translate("QLineEdit", english);
        QVERIFY2(japanese != QLatin1String(english), english);
        QVERIFY2(texts.contains(japanese), qPrintable(texts.join(QLatin1Char('|'))));
    }
    // The loop takes both sides from the same translation; this literal ties one entry to the
    // words a user reads.
    QVERIFY(texts.contains(QStringLiteral("元に戻す(&U)")));

    // The message box's one button is the platform's own, in the translation's words.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("エラーメッセージ"), QString(),
                    QMessageBox::Ok);
    // The expected word is looked up in the platform theme's context, "QPlatformTheme", not in the
    // message box's own.
    QCOMPARE(box.button(QMessageBox::Ok)->text(),
             QCoreApplication::translate("QPlatformTheme", "OK"));
}

// Follows text from an input method all the way to the disk: it is committed in the five boxes,
// narrows the file list, and becomes the new name of the selected file.
void DesktopTest::inputMethodTextReachesThePass() {
    auto* file1 = control<browser::FileList>(*m_form, "File1");
    const std::pair<const char*, QString> typed[] = {{"Combo1", "jpg"},
                                                     {"Text1", "京都"},
                                                     {"Combo2", "001"},
                                                     {"Text2", "旅行"},
                                                     {"Text3", "jpg"}};
    for (const auto& [name, text] : typed) {
        // Every box is emptied before the spy below is made, so that the reread caused by clearing
        // the file type is not counted.
        box(QString::fromLatin1(name))->clear();
    }
    QSignalSpy rereads(file1->model(), &QAbstractItemModel::modelReset);
    for (const auto& [name, text] : typed) {
        QLineEdit* edit = box(QString::fromLatin1(name));
        edit->setFocus();
        // The pre-edit has one character more than the commit, so a pre-edit that was kept would
        // show: "jpgー" left in the box, or joined to "jpg", fails the comparison.
        compose(edit, text + QStringLiteral("ー"));
        commit(edit, text);
        QCOMPARE(edit->text(), text);
    }
    // The file type was read once, on its commit; leaving the box read it no more.
    QCOMPARE(rereads.size(), 1);
    // "notes.txt" is gone from the list, so the committed file type did filter it.
    QCOMPARE(entries(*file1), QStringList({"a.jpg", "b.jpg"}));

    // Row 1 is "b.jpg". Its bytes, "photo b", are looked for under the new name at the end, which
    // shows that the selected file was renamed and not its neighbour.
    file1->selectionModel()->select(file1->model()->index(1, 0), QItemSelectionModel::Select);
    // Must exist before the click: the box comes up and is answered while mouseClick is still
    // running, and the checks after it do not wait.
    MessageBoxAnswerer answerer;
    QTest::mouseClick(control<QPushButton>(*m_form, "Command1"), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().front().title, QStringLiteral("作業完了"));
    // The name is put together from the boxes: "京都", "001", "旅行", then a dot and "jpg". read()
    // throws when there is no such file, which fails the test too.
    QCOMPARE(m_folder->read("京都001旅行.jpg"), std::string("photo b"));
}

void DesktopTest::preeditLeavesEveryBoxAlone_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Combo1", "Text1", "Combo2", "Text2", "Text3"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// Runs once for each of the five boxes that take text. All must behave alike but for the reread on
// commit, which the file type box alone causes.
void DesktopTest::preeditLeavesEveryBoxAlone() {
    QFETCH(QString, name);
    auto* file1 = control<browser::FileList>(*m_form, "File1");
    QSignalSpy rereads(file1->model(), &QAbstractItemModel::modelReset);
    QLineEdit* edit = box(name);
    edit->setFocus();
    // Puts the cursor at the end with nothing selected. A selection would be replaced by the
    // committed text, and another cursor place would break the expected order, "ALL FILE" followed
    // by "txt".
    edit->end(false);
    const QString before = edit->text();

    // While the user composes, the box's text is what it was, the pre-edit shown in place.
    compose(edit, QStringLiteral("t"));
    // A second pre-edit replaces the first, as when the user types on: the box shows "tx", not
    // "ttx".
    compose(edit, QStringLiteral("tx"));
    QCOMPARE(edit->text(), before);
    // An input method reads this as the text around the cursor; the pre-edit it is still composing
    // must not be part of it.
    QCOMPARE(edit->inputMethodQuery(Qt::ImSurroundingText).toString(), before);
    // An input method places its list of candidates by this rectangle, so it has to be valid in
    // the middle of a composition.
    QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());
    // Matters most for Combo1, where a change of text reads the folder again: half-composed text
    // must not do so.
    QCOMPARE(rereads.size(), 0);

    // Given up, it leaves nothing; committed, the text joins what was there.
    compose(edit, QString());
    QCOMPARE(edit->text(), before);
    compose(edit, QStringLiteral("tx"));
    commit(edit, QStringLiteral("txt"));
    // The commit takes the place of the pre-edit "tx": "ALL FILE" becomes "ALL FILEtxt", not "ALL
    // FILEtxtxt".
    QCOMPARE(edit->text(), before + QStringLiteral("txt"));
    // The three characters arrive as one commit, so the file type box reads the folder once, not
    // three times.
    QCOMPARE(rereads.size(), name == QLatin1String("Combo1") ? 1 : 0);
}

// Reads the windows through Qt's accessibility interfaces, the way a screen reader gets at them:
// roles, names, values, descriptions and the tie between a label and its box.
void DesktopTest::screenReaderReadsTheWindows() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("ズラリオ"));

    // Every control is in the tree under the window, by its own name: no two boxes share one.
    QStringList names;
    collectNames(window, names);
    QStringList own;
    for (const windows::ControlRow& entry : windows::kForm1Controls) {
        // A row without an accessible name of its own is announced by its caption.
        const QString name = QString::fromUtf8(
            entry.accessibleName != nullptr ? entry.accessibleName : entry.caption);
        QVERIFY2(names.contains(name), qPrintable(name));
        // Labels must be in the tree as well, but their names are left out of the check that no
        // two are alike.
        if (entry.kind != windows::ControlKind::Label) {
            own << name;
        }
    }
    // A set drops duplicates, so a smaller size means that two controls would be read out with the
    // same name.
    QCOMPARE(QSet<QString>(own.begin(), own.end()).size(), own.size());

    // The boxes say what they hold as their value, and the file type's label is tied to its box.
    QAccessibleInterface* combo1 =
        QAccessible::queryAccessibleInterface(control(*m_form, "Combo1"));
    QCOMPARE(combo1->role(), QAccessible::ComboBox);
    // The value is the text that the box starts with; no test step has typed anything yet.
    QCOMPARE(combo1->text(QAccessible::Value), QStringLiteral("ALL FILE"));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(control(*m_form, "Combo2"))->text(QAccessible::Value),
        QStringLiteral("1"));
    QCOMPARE(control<QLabel>(*m_form, "Label2")->buddy(), control(*m_form, "Combo1"));
    bool labelled = false;
    // Asks the same tie from the box's side: the label set as its buddy must turn up among the
    // box's relations as its label. The loop goes through them all, since other relations may come
    // first.
    for (const auto& [other, relation] : combo1->relations(QAccessible::Label)) {
        labelled = labelled || other->object() == control(*m_form, "Label2");
    }
    QVERIFY(labelled);

    // The help window and the About box.
    windows::Form2 form2;
    QAccessibleInterface* help = QAccessible::queryAccessibleInterface(&form2);
    QCOMPARE(help->role(), QAccessible::Window);
    for (const windows::ControlRow& entry : windows::kForm2Controls) {
        // The pictures are found by the names in the window's control table. The help window is
        // never shown here; its accessible texts can be read without that.
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(
            form2.findChild<QWidget*>(QString::fromLatin1(entry.name)));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        // A picture has no text of its own to read out, so its description has to carry what it
        // shows.
        QVERIFY(!picture->text(QAccessible::Description).isEmpty());
    }
    // The procedure is read out as the picture shows it: five numbered steps.
    const QString steps = QAccessible::queryAccessibleInterface(form2.findChild<QWidget*>("Image2"))
                              ->text(QAccessible::Description);
    // Looks for "1. " to "5. " with the dot and the space, so a plain digit elsewhere in the text
    // does not count as a step.
    for (int step = 1; step <= 5; ++step) {
        QVERIFY(steps.contains(QStringLiteral("%1. ").arg(step)));
    }
    windows::Form4 form4;
    QCOMPARE(QAccessible::queryAccessibleInterface(&form4)->role(), QAccessible::Dialog);
}

// The picture opens the About box when clicked, so a screen reader must find a button there, with
// a press action that does the same without a mouse.
void DesktopTest::smileyIsAButtonForScreenReaders() {
    QAccessibleInterface* smiley =
        QAccessible::queryAccessibleInterface(control(*m_form, "Image1"));
    QCOMPARE(smiley->role(), QAccessible::Button);
    QAccessibleActionInterface* actions = smiley->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // There is no wait here: the press action must have opened the window by the time it returns.
    QVERIFY(theOpenWindow(QStringLiteral("Form4")) != nullptr);
}

// Each row names the control that gets the focus, the key pressed there, and the window that must
// open.
void DesktopTest::keys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("opens");

    // Return and the number pad's Enter are two different keys to Qt, so each has a row of its
    // own.
    QTest::newRow("Return on Simple Help")
        << "Command3" << QKeyCombination(Qt::Key_Return) << "Form2";
    QTest::newRow("Enter on Simple Help")
        << "Command3" << QKeyCombination(Qt::Key_Enter) << "Form2";
    const QKeyCombination f1(Qt::Key_F1);
    const QKeyCombination ctrlI(Qt::ControlModifier, Qt::Key_I);
    // The shortcuts are tried from a text box, a list, an editable combo box and a button, because
    // the control with the focus could take the key for itself before the window sees it.
    QTest::newRow("F1 in a name box") << "Text1" << f1 << "Form2";
    QTest::newRow("F1 in the file list") << "File1" << f1 << "Form2";
    QTest::newRow("Ctrl+I in the file type") << "Combo1" << ctrlI << "Form4";
    QTest::newRow("Ctrl+I on Execute") << "Command1" << ctrlI << "Form4";
}

void DesktopTest::keys() {
    QFETCH(QString, focus);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, opens);
    control(*m_form, qPrintable(focus))->setFocus();
    // The key goes to the widget that really holds the focus: an editable combo box such as Combo1
    // hands it on to its line edit.
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    QTRY_VERIFY(theOpenWindow(opens) != nullptr);
    QWidget* window = theOpenWindow(opens);
    QTRY_VERIFY(window_activation::isInFront(window));

    // Escape closes either of them.
    QVERIFY(window_activation::activate(window));
    // Turns null when the window is destroyed, so the last check asks for more than a hidden
    // window.
    QPointer<QWidget> closed(window);
    // With no focus widget to send it to, the key goes to the window itself.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window,
                    Qt::Key_Escape);
    QTRY_VERIFY(closed.isNull());
}

void DesktopTest::keysAreShownInTheirTooltips() {
    // Return on Execute presses it: with nothing selected, the pass says so.
    MessageBoxAnswerer answerer;
    // init has just opened the window and no file is selected, so pressing Execute can only bring
    // up the message about that.
    control(*m_form, "Command1")->setFocus();
    QTest::keyClick(control(*m_form, "Command1"), Qt::Key_Return);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().front().text, QStringLiteral("ファイルが選択されていません。"));

    QVERIFY(control(*m_form, "Command3")->toolTip().contains(QStringLiteral("F1")));
    QVERIFY(control(*m_form, "Image1")->toolTip().contains(QStringLiteral("Ctrl+I")));
}

void DesktopTest::aboutBoxIsAFixedToolWindowOffTheTaskBar() {
    QTest::mouseClick(control(*m_form, "Image1"), Qt::LeftButton);
    QWidget* form4 = theOpenWindow(QStringLiteral("Form4"));
    QVERIFY(form4 != nullptr);
    // The native window has to exist before windowHandle() and the desktop's own states are read
    // below.
    QVERIFY(QTest::qWaitForWindowExposed(form4));
    QWindow* window = form4->windowHandle();
    QCOMPARE(window->type(), Qt::Tool);
    const Qt::WindowFlags flags = window->flags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal smallest and largest sizes leave the user nothing to resize.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // What the X11 desktop's task bar and pager read.
        QTRY_VERIFY(x11_window_state::states(window).contains("_NET_WM_STATE_SKIP_TASKBAR"));
        // Read without another wait, as the wait above has already seen the task bar state arrive;
        // both must be set together.
        QVERIFY(x11_window_state::states(window).contains("_NET_WM_STATE_SKIP_PAGER"));
    }
    if (window_activation::compositorGivesFocus()) {
        // Qt's frame would bring minimise and maximise buttons: the box draws its own caption,
        // whose one button closes it.
        QVERIFY(flags & Qt::FramelessWindowHint);
        auto* caption = form4->findChild<windows::ToolCaption*>();
        QVERIFY(caption != nullptr);
        // The caption spans the full width at the very top, in the place where a window's frame
        // would have its own.
        QCOMPARE(caption->geometry(), QRect(0, 0, form4->width(), windows::ToolCaption::kHeight));
        const QList<QAbstractButton*> buttons = caption->findChildren<QAbstractButton*>();
        QCOMPARE(buttons.size(), 1);
        // The pointer turns null once the box is destroyed, which is how the click on its one
        // button is seen to have worked.
        QPointer<QWidget> closed(form4);
        QTest::mouseClick(buttons.front(), Qt::LeftButton);
        QTRY_VERIFY(closed.isNull());
    } else {
        // Here the desktop draws the frame, close button included. A caption drawn by the box as
        // well would show two, so there must be none.
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(form4->findChild<windows::ToolCaption*>() == nullptr);
        QVERIFY(!(flags & Qt::FramelessWindowHint));
    }
}

void DesktopTest::helpWindowComesBackFromMinimised() {
    QTest::mouseClick(control<QPushButton>(*m_form, "Command3"), Qt::LeftButton);
    QPointer<QWidget> form2 = theOpenWindow(QStringLiteral("Form2"));
    QVERIFY(form2 != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    form2->showMinimized();
    QTRY_VERIFY(form2->isMinimized());
    // Brings the main window to the front first, as a user would before clicking its button again.
    QVERIFY(window_activation::activate(m_form.get()));

    QTest::mouseClick(control<QPushButton>(*m_form, "Command3"), Qt::LeftButton);
    // The same object must come back: the second click restores the minimised window instead of
    // opening another.
    QCOMPARE(theOpenWindow(QStringLiteral("Form2")), form2.data());
    QVERIFY(!form2->isMinimized());
    QTRY_VERIFY(window_activation::isInFront(form2));
}

// The number is the row in the list: "00" is row 1, the start text "1" row 3, and "001" row 5.
// Typing "0015" passes through "001" on the way, so row 5 stays highlighted although the final
// text matches no item.
void DesktopTest::startValueListHighlightsTheTypedItem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("highlighted");
    QTest::newRow("the start text") << QString() << 3;
    QTest::newRow("an item typed") << "001" << 5;
    QTest::newRow("an item typed over another") << "00" << 1;
    QTest::newRow("a text of no item: the last item it equalled") << "0015" << 5;
}

void DesktopTest::startValueListHighlightsTheTypedItem() {
    QFETCH(QString, text);
    QFETCH(int, highlighted);
    auto* combo2 = control<QComboBox>(*m_form, "Combo2");
    if (!text.isEmpty()) {
        // With the start text selected, the first key replaces it. Otherwise the "1" would stay in
        // the box and "001" would never be its text.
        combo2->lineEdit()->selectAll();
        QTest::keyClicks(combo2->lineEdit(), text);
    }
    // Kept to check that opening the list changes the highlight alone: "0015" must not turn into
    // "001", the item highlighted for it.
    const QString shown = combo2->currentText();
    combo2->showPopup();
    QTRY_VERIFY(combo2->view()->isVisible());
    QCOMPARE(combo2->view()->currentIndex().row(), highlighted);
    QCOMPARE(combo2->currentText(), shown);
    combo2->hidePopup();
}

void DesktopTest::leavingTheFileTypeBoxReadsNoMore_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("an item's exact text") << "jpg" << QStringList({"a.jpg", "b.jpg"});
    QTest::newRow("a text of no item") << "txt" << QStringList({"notes.txt"});
}

// The file type is applied while it is typed, so the list is right before the focus moves. Reading
// the folder again on leaving would reset the model and with it lose the user's selection.
void DesktopTest::leavingTheFileTypeBoxReadsNoMore() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    auto* file1 = control<browser::FileList>(*m_form, "File1");
    QLineEdit* edit = box(QStringLiteral("Combo1"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(entries(*file1), shown);

    // The user picks a file and leaves the box with Tab: the pick must survive.
    file1->selectionModel()->select(file1->model()->index(0, 0), QItemSelectionModel::Select);
    // Made after the typing, so it counts what leaving the box does and not the rereads that the
    // keys caused.
    QSignalSpy rereads(file1->model(), &QAbstractItemModel::modelReset);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Shows that Tab did move the focus; without this, the two checks below would pass with the
    // user still in the box.
    QVERIFY(!edit->hasFocus());
    QCOMPARE(rereads.size(), 0);
    QVERIFY(file1->isSelected(0));
}

void DesktopTest::listRowsShowWhole() {
    for (const char* name : {"Combo1", "Combo2"}) {
        auto* combo = control<QComboBox>(*m_form, name);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const int rowHeight = list->sizeHintForRow(0);
        // A row needs the full height of the list's font and two pixels more, so that no part of a
        // letter is cut off.
        QVERIFY2(rowHeight >= QFontMetrics(list->font()).height() + 2, name);
        // The last item, in full, within the list.
        const QRect last = list->visualRect(list->model()->index(combo->count() - 1, 0));
        // The whole rectangle of the last row must lie in the visible area; a row cut at the lower
        // edge fails.
        QVERIFY2(list->viewport()->rect().contains(last), name);
        combo->hidePopup();
    }
}

void DesktopTest::framesHoldTheirCaptionInTheLine() {
    for (auto* frame : m_form->findChildren<windows::CaptionFrame*>()) {
        const QString name = frame->objectName();
        if (frame->title().isEmpty()) {
            // With no caption to make room for, the line runs along the frame's upper edge.
            QCOMPARE(frame->topLineY(), 0);
        } else {
            // The line runs through the caption's middle.
            QCOMPARE(frame->topLineY(), QFontMetrics(frame->captionFont()).height() / 2);
        }
        // Every control inside lies below the line and clear of its one-pixel edges.
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A hidden control covers nothing, so its place is not checked.
            if (!child->isVisible()) {
                continue;
            }
            // With the line at 6, for example, a control's top must be at 8 or lower: row 7 has to
            // stay free.
            QVERIFY2(child->geometry().top() > frame->topLineY() + 1,
                     qPrintable(name + ": " + child->objectName()));
            // Two pixels are kept free on all four sides: in a frame 100 wide, a control may cover
            // the columns 2 to 97.
            QVERIFY2(frame->rect().adjusted(2, 2, -2, -2).contains(child->geometry()),
                     qPrintable(name + ": " + child->objectName()));
        }
    }
    // Guards the loop above, which would pass without checking anything if no frame were found.
    QCOMPARE(m_form->findChildren<windows::CaptionFrame*>().size(), 3);
}

ZURARIO_WINDOW_TEST_MAIN(DesktopTest)
#include "desktop_test.moc"
