#pragma once
// The settings of one seat as the settings dialog keeps them, and the rules
// that need no window: how a stored text is read into a check box or the
// format list, which keys OK writes, the day box, the next work-order number,
// the key of a level's suspension fee, and the few writes to the shared file
// (the work-order counter, the initial-entry flag, data.ini).
//
// Every key lives under the application "Kestrune"; the settings layer
// escapes section and key names, so a level's name is passed as it is.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dao {
class Database;
class Recordset;
}

namespace admin {

inline const QString kSettingsApp = QStringLiteral("Kestrune");

// What the dialog shows and OK stores. A new object holds the state of the
// controls before anything is read (boxes unticked, texts empty, no format
// chosen): a stored text that cannot be applied leaves that state.
struct SeatSettings {
    // Tab 1
    QString Title;
    QString PicPath;       // App\PicPath, written by 浏览 only
    bool AutoBackUp = false;
    QString BackUpPath;    // empty: the program folder
    // Tab 2
    bool cekXiaoQiBanHao = false;
    bool cekJianSheFei = false;
    bool CancelYouhui = false;
    bool MoneyEdit = false;
    bool cekMonth = false;
    QString txtCalcdate;
    // Tab 3
    bool cekYeWuFei = false;
    bool cekPrintYongHu = false;
    bool cekPrintPengJu = false;
    bool cekPrintJiLu = false;
    bool cekPrintPaiGongDan = false;
    int cboFaPiao = -1;    // list position 0 to 3, -1 none
    QString BeiZhu;
    QString txtShiGongDan; // the next work-order number, System.ShiGongDan
    // Tab 4
    bool cekBaoTingYeZu = false;
};

// A check box's stored text: "1"/"0" as the dialog writes it, any other
// number (not 0 is ticked), "True"/"False" as older seats wrote it; nothing
// for any other text (the box stays as it is).
std::optional<bool> CheckBoxValue(const QString& stored);
// How a check box is stored.
QString CheckBoxText(bool ticked);
// The format list's stored position: a whole number from -1 to 3; nothing
// for anything else ("7", "abc").
std::optional<int> FaPiaoPosition(const QString& stored);

// Reads the keys in their order, each with its default, into `s`: what a
// seat without keys shows, and the rest as stored. The work-order number is
// not a key; the dialog takes it from the file.
void ReadSeatSettings(SeatSettings& s, const QString& programFolder);

// The seventeen keys of section System that OK writes, in their order, with
// their texts: Title, BeiZhu, MoneyEdit, CancelYouhui, cekMonth, txtCalcdate,
// AutoBackUp, cekXiaoQiBanHao, BackUpPath, cekPrintYongHu, cekPrintPengJu,
// cboFaPiao, cekPrintJiLu, cekPrintPaiGongDan, cekJianSheFei,
// cekBaoTingYeZu, cekYeWuFei.
QList<QPair<QString, QString>> SeatKeysToWrite(const SeatSettings& s);
// Writes them, each on its own: one that fails is skipped.
void WriteSeatKeys(const SeatSettings& s);

// The two option flags of the program: subscriber numbers by district, and
// one business-fee table for all levels (the box "different fees by level"
// NOT ticked).
struct OptionFlags {
    bool xiaoQiBanHao = true;
    bool tongYiYeWuFei = true;
};
OptionFlags OptionFlagsOf(const SeatSettings& s);
// The flags as the start-up reads them from the stored settings.
OptionFlags StoredOptionFlags();

// The day box: its value is its leading number (0 without one); above 30 it
// is replaced by "15". True when `text` must be replaced.
bool CalcDateTooLate(const QString& text);
inline const QString kCalcDateReplacement = QStringLiteral("15");

// The work-order number as typed: a whole number (an optional "-" and
// digits, leading zeros allowed, "099" is 99) within the counter's range;
// nothing for "", "-", "12-5", "1.5" or a number too large.
std::optional<qint32> WorkOrderNumber(const QString& text);

// The first work-order number from `typed` on that `taken` does not hold:
// `typed` itself when it is free, otherwise its value plus one, plus two …
// written as plain decimals ("099" taken gives "100"). `typed` must be a
// whole number (WorkOrderNumber).
struct WorkOrderPick {
    QString text;
    bool changed = false;
};
WorkOrderPick FreeWorkOrder(const QString& typed, const std::function<bool(const QString&)>& taken);

// Stores the next work-order number: in one transaction on `db`, takes the
// write lock on System's row (`system`, a recordset of `db`), looks for the first free number from `typed`
// among the TV records (bound) and writes it into System.ShiGongDan. Throws
// what the file throws (3260 while another seat holds it); nothing is written
// then.
WorkOrderPick StoreWorkOrder(dao::Database& db, dao::Recordset& system, const QString& typed);

// Sends the system back to the initial entry: System.Start = False, in one
// short transaction on `db` (`system` is its recordset of System). Throws
// what the file throws.
void ClearStartFlag(dao::Database& db, dao::Recordset& system);

// The levels whose suspension fee can be set: 级别名称 of every row of 电视费用
// in table order, without Null and the built-in rows 终端, 增机 and 付终端.
QStringList SuspensionLevels(dao::Database& db);

// The keys of section System that the program keeps for itself; a level of
// the same name (letter case ignored) would overwrite one of them.
const QStringList& ProgramSystemKeys();
enum class SuspensionKey {
    Ok,
    NoLevel,     // no level chosen
    ProgramKey,  // the level is named like one of the program's own keys
};
SuspensionKey CheckSuspensionKey(const QString& level);

// True when `file` opens with the database password as a database of this
// program (it holds the program's tables). The file is opened read-only and
// let go again.
bool IsProgramDatabase(const QString& file);


}  // namespace admin
