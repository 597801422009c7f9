// window_shot: opens the main window on a folder, fills it in as a user would, and saves what
// the screen shows of it as a PNG. Run it on a real X display (tools/screenshot.sh uses Xvfb).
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
        bool found = false;
        for (int row = 0; row < file1.count(); ++row) {
            if (QFile::decodeName(QByteArray::fromStdString(file1.name(row))) == wanted) {
                file1.selectionModel()->select(file1.model()->index(row, 0),
                                               QItemSelectionModel::Select);
                found = true;
            }
        }
        if (!found) {
            std::fprintf(stderr, "window_shot: no file %s in the list\n", qPrintable(wanted));
            std::exit(1);
        }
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
        control<QComboBox>(form1, "Combo1")->setEditText(parser.value(type));
    }
    auto* file1 = control<browser::FileList>(form1, "File1");
    selectFiles(*file1, parser.values(select));
    control<QLineEdit>(form1, "Text1")->setText(parser.value(before));
    if (parser.isSet(start)) {
        control<QComboBox>(form1, "Combo2")->setEditText(parser.value(start));
    }
    control<QLineEdit>(form1, "Text2")->setText(parser.value(after));
    control<QLineEdit>(form1, "Text3")->setText(parser.value(ext));
    control<QCheckBox>(form1, "Check1")->setChecked(!parser.isSet(noKeep));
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
