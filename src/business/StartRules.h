#pragma once
// The rules of the initial entry that need no widget: how a TV state is
// stored and shown, the checks a confirmation may not pass (the same on every
// tab), and the serial change of a stored subscriber.
#include <QDate>
#include <QString>

#include <optional>

#include "business/StartEntry.h"

namespace dao {
class Database;
}

namespace business {

// The stop date that means "not stopped", and the date shown for a stored
// opening or payment date that is empty.
inline const QDate kNotStopped(2049, 12, 31);
inline const QDate kNoDate(2000, 1, 1);

// The three entries of the status box.
inline const QString kRunning = QStringLiteral("未报停");
inline const QString kSuspended = QStringLiteral("已报停");
inline const QString kForcedStop = QStringLiteral("已强停");

// ---- Storing a TV state -----------------------------------------------------

// What the status box and the stop date become in the TV record:
//   已强停 -> 业务类型 "强停", 已报停 -> "报停", anything else -> "开户";
//   a stop date other than 2049-12-31 -> 报停状态 True and 操作时间 = the stop
//   date; 2049-12-31 -> 报停状态 False and 操作时间 = the last payment.
// A running subscriber with another stop date (the operator confirmed it)
// is therefore "开户" and stopped.
struct StoredState {
    QString leiXing;   // 业务类型
    bool baoTing = false;
    QDate caoZuo;      // 操作时间
};
StoredState StoreState(const QString& status, const QDate& stopDate, const QDate& lastPayment);

// ---- Showing a stored record ------------------------------------------------

// A stored date as the pickers show it, `fallback` when it is empty.
QDate ShownDate(const std::optional<QDate>& stored, const QDate& fallback);
// 暂挂费用 as the arrears box shows it ("" for Null, "35.5", "0").
QString ArrearsText(const std::optional<Fen>& stored);

// The status and the stop date a stored TV record shows: 报停状态 True shows
// 已报停 with 操作时间 (2000-01-01 when the stored one is empty, so that the
// record stays stopped when it is written back), False or Null shows 未报停
// with 2049-12-31; then 业务类型 "强停" or arrears above 0 show 已强停.
struct ShownState {
    QString status;
    QDate stopDate;
};
ShownState ShowState(const TvRecord& tv);

// ---- The checks no confirmation passes ----------------------------------------

enum class StartField { Serial, Number, Name, Address, Level, Terminals, XuanTong, Status, StopDate, ServiceEnd, LastPayment };

// Where a confirmation stops and what it says: an alert over the window with
// its sound when `alert` is not empty, the status panel when `panel` is not
// empty, and the focus on `field`. A fault without texts stops silently.
// The sound of the alert, which the window plays.
enum class StartSound { None, Warning };
struct StartFault {
    StartField field = StartField::Number;
    QString alert;
    StartSound sound = StartSound::None;
    QString panel;
};

// The checks of the entry as it stands at a confirmation, each on its own,
// so that the walk of a new subscriber can run them between the fields it
// offers once:
//   Serial      the serial holds no number at its start (the edit tab)
//   Number, Name, Address   empty (silent)
//   Level       empty; with an empty level list the alert that no level is set
//   Counts      a count missing (silent)
//   XuanTong    选通 above the terminals, a missing count read as 0:
//               "选通的数量不能大于终端!"
//   Status      none of the three entries chosen (silent)
//   StopDates   stopped (已报停, 已强停) only: a stop date after today (panel
//               "停机操作时间大于今天！", no alert), then a service end after
//               today (panel and alert "该用户已停，其服务期限不能超过今天！")
//   Payment     a last payment after today ("上次交费日期大于今天日期!"), then
//               after the service end ("上次交费日期大于期限日期!"), panel and alert
// Alerts carry the warning sound.
enum class StartCheck { Serial, Number, Name, Address, Level, Counts, XuanTong, Status, StopDates, Payment };
std::optional<StartFault> Check(StartCheck check, const StartEntry& e, const QDate& today);

// The checks of a correction, in the order of the fields: serial, number,
// name, address and, when the subscriber has a TV record, level, counts,
// 选通, status, stop dates and payment dates. The first fault, or none.
std::optional<StartFault> EditFault(const StartEntry& e, bool hasTv, const QDate& today);

// ---- Closing the window ---------------------------------------------------------

// Whether closing the window now would lose what the operator typed: the
// boxes (`now`) hold anything else than what the window last showed, cleared
// or stored (`shown`). The length of the level list is the table's doing,
// not his.
bool TypedSince(const StartEntry& shown, const StartEntry& now);

// ---- The serial of a stored subscriber ----------------------------------------

// The serial the edit tab writes for the serial box: the stored serial when
// the box shows it (also when only the leading zeros differ), otherwise the
// box's number as "000000".
QString EditedSerial(const QString& box, const QString& stored);

// The question before a serial far beyond the next one to be given, or ""
// when the box's number is at most 2 past `nextSerial`.
QString SerialGapQuestion(const QString& box, float nextSerial);

// The rows that carry a subscriber's serial follow it to `to`: the TV record,
// the card counters (PrintRecord) and the discount codes (youhui.用户流水号).
// Run it in the transaction that changes the subscriber row: a TV record or
// card row that has `to` already is refused with 3022 and rolls everything back.
void MoveSerialRows(dao::Database& db, const QString& from, const QString& to);

}  // namespace business
