// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/controls/control_table.h"

namespace windows {

/// The About box's controls.
inline constexpr ControlRow kForm4Controls[] = {
    // clang-format off
    {"Image1",   ControlKind::Picture,    nullptr, 240,  240,  480,  480, -1, nullptr, "プログラムのアイコン",
     "象の絵"},
    {"Label1",   ControlKind::Label,      nullptr, 960,  240,  3135, 375,  0, "ズラリオ", nullptr, nullptr},
    {"Label2",   ControlKind::Label,      nullptr, 960,  720,  1095, 255,  1, "Version １．０", nullptr,
     nullptr},
    {"Label3",   ControlKind::Label,      nullptr, 2160, 720,  1335, 255,  2, "For Ｗｉｎｄｏｗ９５", nullptr,
     nullptr},
    {"Label4",   ControlKind::Label,      nullptr, 960,  960,  2895, 255,  3, "ファイルに通し番号を付けます",
     nullptr, nullptr},
    {"Command1", ControlKind::PushButton, nullptr, 3120, 1320, 1215, 375,  4, "ＯＫ", nullptr,
     "バージョン情報を閉じます"},
    // clang-format on
};

}  // namespace windows
