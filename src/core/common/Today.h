#pragma once
// Today's date as the program's rules see it: the current date without a
// time. The windows that count months and days from today (the business
// window, the arrears of the result list) read it here, so that a test can
// fix the day (month ends, the calculation day, period discounts).
#include <QDate>

namespace core {

QDate Today();
// A fixed day for tests; an invalid date goes back to the clock.
void SetTodayForTests(const QDate& day);

}  // namespace core
