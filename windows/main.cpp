// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTimer>
#include <memory>

#include "platform/descriptor_limit.h"
#include "windows/command_line.h"
#include "windows/desktop/group_box_frame_style.h"
#include "windows/desktop/japanese_font.h"
#include "windows/desktop/qt_translation.h"
#include "windows/file_selection.h"
#include "windows/form1.h"
#include "windows/program_end.h"

int main(int argc, char* argv[]) {
    if (const auto status = windows::command_line::answerInformationRequest(argc, argv)) {
        return *status;
    }
    if (const auto status = windows::command_line::refuseUnusableStart(argc, argv)) {
        return *status;
    }
    platform::raiseDescriptorLimit();
    QApplication app(argc, argv);
    const auto start = windows::command_line::startRequest(argc, argv);
    if (!start) {
        windows::endProcess(windows::command_line::kUsageError);
    }
    // The desktop entry's name: a Wayland compositor finds the window's icon and launcher by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zurario.zurario"));
    windows::useJapaneseFont();
    windows::installQtJapaneseTranslation();
    windows::useGroupBoxFrameStyle();
    auto form1 = std::make_unique<windows::Form1>(start->folder);
    form1->selectFiles(start->names);
    // Every window without an icon of its own, the message boxes too, shows the program's: the
    // main window's, whose drawings are then read once.
    QApplication::setWindowIcon(form1->windowIcon());
    form1->show();
    // Before anything else, once the window is up: a pass that a crash cut short; then what the
    // launcher handed over that could not be taken.
    QTimer::singleShot(0, form1.get(), [window = form1.get(), refusals = start->refusals] {
        window->putRightPassesCutShort();
        if (!refusals.isEmpty()) {
            windows::showRefusedFiles(window, refusals);
        }
    });
    const int status = QApplication::exec();
    form1->removePassRecord();
    // The windows are not destroyed either: on Wayland, Qt 6.4 can race its event thread while
    // it takes a window's buffers down, and nothing of theirs needs to outlive the process.
    windows::endProcess(status);
}
