/*
 * Answers the date from the clock, unless a test has stored a valid fixed day.
 */
#include "core/common/Today.h"

namespace core {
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

}  // namespace core
