// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in each set of Japanese faces a desktop may have (IPA, Noto Sans CJK, both, VL
// Gothic, none), chosen for the test by a fontconfig configuration of its own (CTest runs it once
// per set, at scale 1 and 2): the face the program picks, and every caption, label, row and box
// drawn whole, inside its control and clear of its neighbours, measured from the widgets'
// geometry and the font's metrics.

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "engine/undo_messages.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/window_test_main.h"
#include "windows/controls/caption_frame.h"
#include "windows/desktop/japanese_font.h"
#include "windows/form1.h"
#include "windows/form4.h"
#include "windows/pass/cut_short_pass.h"
#include "windows/pass/pass_progress_window.h"

namespace {

// As the window was drawn with IPA P Gothic: the whole rows the file list and the folder list
// show (and the top of one more).
constexpr int kFileRowsShown = 13;
constexpr int kFolderRowsShown = 11;
// Less than this of a glyph's edge past a control's is the rounding of its anti-aliased fringe.
constexpr qreal kFringe = 0.5;

/// The face the program is to pick with the test's set of faces (ZURARIO_FONT_SET).
QString expectedFace() {
    const QByteArray set = qgetenv("ZURARIO_FONT_SET");
    if (set == "ipa" || set == "both") {
        return QStringLiteral("IPAPGothic");
    }
    if (set == "noto") {
        return QStringLiteral("Noto Sans CJK JP");
    }
    if (set == "vl") {
        return QStringLiteral("VL PGothic");
    }
    return windows::kLabelFontFamily;
}

/// Where a line of `text` in `font` puts its glyphs' ink when drawn in `room` as Qt's styles draw
/// one line: aligned by `alignment`, the line's box centred in the room or at its top. The width
/// is the text's advance, the room it takes whatever its ink.
QRectF inkOf(const QString& text, const QFont& font, const QRect& room, Qt::Alignment alignment) {
    const QFontMetrics metrics(font);
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    qreal left = room.left();
    if (alignment & Qt::AlignHCenter) {
        left += (room.width() - width) / 2;
    } else if (alignment & Qt::AlignRight) {
        left = room.left() + room.width() - width;
    }
    const int lineTop = (alignment & Qt::AlignTop)
                            ? room.top()
                            : room.top() + (room.height() - metrics.height()) / 2;
    const QRectF tight = QFontMetricsF(font).tightBoundingRect(text);
    const int baseline = lineTop + metrics.ascent();
    return QRectF(left, baseline + tight.top(), width, tight.height());
}

/// A caption as its control draws it: its text, font, and the room the style gives it.
struct Caption {
    QString text;
    QFont font;
    QRect room;
    Qt::Alignment alignment;
};

QStyleOptionButton buttonOption(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return option;
}

/// The caption `control` shows, or none (an empty text) for a control without one.
Caption captionOf(QWidget* control) {
    if (auto* frame = qobject_cast<windows::CaptionFrame*>(control)) {
        return {frame->title(), frame->captionFont(), frame->captionRect(),
                Qt::AlignLeft | Qt::AlignVCenter};
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return {label->text(), label->font(), label->contentsRect(), label->alignment()};
    }
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        const QStyleOptionButton option = buttonOption(check);
        return {check->text(), check->font(),
                check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check),
                Qt::AlignLeft | Qt::AlignVCenter};
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        const QStyleOptionButton option = buttonOption(button);
        const int focusMargin =
            button->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, button);
        return {button->text(), button->font(),
                button->style()
                    ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                    .adjusted(focusMargin, 0, -focusMargin, 0),
                Qt::AlignHCenter | Qt::AlignVCenter};
    }
    return {};
}

/// Every fault of `window`'s captions: one cut by its control's edge (wider than its room, or its
/// ink above or below the control), or one that runs into another control beside it.
QStringList captionFaults(QWidget& window) {
    QStringList faults;
    struct Drawn {
        QWidget* control;
        QString name;
        QRectF ink;  ///< in the window
    };
    std::vector<Drawn> drawn;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const Caption caption = captionOf(control);
        if (caption.text.isEmpty() || !control->isVisibleTo(&window)) {
            continue;
        }
        const QString name = control->objectName() + " 「" + caption.text + "」";
        const QRectF ink = inkOf(caption.text, caption.font, caption.room, caption.alignment);
        if (ink.width() > caption.room.width() + kFringe) {
            faults << QStringLiteral("%1 is %2 px wide in a room of %3")
                          .arg(name)
                          .arg(ink.width())
                          .arg(caption.room.width());
        }
        if (!QRectF(control->rect()).adjusted(-kFringe, -kFringe, kFringe, kFringe).contains(ink)) {
            faults << QStringLiteral(
                          "%1 is cut: its ink (%2, %3, %4 x %5) leaves the control's %6 x %7")
                          .arg(name)
                          .arg(ink.x())
                          .arg(ink.y())
                          .arg(ink.width())
                          .arg(ink.height())
                          .arg(control->width())
                          .arg(control->height());
        }
        // Less its fringe, which may touch a neighbour's edge.
        drawn.push_back({control, name,
                         ink.translated(control->mapTo(&window, QPoint(0, 0)))
                             .adjusted(kFringe, kFringe, -kFringe, -kFringe)});
    }
    // A caption runs into another caption's ink, or into a control without one (a box, a list,
    // a picture) that is not the caption's own control or a frame it sits in.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            if (drawn[i].ink.intersects(drawn[j].ink)) {
                faults << QStringLiteral("%1 runs into %2").arg(drawn[i].name, drawn[j].name);
            }
        }
        for (QWidget* other : window.findChildren<QWidget*>()) {
            if (other->isWindow() || !other->isVisibleTo(&window) ||
                other->objectName().isEmpty() || other->objectName().startsWith("qt_") ||
                !captionOf(other).text.isEmpty() || other->isAncestorOf(drawn[i].control) ||
                other == drawn[i].control) {
                continue;
            }
            const QRectF place(other->mapTo(&window, QPoint(0, 0)), other->size());
            if (place.intersects(drawn[i].ink)) {
                faults << QStringLiteral("%1 runs into %2").arg(drawn[i].name, other->objectName());
            }
        }
    }
    return faults;
}

/// The faults of a box's one line of text: its ink above or below the room the box draws in.
QStringList boxFaults(QWidget& window) {
    QStringList faults;
    for (auto* box : window.findChildren<QComboBox*>()) {
        if (box->isEditable()) {
            continue;  // its line edit is checked as one
        }
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, box);
        const QString text =
            box->currentText().isEmpty() ? QStringLiteral("写真 /home") : box->currentText();
        const QRectF ink = inkOf(text, box->font(), room, Qt::AlignLeft | Qt::AlignVCenter);
        if (ink.top() < -kFringe || ink.bottom() > box->height() + kFringe) {
            faults << box->objectName() + " cuts 「" + text + "」";
        }
    }
    for (auto* edit : window.findChildren<QLineEdit*>()) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? 1 : 0;
        const QRect room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // QLineEdit centres its line as (room - line + 1) / 2 and clips to the room.
        const QFontMetrics metrics(edit->font());
        const QRect line(room.left(), room.top() + (room.height() - metrics.height() + 1) / 2,
                         room.width(), metrics.height());
        const QString text = QStringLiteral("京都ALL FILEgjpy");
        const QRectF ink = inkOf(text, edit->font(), line, Qt::AlignLeft | Qt::AlignTop);
        if (ink.top() < room.top() - kFringe || ink.bottom() > room.bottom() + 1 + kFringe) {
            const QString name = edit->parentWidget() != nullptr && edit->objectName().isEmpty()
                                     ? edit->parentWidget()->objectName()
                                     : edit->objectName();
            faults << QStringLiteral("%1 cuts its text: ink %2..%3 in a room of %4..%5")
                          .arg(name)
                          .arg(ink.top())
                          .arg(ink.bottom())
                          .arg(room.top())
                          .arg(room.bottom());
        }
    }
    return faults;
}

/// The faults of a list's rows: how many whole rows it shows against `rows`, and a row whose
/// text's ink leaves the row.
QStringList rowFaults(QListView& list, int rows, const QString& sample) {
    QStringList faults;
    if (list.model()->rowCount() < rows + 1) {
        return {list.objectName() + " has too few rows to fill it"};
    }
    const QRect row = list.visualRect(list.model()->index(0, 0));
    const int shown = list.viewport()->height() / row.height();
    if (shown != rows) {
        faults << QStringLiteral("%1 shows %2 rows of %3 px, not %4")
                      .arg(list.objectName())
                      .arg(shown)
                      .arg(row.height())
                      .arg(rows);
    }
    const QRectF ink = inkOf(sample, list.font(), row, Qt::AlignLeft | Qt::AlignVCenter);
    if (ink.top() < row.top() - kFringe || ink.bottom() > row.bottom() + 1 + kFringe) {
        faults << QStringLiteral("%1 cuts a row's text: ink %2..%3 in a row of %4..%5")
                      .arg(list.objectName())
                      .arg(ink.top())
                      .arg(ink.bottom())
                      .arg(row.top())
                      .arg(row.bottom());
    }
    return faults;
}

}  // namespace

class JapaneseFacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { windows::useJapaneseFont(); }

    void theProgramPicksTheBestFaceThere() {
        QCOMPARE(windows::labelFontFace(), expectedFace());
        // Everything without a font of its own (message boxes, tool tips) is drawn in it too.
        QCOMPARE(QApplication::font().family(), windows::labelFontFace());
    }

    // The main window on a folder with more files and folders than its lists show.
    void theMainWindowFits() {
        testing_support::TempFolder folder;
        for (int i = 0; i < 30; ++i) {
            folder.write(
                QStringLiteral("写真_%1.jpg").arg(i, 2, 10, QLatin1Char('0')).toStdString());
            folder.makeFolder(
                QStringLiteral("旅行_%1").arg(i, 2, 10, QLatin1Char('0')).toStdString());
        }
        windows::Form1 form(folder.path());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QStringList faults = captionFaults(form) + boxFaults(form);
        faults += rowFaults(*form.findChild<QListView*>(QStringLiteral("File1")), kFileRowsShown,
                            QStringLiteral("写真_01.jpg"));
        faults += rowFaults(*form.findChild<QListView*>(QStringLiteral("Dir1")), kFolderRowsShown,
                            QStringLiteral("旅行_01"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theAboutBoxFits() {
        auto* form4 = new windows::Form4();
        const std::unique_ptr<windows::Form4> owner(form4);
        form4->show();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        const QStringList faults = captionFaults(*form4);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theProgressWindowFits() {
        engine::PassProgress progress;
        progress.setTotal(30);
        windows::PassProgressWindow window(progress, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = captionFaults(window);
        window.finish();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The recovery's question is laid out in lines of its own: the box never wraps one, which
    // would break a Japanese word anywhere.
    void theRecoveryQuestionKeepsItsLines_data() {
        QTest::addColumn<windows::CutShortWork>("work");
        QTest::newRow("new names") << windows::CutShortWork::kNewNames;
        QTest::newRow("copies") << windows::CutShortWork::kCopies;
    }

    void theRecoveryQuestionKeepsItsLines() {
        QFETCH(windows::CutShortWork, work);
        bool wrapped = true;
        bool asked = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            answer.stop();
            asked = true;
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            wrapped = label == nullptr || label->wordWrap();
            box->reject();
        });
        answer.start(10);
        QWidget window;
        windows::askAboutCutShortPass(&window, "/home/hanako/写真/2026年/京都旅行", work);
        QVERIFY(asked);
        QVERIFY2(!wrapped, "the box wraps the question's lines");
    }
};

ZURARIO_WINDOW_TEST_MAIN(JapaneseFacesTest)
#include "japanese_faces_test.moc"
