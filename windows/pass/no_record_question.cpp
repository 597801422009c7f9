// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pass/no_record_question.h"

#include <QThread>

#include "engine/record_store.h"
#include "engine/undo_messages.h"
#include "windows/pass/yes_no_question.h"

namespace windows {

namespace {

namespace um = engine::undo_messages;

// Puts a failure to write a record into words and asks whether to run without it. The text is
// built on the calling thread, but the box is shown on the window's thread. A trouble with no
// sentence of its own comes back from troubleText as null, which sends whyNoRecord on to its
// general wordings.
const char* troubleText(engine::RecordTrouble trouble) {
    switch (trouble) {
        case engine::RecordTrouble::kNoRoom:
            return um::kNoRecordNoRoom;
        case engine::RecordTrouble::kNotWritable:
            return um::kNoRecordNotWritable;
        case engine::RecordTrouble::kLink:
            return um::kNoRecordLink;
        case engine::RecordTrouble::kNotAFolder:
            return um::kNoRecordNotAFolder;
        case engine::RecordTrouble::kOthersFolder:
            return um::kNoRecordOthersFolder;
        case engine::RecordTrouble::kOpenToOthers:
            return um::kNoRecordOpenToOthers;
        case engine::RecordTrouble::kOther:
            break;
    }
    return nullptr;
}

bool ask(QWidget* window, const QString& why) {
    return askYesOrNo(window, QString::fromUtf8(um::kQuestionTitle),
                      QString::fromUtf8(um::kNoRecordQuestion).arg(why), DefaultAnswer::kNo);
}

}  // namespace

QString whyNoRecord(const engine::PlatformError& why) {
    // The pointer form of the cast gives null for any other error type, and the fixed path then
    // stands in for the folder.
    const auto* notKept = dynamic_cast<const engine::RecordNotKept*>(&why);
    const QString folder = notKept != nullptr ? QString::fromStdString(notKept->folder())
                                              : QStringLiteral("~/.local/state/zurario");
    if (notKept != nullptr) {
        if (const char* text = troubleText(notKept->trouble())) {
            return QString::fromUtf8(text).arg(folder);
        }
    }
    if (why.isDeviceUnavailable()) {
        return QString::fromUtf8(um::kNoRecordDeviceGone).arg(folder);
    }
    return QString::fromUtf8(um::kNoRecordOther).arg(folder).arg(why.number());
}

bool askToRunWithoutRecord(QWidget* window, const engine::PlatformError& why) {
    const QString text = whyNoRecord(why);
    // A blocking queued call to the caller's own thread would deadlock, so that case asks
    // directly.
    if (QThread::currentThread() == window->thread()) {
        return ask(window, text);
    }
    bool yes = false;
    const auto askThere = [&] { yes = ask(window, text); };
    // Waits until the window's event loop has run the lambda, so its references to these locals
    // stay valid and yes is set before it is returned.
    QMetaObject::invokeMethod(window, askThere, Qt::BlockingQueuedConnection);
    return yes;
}

}  // namespace windows
