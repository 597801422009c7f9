// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/command_line_texts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace windows::command_line {

namespace {

// Picks the language of the command line's messages from the environment and supplies their words.
// Both texts() and folderErrorText() ask japaneseLocale() on each call, so no result is kept
// between calls. The two tables are filled by position: a string must stand where its field stands
// in Texts, and both languages must keep the same %1 and %2 for the callers to fill in.
constexpr Texts kEnglish{
    "Give the files picked in one folder new names that carry a running number.\n"
    "The window opens on FOLDER; or on the folder of the FILEs, with them selected in the file\n"
    "list; or on the current folder when nothing is given.\n"
    "Files of several folders, or a name that is not there, end the program with status 2\n"
    "when it was started from a terminal. Started from a launcher, the window says so and\n"
    "opens on the first file's folder, with the files of that folder selected.",
    "The folder whose files to number.",
    "Files of one folder, to be numbered.",
    "Show this help and exit.",
    "Show the program's version and exit.",
    "Try '%1 --help' for more information.",
    "one folder at most, not %1",
    "%1 %2",
};

constexpr Texts kJapanese{
    "1 つのフォルダーで選んだファイルに、通し番号の付いた新しい名前を付けます。\n"
    "ウィンドウは FOLDER を開きます。FILE を指定すると、そのフォルダーを開いて、ファイルの\n"
    "一覧でそのファイルを選んでおきます。指定がなければ、今いるフォルダーを開きます。\n"
    "端末から起動したとき、ファイルが複数のフォルダーにあるか、ない名前があると、状態 2 で\n"
    "終了します。ランチャーから起動したときはウィンドウでそれを伝え、最初のファイルの\n"
    "フォルダーを開いて、そのフォルダーのファイルを選んでおきます。",
    "番号を付けるファイルのあるフォルダー。",
    "番号を付ける、1 つのフォルダーにあるファイル。",
    "このヘルプを表示して終了します。",
    "バージョンを表示して終了します。",
    "詳しくは '%1 --help' を実行してください。",
    "フォルダーは 1 つまでです (%1 個指定されています)",
    "%1 (ズラリオ) バージョン %2",
};

}  // namespace

bool japaneseLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            // The first value that is not empty settles it, whatever comes later: with LC_ALL
            // empty, LC_MESSAGES=en_US.UTF-8 and LANG=ja_JP.UTF-8, the answer is false.
            return std::string_view(value).starts_with("ja");
        }
    }
    return false;
}

const Texts& texts() {
    return japaneseLocale() ? kJapanese : kEnglish;
}

QString folderErrorText(int errnoValue) {
    if (japaneseLocale()) {
        switch (errnoValue) {
            case ENOENT:
                return QStringLiteral("そのようなフォルダーはありません");
            case ENOTDIR:
                return QStringLiteral("フォルダーではありません");
            case EACCES:
                return QStringLiteral("開く権限がありません");
            default:
                // Any other value, such as EIO, gets the system's own words below, even under a
                // Japanese locale.
                break;
        }
    }
    // A later strerror call may overwrite its buffer, so the text is copied into a QString at
    // once.
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

}  // namespace windows::command_line
