// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The pass's messages, word for word.

namespace engine::messages {

inline constexpr char kErrorTitle[] = "エラーメッセージ";
inline constexpr char kFinishedTitle[] = "作業完了";

inline constexpr char kNoFileSelected[] = "ファイルが選択されていません。";
inline constexpr char kNoStartValue[] = "開始する値が入力させていません。";
inline constexpr char kNoExtension[] = "拡張子が入力させていません。";
inline constexpr char kFinished[] = "ファイルの通し番号化が完了しました。";
inline constexpr char kDeviceUnavailable[] = "デバイスが用意されていません。";
inline constexpr char kFailed[] = "作業が失敗しました。入力内容及びデバイスの確認をしてください。";

// The user stopped the pass with the progress window's Cancel: shown under kErrorTitle, as what
// it leaves is what a failure leaves. Some files have their new names (their number between the
// two parts), or, with the old files kept, copies under them; or nothing was made. Each sentence
// on a line of its own, so that the box never breaks one.
inline constexpr char kCancelledBefore[] = "作業が中止されました。\n中止までに処理した";
inline constexpr char kCancelledAfter[] = "個のファイルは新しい名前になっています。";
inline constexpr char kCancelledNoneRenamed[] =
    "作業が中止されました。\nどのファイルも新しい名前になっていません。";
inline constexpr char kCancelledCopiesBefore[] = "作業が中止されました。\n中止までに";
inline constexpr char kCancelledCopiesAfter[] =
    "個のファイルのコピーを新しい名前で作りました。元のファイルはそのまま残っています。";
inline constexpr char kCancelledNoCopies[] =
    "作業が中止されました。\n新しい名前のコピーは一つも作っていません。";

/// The cancel's message for `done` files handled, which are copies when the old files are kept.
inline std::string cancelledText(int done, bool copies) {
    if (done == 0) {
        return copies ? kCancelledNoCopies : kCancelledNoneRenamed;
    }
    return std::string(copies ? kCancelledCopiesBefore : kCancelledBefore) + std::to_string(done) +
           (copies ? kCancelledCopiesAfter : kCancelledAfter);
}

}  // namespace engine::messages
