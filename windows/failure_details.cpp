// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/failure_details.h"

#include <QFile>
#include <QStringList>

#include "engine/platform_error.h"

namespace windows {

namespace {

using engine::NameHolder;
using engine::Obstacle;

// Turns an error number and an engine::FailureCause into a Japanese explanation. failureDetails
// joins two parts: whatStoodInTheWay picks the reason by cause.obstacle, with the error number as
// the fallback, and withDone adds what the pass had done by then. The helpers only build text, and
// an empty string from one of them means it has nothing to say, which the joining code must allow
// for. File names are bytes in the engine and go through shown, which decodes them as QFile does.
QString shown(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

QString boxName(engine::NameBox box) {
    switch (box) {
        case engine::NameBox::kTextBefore:
            return QStringLiteral("番号の前");
        case engine::NameBox::kTextAfter:
            return QStringLiteral("番号の後");
        case engine::NameBox::kExtension:
            return QStringLiteral("拡張子");
        case engine::NameBox::kNone:
            break;
    }
    // Reached for kNone: no box is to blame, so there is no name to give.
    return {};
}

QString holderText(NameHolder holder) {
    switch (holder) {
        case NameHolder::kUnselectedFile:
            return QStringLiteral("選択されていないファイルがこの名前です。");
        case NameHolder::kKeptFile:
            return QStringLiteral(
                "選択したファイルがこの名前です。古いファイルを残すので、この名前は空きません。");
        case NameHolder::kFolder:
            return QStringLiteral("同じ名前のフォルダーがあります。");
        case NameHolder::kBrokenLink:
            return QStringLiteral(
                "同じ名前のリンクがあります。リンク先がないため、ファイルの一覧には出ません。");
        case NameHolder::kLink:
            return QStringLiteral(
                "同じ名前のリンクがあります。ファイルを指していないため、ファイルの一覧には出ません"
                "。");
        case NameHolder::kOther:
            return QStringLiteral("同じ名前の特殊なファイル (デバイスなど) があります。");
        case NameHolder::kUnknown:
            break;
    }
    // An unknown holder gets the one sentence that claims no more than that the name is in use.
    return QStringLiteral("この名前はすでに使われています。");
}

// Names the file at fault, ending in a blank line so that a reason can be appended directly.
// Without an old name there is no file to name, and the result is empty.
QString fileLines(const engine::FailureCause& cause) {
    if (cause.oldName.empty()) {
        return {};
    }
    // Both names go into one arg() call, which fills the places in a single pass. With chained
    // calls, an old name such as "a%2.txt" would have the new name put inside it.
    return QStringLiteral("ファイル: %1\n新しい名前: %2\n\n")
        .arg(shown(cause.oldName), shown(cause.newName));
}

QString takenText(const engine::FailureCause& cause) {
    QStringList lines;
    // The count is given to the second text only, as the first has no place for it and arg() would
    // warn.
    lines << (cause.takenCount == 1
                  ? QStringLiteral("新しい名前が、すでにある名前と重なります。")
                  : QStringLiteral("%1個の新しい名前が、すでにある名前と重なります。")
                        .arg(cause.takenCount));
    for (const engine::TakenName& name : cause.taken) {
        // Each empty QString becomes a blank line in the final join, setting the entries apart.
        lines << QString()
              << QStringLiteral("%1 → %2").arg(shown(name.oldName), shown(name.newName))
              << holderText(name.holder);
    }
    // The list may hold fewer names than were taken: with takenCount 12 and 10 listed, the line
    // says 2 more. The comparison also keeps the subtraction from going below zero.
    if (cause.takenCount > cause.taken.size()) {
        lines << QString()
              << QStringLiteral("ほかに %1個あります。").arg(cause.takenCount - cause.taken.size());
    }
    lines << QString() << QStringLiteral("どのファイルにも手を付けていません。");
    return lines.join(QLatin1Char('\n'));
}

QString overflowText(const engine::FailureCause& cause) {
    QString text =
        QStringLiteral(
            "通し番号は 32767 までです。32767 番は %1 (新しい名前 %2) で、そこまでのファイルは"
            "新しい名前になっています。")
            .arg(shown(cause.oldName), shown(cause.newName));
    // For this obstacle, value holds the name of the first file left without a number; when it is
    // empty, the sentence about the remaining files is left out.
    if (!cause.value.empty()) {
        text += QStringLiteral("\n%1 から後のファイルは、番号が足りないため元の名前のままです。")
                    .arg(shown(cause.value));
    }
    return text;
}

// What the platform's error number says, for a failure of one file's copy or move.
QString errorNumberText(int errorNumber) {
    switch (errorNumber) {
        case engine::kDiskFull:
            return QStringLiteral("ディスクの空きが足りません。");
        case engine::kDeviceUnavailable:
            return QStringLiteral(
                "ドライブの準備ができていません。取り外されたか、接続が切れた可能性があります。");
        case engine::kPathNotFound:
            return QStringLiteral(
                "フォルダーが見つかりません。表示している間に名前が変わったか、削除された可能性があ"
                "ります。");
        case engine::kPermissionDenied:
            return QStringLiteral(
                "フォルダーに書き込めません。読み取り専用のドライブか、書き込む権限がありません。");
        case engine::kFileNotFound:
            return QStringLiteral(
                "ファイルが見つかりません。ほかのプログラムが名前を変えたか、削除した可能性がありま"
                "す。");
        case engine::kFileAlreadyExists:
            return QStringLiteral("作業の途中で、ほかのプログラムがこの新しい名前を使いました。");
        case engine::kPathFileAccessError:
            return QStringLiteral(
                "ファイルを扱えません。読み取り専用のファイルか、作業の途中でほかのプログラムが変更"
                "した可能性があります。");
        case engine::kBadFileName:
            return QStringLiteral(
                "この名前はこのフォルダーでは使えません。このドライブが受け付けない文字が含まれてい"
                "るかもしれません。");
        // A number not listed gives empty text, which makes whatStoodInTheWay show the file names
        // alone.
        default:
            return {};
    }
}

// What the pass had done when it stopped, and what will take it back.
QString doneText(const engine::FailureCause& cause) {
    QStringList lines;
    if (cause.done > 0) {
        // Here arg() applies to whichever text was chosen, so both must keep exactly one place for
        // the count.
        lines << (cause.copies
                      ? QStringLiteral("この作業で %1 個のファイルのコピーを作りました。Ctrl+Z で"
                                       "取り消せます。")
                      : QStringLiteral("この作業で %1 個のファイルが新しい名前になっています。"
                                       "Ctrl+Z で元に戻せます。"))
                     .arg(cause.done);
    } else if (cause.done == 0) {
        lines << (cause.copies ? QStringLiteral("コピーは一つも作っていません。")
                               : QStringLiteral("新しい名前になったファイルはありません。"));
    }
    // Independent of the count above: this line can follow either sentence or stand alone.
    if (cause.leftForNextStart) {
        lines << QStringLiteral(
            "作業の途中のファイルが残っているかもしれません。ドライブがまたつながったら、次に起動"
            "したときに片付けます。");
    }
    return lines.join(QLatin1Char('\n'));
}

// The details with what was done after them, a blank line between.
QString withDone(const QString& details, const engine::FailureCause& cause) {
    const QString done = doneText(cause);
    if (done.isEmpty()) {
        return details;
    }
    // The blank line is put in only between two texts, so the done text never starts with one.
    return details.isEmpty() ? done : details + QStringLiteral("\n\n") + done;
}

// Declared ahead because failureDetails, which has to stand outside the unnamed namespace, calls
// it before its definition. Both unnamed blocks are the same namespace within this source file, so
// the definition below matches.
QString whatStoodInTheWay(int errorNumber, const engine::FailureCause& cause);

}  // namespace

// The error number matters only when cause.obstacle is kFromErrorNumber; each of the other
// obstacles explains itself from the fields of cause.
QString failureDetails(int errorNumber, const engine::FailureCause& cause) {
    return withDone(whatStoodInTheWay(errorNumber, cause), cause);
}

namespace {

QString whatStoodInTheWay(int errorNumber, const engine::FailureCause& cause) {
    switch (cause.obstacle) {
        case Obstacle::kNamesTaken:
            return takenText(cause);
        case Obstacle::kNameTooLong:
            // The arg() calls bind to the literal and not to the sum, so a "%1" in a file name
            // from fileLines is left alone.
            return fileLines(cause) +
                   QStringLiteral(
                       "新しい名前が長すぎます。%1 バイトありますが、このフォルダーでは "
                       "%2 バイトまでです。")
                       .arg(cause.nameBytes)
                       .arg(cause.maxNameBytes);
        case Obstacle::kSlash:
            return QStringLiteral("「%1」の欄に、名前に使えない文字「/」があります。")
                .arg(boxName(cause.box));
        case Obstacle::kControlCharacter:
            return QStringLiteral(
                       "「%1」の欄に、タブや改行などの制御文字があります。名前には使えません。")
                .arg(boxName(cause.box));
        case Obstacle::kHiddenName:
            return QStringLiteral(
                       "「%1」の欄が「.」で始まっています。「."
                       "」で始まる名前のファイルは隠しファイルに"
                       "なり、ファイルの一覧に出なくなります。")
                .arg(boxName(cause.box));
        case Obstacle::kNumberPastEnd:
            return overflowText(cause);
        case Obstacle::kStartOutOfRange:
            // Here value is the start value as text, not a file name, so it is converted as UTF-8
            // instead of going through shown.
            return QStringLiteral(
                       "開始する値「%1」は、通し番号の範囲 (-32768 から 32767 まで) の外です。")
                .arg(QString::fromStdString(cause.value));
        case Obstacle::kFromErrorNumber:
            break;
    }
    const QString why = errorNumberText(errorNumber);
    if (why.isEmpty()) {
        // With no reason to follow, the blank line that ends fileLines is trimmed off. If there is
        // no file name either, the result is empty and withDone shows only what was done.
        return fileLines(cause).trimmed();
    }
    return fileLines(cause) + why;
}

}  // namespace

}  // namespace windows
