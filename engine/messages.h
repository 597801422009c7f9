// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// it leaves is what a failure leaves.
inline constexpr char kCancelled[] =
    "作業が中止されました。中止までに処理したファイルは新しい名前になっています。";

}  // namespace engine::messages
