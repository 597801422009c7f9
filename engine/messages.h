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

}  // namespace engine::messages
