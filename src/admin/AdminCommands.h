#pragma once
// The administration commands as the main window, the initial-entry window
// (through the frame) and the first-run wizard call them. Each opens its
// window modally over `owner`, does its own rights check where it has one,
// reports its own errors and returns when the window has closed.
#include <QString>

class QWidget;

namespace admin {

// ---- The code and fee tables in the grid editor (CodeTables.cpp) ----------

// Opens the grid editor on a table or one-table SELECT `sQeryText` titled
// `sCaption`. `iColList` (from 1, 0 = none) is a column whose cells are
// chosen from the values of field `sField` of `sRercodsetName`; `bNew` True
// keeps the rows fixed (no pop-up menu, no spare rows). Returns when the
// editor has closed.
void doSet(QWidget* owner, const QString& sQeryText, const QString& sCaption, int iColList = 0,
           const QString& sRercodsetName = QString(), const QString& sField = QString(), bool bNew = false);

// Closes the open grid editor with its pop-up menu, if there is one (the
// next doSet and the shutdown).
void CloseGridEditor();

// The settings menu's table commands, each after its right; the wizard's
// step 2 runs the same ones.
void SetQiYiDaiMa(QWidget* owner);       // 区域代码, right 区域设置
void SetXiaoQiDaiMa(QWidget* owner);     // 小区代码, right 区域设置; a warning under manual numbering
void SetDianShiFeiYong(QWidget* owner);  // 电视费用, right 费用设置
void SetYeWuFeiYong(QWidget* owner);     // 业务费用 or the per-level fees, right 费用设置
void SetQuanXian(QWidget* owner);        // 权限设置, right 权限设置; in force at the next check
void SetRenYuan(QWidget* owner);         // 人员设置, right 人员设置; the operator's row read afresh after

// ---- The settings dialog (fSetting.cpp) -----------------------------------

enum class SettingsOutcome {
    Cancelled,  // closed without OK (what 浏览, 重定位, 保存 wrote stays)
    Saved,      // OK: the settings written, the two option flags set
    Reset,      // 重设: System.Start is False in the file; the caller shows the initial entry
};
struct SettingsOpening {
    int tab = 1;                 // the tab selected when the dialog opens, 1 to 4
    bool markNumbering = false;  // the numbering option's caption in red (the initial entry)
    bool resetDisabled = false;  // 重设 and its hint disabled (the wizard)
};
// The dialog modal over `owner`; the caller has checked the right.
SettingsOutcome ShowSettings(QWidget* owner, const SettingsOpening& how = SettingsOpening());

// ---- Passwords and the seat (fZiLiaoMiMa.cpp, sCngCZY.cpp) ----------------

// 密码设置: an operator's password changed after the present one is typed.
void ShowPasswordChange(QWidget* owner);
// 交接班: the next operator takes the seat over, or the seat is locked.
void ShowShiftHandOver(QWidget* owner);
// True while the hand-over window is locked: the main window refuses to close.
bool SeatLocked();

// ---- Import from a backup (DataIn.cpp) ------------------------------------

// 导入数据: every table but System replaced by the rows of a backup file, in
// one transaction, after the right 权限设置; a success ends the program as
// the restore does.
void ImportFromBackup(QWidget* owner);

}  // namespace admin
