// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/controls/control_table.h"

namespace windows {

/// The help window's two pictures. Their descriptions say in words what the pictures show, for
/// a screen reader.
inline constexpr ControlRow kForm2Controls[] = {
    // clang-format off
    {"Image1", ControlKind::Picture, nullptr, 120,  360, 7560, 5865, -1, nullptr, "使用中のメインウィンドウ",
     "写真のフォルダーでファイルの種類に jpg を選び、ファイルを三つ選んで、作成するファイルネームの"
     "番号の前に pic、開始する値に 001、拡張子に jpg と入力し、古いファイルを残すにチェックを"
     "付けたメインウィンドウ"},
    {"Image2", ControlKind::Picture, nullptr, 7680, 120, 3195, 7215, -1, nullptr, "操作手順",
     "操作手順。1. 番号をつけるファイルを選択します。（選択したファイルは反転表示されます）"
     "2. 作成するファイル名を入力します。番号の左右のボックスは、すべてのファイル名に共通する"
     "部分です。開始番号はリストから選ぶか、自由に入力します。拡張子は必ず入力してください。"
     "3. オプション：古いファイルを残すときはチェックを入れます。チェックしないと古いファイルは"
     "削除されます。4. すべて入力したら「実行」ボタンを押します。5. 作業終了です。"},
    // clang-format on
};

}  // namespace windows
