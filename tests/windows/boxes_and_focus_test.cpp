// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard around message boxes and in the main window: Return closes a failure's box
// whatever was pressed in it before; the main window has the keyboard again after any box, on a
// display with no window manager too; the first focus and every Tab stop show a mark.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/support/temp_folder.h"
#include "tests/windows/form1_fixture.h"
#include "tests/windows/window_activation.h"
#include "tests/windows/window_test_main.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"
#include "windows/qt_message_box.h"

namespace {

/// Does `act` to the first message box that comes up, then presses Return in it where the
/// focus is; false in `closed` when Return left the box up (the box is then closed by hand, so
/// that the test goes on).
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void(QMessageBox&)> act) : m_act(std::move(act)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }

    bool asked() const { return m_asked; }
    bool closedByReturn() const { return m_closedByReturn; }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        m_timer.stop();
        m_asked = true;
        if (window_activation::compositorGivesFocus()) {
            // A headless compositor gives the box no keyboard: the test stands in for it.
            window_activation::activate(box);
        }
        m_act(*box);
        QWidget* focus = box->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : box, Qt::Key_Return);
        m_closedByReturn = !box->isVisible();
        if (!m_closedByReturn) {
            box->done(0);
        }
    }

    std::function<void(QMessageBox&)> m_act;
    QTimer m_timer;
    bool m_asked = false;
    bool m_closedByReturn = false;
};

QPushButton* detailsButton(QMessageBox& box) {
    for (QAbstractButton* button : box.findChildren<QPushButton*>()) {
        if (button != box.button(QMessageBox::Ok)) {
            return static_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

void clickDetails(QMessageBox& box) {
    QPushButton* details = detailsButton(box);
    QVERIFY(details != nullptr);
    QTest::mouseClick(details, Qt::LeftButton);
}

}  // namespace

class BoxesAndFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { windows::useJapaneseFont(); }

    void returnClosesAFailureBox_data() {
        QTest::addColumn<std::function<void(QMessageBox&)>>("before");
        QTest::newRow("nothing pressed") << std::function<void(QMessageBox&)>([](QMessageBox&) {});
        QTest::newRow("details shown")
            << std::function<void(QMessageBox&)>([](QMessageBox& box) { clickDetails(box); });
        QTest::newRow("details shown and hidden")
            << std::function<void(QMessageBox&)>([](QMessageBox& box) {
                   clickDetails(box);
                   clickDetails(box);
               });
        QTest::newRow("details reached with Tab")
            << std::function<void(QMessageBox&)>([](QMessageBox& box) {
                   QPushButton* details = detailsButton(box);
                   for (int i = 0; i < 4 && box.focusWidget() != details; ++i) {
                       QTest::keyClick(box.focusWidget() != nullptr ? box.focusWidget() : &box,
                                       Qt::Key_Tab);
                   }
                   QCOMPARE(box.focusWidget(), details);
               });
    }

    void returnClosesAFailureBox() {
        QFETCH(std::function<void(QMessageBox&)>, before);
        QWidget window;
        window.resize(200, 100);
        QVERIFY(form1_test::show(window, form1_test::Until::kActive));
        const BoxAnswerer answerer(before);
        windows::showMessageBox(
            &window,
            QStringLiteral("作業が失敗しました。入力内容及びデバイスの確認をして"
                           "ください。"),
            QStringLiteral("エラーメッセージ"), engine::MessageStyle::Warning,
            QStringLiteral("ファイル: a.jpg\n新しい名前: 1.jpg"));
        QVERIFY(answerer.asked());
        QVERIFY2(answerer.closedByReturn(), "Return left the box up");
    }

    // A box the pass shows (nothing selected), answered with Return: then the main window has
    // the keyboard, and the key goes to the control that had it before.
    void theMainWindowHasTheKeyboardAfterABox() {
        testing_support::TempFolder folder(testing_support::Contents{{"a.jpg", "a"}});
        windows::Form1 form(folder.path());
        QVERIFY(form1_test::show(form, form1_test::Until::kActive));
        auto* text1 = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
        text1->setFocus();
        for (int pass = 0; pass < 2; ++pass) {
            const BoxAnswerer answerer([](QMessageBox&) {});
            form.Command1_Click();
            QVERIFY(answerer.asked());
            QVERIFY(answerer.closedByReturn());
            if (window_activation::compositorGivesFocus()) {
                // A headless compositor gives the keyboard to no one; the rest is its say.
                QVERIFY(window_activation::isInFront(&form));
                continue;
            }
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &form, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), text1, 5000);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k"));
            QCOMPARE(text1->text(), QStringLiteral("k").repeated(pass + 1));
        }
    }

    // Each control the focus reaches, from the first one at the start and then with Tab, is
    // drawn otherwise than without the focus: it shows where the keys go.
    void everyFocusStopShowsAMark() {
        testing_support::TempFolder folder(
            testing_support::Contents{{"a.jpg", "a"}, {"b.jpg", "b"}});
        folder.makeFolder("写真");
        windows::Form1 form(folder.path());
        QVERIFY(form1_test::show(form, form1_test::Until::kActive));
        // The mark comes as the window is activated, as it would after a Tab.
        QTRY_VERIFY_WITH_TIMEOUT(form.testAttribute(Qt::WA_KeyboardFocusChange), 5000);
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first != nullptr);
        QStringList unmarked;
        QList<QWidget*> seen;
        for (QWidget* focus = first; focus != nullptr && !seen.contains(focus);
             focus = QApplication::focusWidget()) {
            seen << focus;
            const QImage focused = focus->grab().toImage();
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == focus) {
                break;
            }
            const QImage unfocused = focus->grab().toImage();
            if (focused == unfocused) {
                unmarked << (focus->objectName().isEmpty() && focus->parentWidget() != nullptr
                                 ? focus->parentWidget()->objectName()
                                 : focus->objectName());
            }
        }
        QVERIFY2(seen.size() >= 10, qPrintable(QString::number(seen.size())));
        QVERIFY2(unmarked.isEmpty(), qPrintable("no focus mark: " + unmarked.join(", ")));
    }
};

ZURARIO_WINDOW_TEST_MAIN(BoxesAndFocusTest)
#include "boxes_and_focus_test.moc"
