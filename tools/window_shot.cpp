// window_shot: opens the main window on a folder, fills it in as a user would, and saves what
// the screen shows of it as a PNG. Run it on a real X display (tools/screenshot.sh uses Xvfb).
// It clicks and types into the controls, so the window goes through what it does for a user.
//
//   window_shot FOLDER OUT.png [--select NAME]... [--type TEXT] [--before TEXT] [--start TEXT]
//               [--after TEXT] [--ext TEXT] [--no-keep]

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "browser/file_list.h"
#include "windows/form1.h"
#include "windows/japanese_font.h"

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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    windows::installJapaneseFontSubstitutes();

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
    parser.addOptions({select, type, before, start, after, ext, noKeep});
    parser.process(app);
    if (parser.positionalArguments().size() != 2) {
        parser.showHelp(2);
    }
    const QString folder = parser.positionalArguments().at(0);
    const QString png = parser.positionalArguments().at(1);

    windows::Form1 form1(QFile::encodeName(folder).toStdString());
    form1.show();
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

    // Wait until the window is on the screen and has been painted, then take what the screen
    // shows, as a person looking at it would see it.
    QElapsedTimer waited;
    waited.start();
    while (form1.windowHandle() == nullptr || !form1.windowHandle()->isExposed()) {
        if (waited.elapsed() > 10000) {
            std::fprintf(stderr, "window_shot: the window never appeared\n");
            return 1;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    int status = 0;
    QTimer::singleShot(500, [&] {
        const QPixmap shot = form1.screen()->grabWindow(form1.winId());
        if (shot.isNull() || !shot.save(png, "PNG")) {
            std::fprintf(stderr, "window_shot: could not save %s\n", qPrintable(png));
            status = 1;
        }
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
