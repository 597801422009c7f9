// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of 元に戻す, the undo of the last pass, in the pass's own voice. The failures the
// undo shares with the pass (a device gone, a failure of any other kind) use the pass's texts.

namespace engine::undo_messages {

inline constexpr char kQuestionTitle[] = "確認";
/// The question before an undo; %1 is the number of files it will touch.
inline constexpr char kQuestion[] =
    "直前の作業を元に戻しますか？\n%1個のファイルを作業の前の状態に戻します。";
inline constexpr char kNothingToUndo[] = "元に戻せる作業はありません。";

inline constexpr char kUndone[] = "直前の作業を元に戻しました。";
/// The same for a pass of an earlier run that a crash cut short, put back at start.
inline constexpr char kUndoneEarlierRun[] = "前回の作業を元に戻しました。";
/// Followed by the names of the files left where they are, one a line.
inline constexpr char kLeftAlone[] =
    "次のファイルは作業の後に変更または移動されたため、そのままにしました。";
/// Followed by the names of the files no longer in the folder, one a line.
inline constexpr char kGone[] =
    "次のファイルは作業の後にフォルダーから削除または移動されたため、元に戻せませんでした。";
/// The undo's folder is not where the pass left it; %1 is the folder.
inline constexpr char kFolderGone[] =
    "作業のフォルダー「%1」が見つかりません（名前が変わったか、移動または削除されたかもしれま"
    "せん）。ファイルは何も変更していません。";
/// %1 is the name.
inline constexpr char kOldNameTaken[] =
    "元の名前「%1」がほかのファイルに使われているため、元に戻せません。ファイルは何も変更していま"
    "せん。";
inline constexpr char kCancelled[] =
    "作業が中止されました。中止までに処理したファイルは元の状態に戻っています。";

// At start, for a pass that a crash cut short, that moved the files to their new names, or (the
// old files kept) made copies under them. %1 is the folder. The lines are short enough that the
// message box never wraps them: its wrap would break a Japanese word anywhere.
inline constexpr char kCutShortQuestion[] =
    "前回の作業が途中で終わっています。\n"
    "フォルダー: %1\n\n"
    "このフォルダーを作業の前の状態に戻しますか？\n\n"
    "元に戻す: すべてのファイルを作業の前の名前に戻します。\n"
    "そのまま: 処理済みのファイルは新しい名前のままにし、\n"
    "作業用の名前のファイルだけを片付けます。";
inline constexpr char kCutShortCopiesQuestion[] =
    "前回の作業が途中で終わっています。\n"
    "フォルダー: %1\n\n"
    "このフォルダーを作業の前の状態に戻しますか？\n\n"
    "元に戻す: 作業で作った新しい名前のコピーを削除します。\n"
    "そのまま: できあがったコピーは新しい名前のまま残し、\n"
    "作業用の名前のファイルだけを片付けます。\n\n"
    "元のファイルはどちらでもそのまま残ります。";
inline constexpr char kUndoButton[] = "元に戻す";
inline constexpr char kLeaveButton[] = "そのまま";
inline constexpr char kLeftAsItIs[] =
    "途中で終わっていた前回の作業を片付けました。\n処理済みのファイルは新しい名前のままです。";
inline constexpr char kLeftAsItIsCopies[] =
    "途中で終わっていた前回の作業を片付けました。\n"
    "できあがったコピーは新しい名前で残っています。";
/// The question about a record whose folder cannot be found; %1 is the folder.
inline constexpr char kFolderOutOfReach[] =
    "前回の作業が途中で終わっていますが、そのフォルダーが見つかりません。\n"
    "フォルダー: %1\n"
    "（ドライブがつながっていないかもしれません）\n\n"
    "次回も確かめる: 次に起動したときにもう一度確かめます。\n"
    "記録を消す: この作業の記録を消します。\n"
    "あとでフォルダーが見つかっても、この作業は何も元に戻せません。";
inline constexpr char kAskAgainButton[] = "次回も確かめる";
inline constexpr char kForgetButton[] = "記録を消す";

/// At start, for a record that was written whole and cannot be read now, kept aside. %1 is the
/// folder it names, %2 where the record is kept.
inline constexpr char kDamagedRecord[] =
    "フォルダー「%1」での前回の作業の記録が壊れていて、読み取れませんでした。"
    "ファイルは何も変更していません。作業が途中で終わっているかもしれないため、フォルダーの中を確か"
    "めてください。\n壊れた記録は「%2」に残してあります。";
/// The same when not even the folder can be read from it; %1 is where the record is kept.
inline constexpr char kDamagedRecordNoFolder[] =
    "前回の作業の記録が壊れていて、どのフォルダーでの作業かも読み取れませんでした。"
    "ファイルは何も変更していません。\n壊れた記録は「%1」に残してあります。";

/// The question before a pass or an undo whose record cannot be written; %1 says why.
inline constexpr char kNoRecordQuestion[] =
    "この作業の記録を書き込めません。%1\n\n"
    "記録がないと、作業の途中でコンピューターが止まったとき、次の起動で元に戻せません"
    "（終わった作業は、この起動中なら Ctrl+Z で元に戻せます）。\n\n"
    "記録なしで作業を続けますか？";
// Why, %1 being the state folder.
inline constexpr char kNoRecordNoRoom[] = "記録のフォルダー「%1」のあるディスクがいっぱいです。";
inline constexpr char kNoRecordNotWritable[] = "記録のフォルダー「%1」に書き込めません。";
inline constexpr char kNoRecordLink[] =
    "記録のフォルダー「%1」がシンボリックリンクのため、使いません。";
inline constexpr char kNoRecordNotAFolder[] = "記録のフォルダー「%1」がフォルダーではありません。";
inline constexpr char kNoRecordOthersFolder[] =
    "記録のフォルダー「%1」がほかのユーザーのもののため、使いません。";
inline constexpr char kNoRecordOpenToOthers[] =
    "記録のフォルダー「%1」にほかのユーザーも書き込めるため、使いません。";
inline constexpr char kNoRecordDeviceGone[] =
    "記録のフォルダー「%1」のあるドライブが見つかりません。";
/// %1 the folder, %2 the error number.
inline constexpr char kNoRecordOther[] = "記録のフォルダー「%1」に書き込めません（エラー %2）。";

}  // namespace engine::undo_messages
