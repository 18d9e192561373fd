#pragma once
// What the initial-entry window holds for one subscriber: his row and his TV
// record as the plain values the business window holds too, and what the TV
// tab has beyond the record (the status chosen, the stop date, the arrears
// typed). The window copies its boxes into one StartEntry in one place; the
// checks (StartRules.h) and the stores below take it, never a box.
#include <QDate>
#include <QString>

#include <optional>

#include "business/Records.h"

namespace dao {
class Recordset;
}

namespace business {

struct StartEntry {
    // The subscriber boxes. `district` stays empty: the district's name
    // comes from its row when the subscriber is stored.
    Subscriber subscriber;
    // The TV boxes: serial (the serial box), level, terminals, enabled,
    // paidOn (上次缴费), endDate (服务期限) and remark. The state fields
    // (businessType, stopped, changedOn, parked) follow from the status,
    // the stop date and the arrears when the record is stored.
    TvRecord tv;
    QString status;                // the status box's text
    bool statusChosen = true;      // one of its three entries is chosen
    QDate stopDate;                // 报停时间 / 强停时间
    std::optional<Fen> arrears;    // 强停欠费 as read by ArrearsFromBox
    int levelCount = 0;            // entries of the level list

    bool operator==(const StartEntry&) const = default;
};

// A count box (digits only) as a count: nullopt for an empty box or one that
// holds anything but digits; digits beyond the range of an int read as the
// largest int, so that a check still finds it too large and the field
// refuses it when it is stored.
std::optional<int> CountFromBox(const QString& box);

// The arrears box as an amount: the number at its start (0 without one),
// rounded to the fen as every amount of the program is; nullopt for a number
// beyond the money range.
std::optional<Fen> ArrearsFromBox(const QString& box);

// The 暂挂费用 to write: under 已强停 (`status`) the arrears typed; under any
// other status nothing is written to a stored record (nullopt: its value
// stays, the arrears a suspension kept included) and a new record gets 0.
// The box keeps its text when the status changes, so what it holds alone
// says nothing. Arrears beyond the money range under 已强停 are refused as
// the field refuses a value it cannot take (DaoError 3421): no window could
// read them back as an amount.
std::optional<Fen> ArrearsToWrite(const QString& status, const std::optional<Fen>& typed, bool newRecord);

// The subscriber fields the initial entry stores into the current (edited or
// new) row of 用户资料: serial, number, name, former holder, identity, address,
// area, phone and opening date. 小区名称 is the caller's: only district
// numbering writes it, from the district row.
void WriteStartSubscriber(dao::Recordset& rs, const Subscriber& s);

// The TV record of the entry into the current (edited or new) row of 电视资料:
// serial, level, both counts, the state of StoreState, the two dates, the
// remark and, as ArrearsToWrite says, 暂挂费用. 缴费月数 and 施工单号 are not
// the initial entry's and keep what the row holds. A count the entry lacks
// is refused as the field refuses a text that is no number (DaoError 3421),
// as are arrears ArrearsToWrite refuses; the fields set before stay in the
// pending row.
void WriteStartTv(dao::Recordset& rs, const StartEntry& e);

}  // namespace business
