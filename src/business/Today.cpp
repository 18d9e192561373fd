/*
 * Gives the clock's date, unless a test stored a valid day, which then replaces it.
 */
#include "business/Today.h"

namespace business {
namespace {
QDate& fixedDay()
{
    static QDate day;
    return day;
}
}  // namespace

QDate Today()
{
    return fixedDay().isValid() ? fixedDay() : QDate::currentDate();
}

void SetTodayForTests(const QDate& day)
{
    fixedDay() = day;
}

}  // namespace business
