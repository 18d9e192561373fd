#pragma once
// What the writers of the confirmation share (ConfirmWrite.cpp and
// ConfirmShortWrites.cpp): rows put in by bound statements, the work-order
// search, the card counters and the commit that waits once more. Each runs
// inside the caller's transaction.
#include "business/ConfirmPlan.h"

#include <optional>

namespace dao {
class Transaction;
}

namespace business::confirm {

// A stored value and a loaded one alike: Null only as Null, dates as dates,
// numbers to a thousandth, the rest as text.
bool SameValue(const QVariant& a, const QVariant& b);

// INSERT of the row's columns, every value bound.
void InsertRow(dao::Database& db, const QString& table, const Fields& row);

// The work-order number: the first number from System.ShiGongDan on that no
// TV record carries in 施工单号. The counter goes up by 1 from its own value,
// or, with `pastNumber`, to the number given + 1 (for a number that is not
// written on a TV record in the same transaction, so that the next search
// cannot find it free). Takes the write lock before it reads the counter.
QString TakeWorkOrder(dao::Database& db, bool pastNumber);

// PrintRecord's counters of a serial, the row added when it is missing.
void SetCardCounters(dao::Database& db, const QString& serial, std::optional<int> yeWuDaYin,
                     std::optional<int> jiaoFeiDaYin);

// Commits; a commit refused with 3260 (other seats' reads past the limit)
// is tried once more before the error goes to the caller.
void CommitRetried(dao::Transaction& tx);

}  // namespace business::confirm
