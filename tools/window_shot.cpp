// SPDX-License-Identifier: GPL-3.0-or-later
// window_shot: opens the main window on a folder, fills it in as a user would, and saves what
// the screen shows of it, or of the help window or the About box opened from it, as a PNG. Run
// it on a real X display (tools/screenshot.sh uses Xvfb). It clicks and types into the controls,
// so the windows go through what they do for a user: the help window is opened by a click on
// Simple Help, the About box by a click on the smiley.
//
//   window_shot FOLDER OUT.png [--window main|help|about|message|cancel|progress|refused]
//               [--select NAME]... [--chosen PATH]...
//               [--type TEXT] [--before TEXT] [--start TEXT] [--after TEXT] [--ext TEXT]
//               [--no-keep] [--dark]
//
// message presses 実行 and takes the message box that ends the pass, its details opened when it
// has any; cancel presses キャンセル in the progress window as soon as it shows, then takes the
// message box; progress takes the progress window half a second after it shows, then cancels.
//
// --chosen opens the window as `zurario PATH...` run from a launcher in FOLDER opens it: on the
// folder of the files, with them selected; refused then takes the whole screen with the message
// box that says which of them could not be taken.
//
// --dark gives the program the dark colour scheme a desktop hands its programs (Qt's Fusion
// style with a dark palette), to see the windows as its users do.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "browser/file_list.h"
#include "windows/command_line.h"
#include "windows/desktop/japanese_font.h"
#include "windows/desktop/qt_translation.h"
#include "windows/file_selection.h"
#include "windows/form1.h"

namespace {

template <typename Control>
Control* control(QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "window_shot: the window has no %s\n", name);
        std::exit(1);
    }
    return found;
}

void selectFiles(browser::FileList& file1, const QStringList& names) {
    for (const QString& wanted : names) {
        int row = 0;
        while (row < file1.count() &&
               QFile::decodeName(QByteArray::fromStdString(file1.name(row))) != wanted) {
            ++row;
        }
        if (row == file1.count()) {
            std::fprintf(stderr, "window_shot: no file %s in the list\n", qPrintable(wanted));
            std::exit(1);
        }
        const QRect place = file1.visualRect(file1.model()->index(row, 0));
        QTest::mouseClick(file1.viewport(), Qt::LeftButton, Qt::ControlModifier, place.center());
    }
}

/// Types `text` over whatever the box holds.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    // One key per character, also for the Japanese ones that no key of the test keyboard types.
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

/// The top-level window named `name` once it is open.
QWidget* openWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible()) {
            return window;
        }
    }
    std::fprintf(stderr, "window_shot: no %s opened\n", qPrintable(name));
    std::exit(1);
}

/// A desktop's dark colour scheme: light text on dark grey, dark boxes, a blue highlight.
QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x2d, 0x2d, 0x2d);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xee, 0xee, 0xee);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x6f, 0xb8));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x55, 0x55, 0x55));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return dark;
}

/// Takes what the screen shows of `shot` into `png`; false when it could not.
bool savePicture(QWidget* shot, const QString& png) {
    const QPixmap picture = shot->screen()->grabWindow(shot->winId());
    if (picture.isNull() || !picture.save(png, "PNG")) {
        std::fprintf(stderr, "window_shot: could not save %s\n", qPrintable(png));
        return false;
    }
    return true;
}

/// What to take of a pass started with 実行.
enum class PassShot {
    kMessage,   ///< the message box that ends it, its details opened
    kCancel,    ///< キャンセル pressed in the progress window, then the message box
    kProgress,  ///< the progress window half a second after it shows; then キャンセル
};

/// The progress window, when it is up.
QWidget* progressWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("PassProgressWindow") && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

/// Presses 実行 and saves what `shot` says. Returns the exit status.
int shootPass(windows::Form1& form1, const QString& png, PassShot shot) {
    int status = 1;
    bool cancelled = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer progressShown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (waited.elapsed() > 60000) {
            std::fprintf(stderr, "window_shot: no message box appeared\n");
            std::exit(1);
        }
        if (shot != PassShot::kMessage && !cancelled) {
            QWidget* window = progressWindow();
            if (window == nullptr) {
                return;
            }
            if (shot == PassShot::kProgress) {
                if (!progressShown.isValid()) {
                    progressShown.start();
                }
                if (progressShown.elapsed() < 500) {
                    return;
                }
                status = savePicture(window, png) ? 0 : 1;
            }
            QTest::mouseClick(control<QPushButton>(*window, "Command1"), Qt::LeftButton);
            cancelled = true;
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed()) {
            return;
        }
        poll.stop();
        if (shot == PassShot::kProgress) {
            box->accept();
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole) {
                QTest::mouseClick(button, Qt::LeftButton);  // 詳細を表示...
            }
        }
        QTimer::singleShot(500, box, [&status, box, png] {
            status = savePicture(box, png) ? 0 : 1;
            box->accept();
        });
    });
    poll.start(50);
    QTest::mouseClick(control<QPushButton>(form1, "Command1"), Qt::LeftButton);
    return status;
}

/// The window to take, after clicking what opens it as a user would.
QWidget* windowToShoot(windows::Form1& form1, const QString& which) {
    if (which == QLatin1String("help")) {
        QTest::mouseClick(control<QPushButton>(form1, "Command3"), Qt::LeftButton);
        return openWindow(QStringLiteral("Form2"));
    }
    if (which == QLatin1String("about")) {
        QTest::mouseClick(control<QWidget>(form1, "Image1"), Qt::LeftButton);
        return openWindow(QStringLiteral("Form4"));
    }
    if (which != QLatin1String("main")) {
        std::fprintf(stderr,
                     "window_shot: --window takes main, help, about, message, cancel or progress, "
                     "not %s\n",
                     qPrintable(which));
        std::exit(2);
    }
    return &form1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    windows::useJapaneseFont();
    windows::installQtJapaneseTranslation();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("folder", "the folder the window opens on");
    parser.addPositionalArgument("png", "where the picture goes");
    const QCommandLineOption select("select", "select this file (repeatable)", "name");
    const QCommandLineOption type("type", "the file type box's text", "text");
    const QCommandLineOption before("before", "the text before the number", "text");
    const QCommandLineOption start("start", "the start value", "text");
    const QCommandLineOption after("after", "the text after the number", "text");
    const QCommandLineOption ext("ext", "the extension", "text");
    const QCommandLineOption noKeep("no-keep", "untick the keep option");
    const QCommandLineOption window("window", "the window to take: main, help or about", "which",
                                    "main");
    const QCommandLineOption dark("dark", "a dark colour scheme");
    const QCommandLineOption chosen("chosen", "a file handed over (repeatable)", "path");
    parser.addOptions({select, type, before, start, after, ext, noKeep, window, dark, chosen});
    parser.process(app);
    if (parser.isSet(dark)) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(darkPalette());
    }
    if (parser.positionalArguments().size() != 2) {
        parser.showHelp(2);
    }
    const QString folder = parser.positionalArguments().at(0);
    const QString png = parser.positionalArguments().at(1);

    std::string startFolder = QFile::encodeName(folder).toStdString();
    windows::command_line::StartRequest request{startFolder, {}, {}};
    if (parser.isSet(chosen)) {
        // The program's own command line, run in FOLDER.
        QDir::setCurrent(folder);
        std::vector<QByteArray> arguments{QByteArrayLiteral("zurario")};
        for (const QString& path : parser.values(chosen)) {
            arguments.push_back(QFile::encodeName(path));
        }
        std::vector<char*> argv;
        for (QByteArray& argument : arguments) {
            argv.push_back(argument.data());
        }
        const auto taken =
            windows::command_line::startRequest(static_cast<int>(argv.size()), argv.data());
        if (!taken) {
            return 2;
        }
        request = *taken;
    }
    windows::Form1 form1(request.folder);
    form1.selectFiles(request.names);
    form1.show();
    // A user types into a window that has the focus; only then do the boxes hear of leaving.
    form1.activateWindow();
    if (!QTest::qWaitForWindowActive(&form1)) {
        std::fprintf(stderr, "window_shot: the window never took the focus\n");
    }
    if (parser.isSet(type)) {
        typeInto(control<QComboBox>(form1, "Combo1")->lineEdit(), parser.value(type));
    }
    auto* file1 = control<browser::FileList>(form1, "File1");
    selectFiles(*file1, parser.values(select));
    typeInto(control<QLineEdit>(form1, "Text1"), parser.value(before));
    if (parser.isSet(start)) {
        typeInto(control<QComboBox>(form1, "Combo2")->lineEdit(), parser.value(start));
    }
    typeInto(control<QLineEdit>(form1, "Text2"), parser.value(after));
    typeInto(control<QLineEdit>(form1, "Text3"), parser.value(ext));
    if (parser.isSet(noKeep)) {
        QTest::mouseClick(control<QCheckBox>(form1, "Check1"), Qt::LeftButton);
    }
    file1->setFocus();
    const QString which = parser.value(window);
    const std::pair<const char*, PassShot> passShots[] = {
        {"message", PassShot::kMessage},
        {"cancel", PassShot::kCancel},
        {"progress", PassShot::kProgress},
    };
    for (const auto& [name, passShot] : passShots) {
        if (which == QLatin1String(name)) {
            QElapsedTimer shown;
            shown.start();
            while (shown.elapsed() < 500) {
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            return shootPass(form1, png, passShot);
        }
    }
    if (which == QLatin1String("refused")) {
        QTimer::singleShot(
            0, &form1, [&form1, &request] { windows::showRefusedFiles(&form1, request.refusals); });
        QTimer poll;
        int status = 1;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->windowHandle() == nullptr ||
                !box->windowHandle()->isExposed()) {
                return;
            }
            poll.stop();
            QTimer::singleShot(500, box, [&status, box, png] {
                const QPixmap screen = box->screen()->grabWindow(0);
                status = !screen.isNull() && screen.save(png, "PNG") ? 0 : 1;
                box->accept();
                QApplication::quit();
            });
        });
        poll.start(50);
        QApplication::exec();
        return status;
    }
    QWidget* shot = windowToShoot(form1, which);

    // Wait until the window is on the screen and has been painted, then take what the screen
    // shows, as a person looking at it would see it.
    QElapsedTimer waited;
    waited.start();
    while (shot->windowHandle() == nullptr || !shot->windowHandle()->isExposed()) {
        if (waited.elapsed() > 10000) {
            std::fprintf(stderr, "window_shot: the window never appeared\n");
            return 1;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    int status = 0;
    QTimer::singleShot(500, [&] {
        status = savePicture(shot, png) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
