// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

#include "windows/form1.h"
#include "windows/japanese_font.h"
#include "windows/qt_translation.h"

namespace {

// The folder the program was started in; when that folder has been removed meanwhile, the
// user's home folder, so the window still opens on something that exists.
std::string startFolder() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        return QFile::encodeName(QDir::homePath()).toStdString();
    }
    return current.string();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The desktop entry's name: a Wayland compositor finds the window's icon and launcher by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zurario.Zurario"));
    windows::installJapaneseFontSubstitutes();
    windows::installQtJapaneseTranslation();
    // The program takes no arguments of its own.
    windows::Form1 form1(startFolder());
    // Every window without an icon of its own, the message boxes too, shows the program's: the
    // main window's, whose drawings are then read once.
    QApplication::setWindowIcon(form1.windowIcon());
    form1.show();
    return QApplication::exec();
}
