#pragma once
// Today's date as the business rules see it: the current date without a
// time. Every rule and window of the business line reads it here, so that a
// test can fix the day (month ends, the calculation day, period discounts).
#include <QDate>

namespace business {

QDate Today();
// A fixed day for tests; an invalid date goes back to the clock.
void SetTodayForTests(const QDate& day);

}  // namespace business
