// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "windows/controls/control_table.h"

namespace windows {

/// The main window's controls: where each sits (twips, in its container), its Tab index, its
/// caption, and what a screen reader says of it. Form1 is built from this table and its tests
/// check the window against it.
inline constexpr ControlRow kForm1Controls[] = {
    // clang-format off
    {"Frame1",   ControlKind::Frame,      nullptr,  240,  120,  7215, 3855,  0, "ファイルの選択", nullptr,
     nullptr},
    {"Dir1",     ControlKind::FolderList, "Frame1", 120,  240,  3255, 3180,  2, nullptr, "フォルダー",
     "開いているフォルダーとその上下のフォルダー。ダブルクリックでそのフォルダーを開きます"},
    {"Drive1",   ControlKind::DriveList,  "Frame1", 120,  3480, 3255, 300,   1, nullptr, "ドライブ",
     "ファイルを探すドライブ"},
    {"File1",    ControlKind::FileList,   "Frame1", 3480, 240,  3615, 3120,  3, nullptr, "ファイル",
     "通し番号を付けるファイルを選びます。上から順に番号が付きます"},
    {"Label2",   ControlKind::Label,      "Frame1", 3600, 3480, 1335, 255,   9, "ファイルの種類", nullptr,
     nullptr},
    {"Combo1",   ControlKind::ComboBox,   "Frame1", 4920, 3480, 1455, 300,   8, nullptr, "ファイルの種類",
     "ファイルの一覧に出すファイルの拡張子。ALL FILE ですべてのファイル"},
    {"Frame2",   ControlKind::Frame,      nullptr,  255,  4065, 3375, 855,   4, "作成するファイルネーム",
     nullptr, nullptr},
    {"Text1",    ControlKind::TextBox,    "Frame2", 120,  360,  1095, 300,  11, nullptr, "番号の前",
     "新しい名前の、番号の前に付く部分"},
    {"Combo2",   ControlKind::ComboBox,   "Frame2", 1200, 360,  855,  300,  10, nullptr, "開始する値",
     "最初のファイルの番号。001 のように書くと、その桁数に 0 を補います"},
    {"Text2",    ControlKind::TextBox,    "Frame2", 2025, 375,  615,  300,  12, nullptr, "番号の後",
     "新しい名前の、番号の後に付く部分"},
    {"Shape1",   ControlKind::Shape,      "Frame2", 2685, 540,  60,   75,   -1, nullptr, "点",
     "拡張子の前の点"},
    {"Text3",    ControlKind::TextBox,    "Frame2", 2790, 375,  510,  285,  15, nullptr, "拡張子",
     "新しい名前の拡張子。点は付けずに書きます"},
    {"Frame3",   ControlKind::Frame,      nullptr,  240,  4920, 3375, 615,  13, nullptr, "古いファイル",
     nullptr},
    {"Check1",   ControlKind::CheckBox,   "Frame3", 120,  240,  3015, 255,  14, "古いファイルを残す",
     nullptr, "外すと、新しい名前を付けた後で元のファイルを削除します"},
    {"Command1", ControlKind::PushButton, nullptr,  3825, 4320, 1335, 1215,  5, "実行", nullptr,
     "選んだファイルに通し番号を付けた名前を付けます"},
    {"Command3", ControlKind::PushButton, nullptr,  5400, 4440, 1335, 375,   6, "簡易 Help", nullptr,
     "使い方を絵で示す簡易ヘルプを開きます (F1)"},
    {"Command4", ControlKind::PushButton, nullptr,  5400, 5040, 1335, 375,   7, "終了(閉じる)", nullptr,
     "すべてのウィンドウを閉じてプログラムを終了します"},
    {"Image1",   ControlKind::Picture,    nullptr,  6960, 4080, 480,  480,  -1, nullptr, "バージョン情報",
     "クリックするとバージョン情報を開きます (Ctrl+I)"},
    // clang-format on
};

/// The frame that holds the file browser's controls (Drive1, Dir1, File1, Label2, Combo1).
inline constexpr const char* kBrowserFrame = "Frame1";

/// The file types Combo1 offers; the first, shown at the start, stands for every file.
inline const QStringList kCombo1Items = {"ALL FILE", "bmp", "gif", "htm", "html", "jpg"};

/// The start values Combo2 offers, and the one it shows at the start.
inline const QStringList kCombo2Items = {"0", "00", "000", "1", "01", "001"};
inline constexpr const char* kCombo2Start = "1";

}  // namespace windows
