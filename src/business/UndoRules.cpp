// Where the paid period ends again when the newest charge is taken back.
#include "business/UndoRules.h"

#include "core/common/AppError.h"

namespace business {

namespace {

QDate isoDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QDate UndoEnd(const QString& period, const QVariant& tvEnd)
{
    bool yearOk = false, monthOk = false;
    const int year = period.mid(0, 4).toInt(&yearOk);
    const int month = period.mid(5, 2).toInt(&monthOk);
    if (!yearOk || !monthOk || period.mid(0, 4).size() != 4 || year < 100)
        throw AppError(AppError::errTypeMismatch, QStringLiteral("类型不匹配"));

    // Months given back: the record ends just before the period, which ends
    // where the record ended before the charge.
    const qsizetype to = period.indexOf(QStringLiteral("至"));
    const QDate first = isoDate(period.left(to < 0 ? period.size() : to));
    const QDate last = to < 0 ? QDate() : isoDate(period.mid(to + 1));
    const QDate now = tvEnd.isValid() && !tvEnd.isNull() ? tvEnd.toDate() : QDate();
    if (first.isValid() && last.isValid() && now.isValid() && now == first.addDays(-1) && last > now)
        return last;

    // Day 0 of the month: a month outside 1 … 12 carries into the year.
    return QDate(year, 1, 1).addMonths(month - 1).addDays(-1);
}

}  // namespace business
