#pragma once
// The undo of a subscriber's newest charge (the history's Delete key): where
// the paid period ends again once that charge is taken back.
#include <QDate>
#include <QString>
#include <QVariant>

namespace business {

// From the charge's 服务期限 ("2024-04-01至2024-06-30") and the end of the paid
// period the TV record holds now (Null: none):
// - a payment: the last day of the month before the period's first month
//   (year in characters 1 to 4, month in 6 and 7; a month outside 1 … 12
//   carries into the year), so "2024-04-01至…" gives 2024-03-31;
// - a charge that gave paid months back, whose period names the months given
//   back ("2027-01-01至2027-02-28") and whose record therefore ends on the
//   day before that period: the period's last day, where it ended before.
// A period without a year and a month in their places throws
// AppError 13 (type mismatch).
QDate UndoEnd(const QString& period, const QVariant& tvEnd);

}  // namespace business
