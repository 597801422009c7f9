// SPDX-License-Identifier: GPL-3.0-or-later
// The peers of the start-up benchmark: the least a Qt Widgets program does to show a window,
// and, given --caption, the least it does to show a window with one line of Japanese text, to
// tell the cost of setting up text apart from the program's own.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(498, 371);
    if (argc > 1 && std::strcmp(argv[1], "--caption") == 0) {
        auto* caption = new QLabel(QStringLiteral("ファイルの選択"), &window);
        caption->move(16, 8);
    }
    window.show();
    return QApplication::exec();
}
