#pragma once
// The period discount's five settings (section System of "Kestrune"): how
// they are read, what a month count and an amount must be, and how the
// business window reads them when it loads. The period-discount window and
// the business window read the same texts by the same rules.
#include <QDate>
#include <QString>

#include <optional>

#include "business/FeeCalc.h"

namespace business {

// The keys.
inline const QString kYouHuiOn = QStringLiteral("isYouHui");
inline const QString kYouHuiDate1 = QStringLiteral("YouHuiDate1");
inline const QString kYouHuiDate2 = QStringLiteral("YouHuiDate2");
inline const QString kYouHuiMonth = QStringLiteral("YouHuiMonth");
inline const QString kYouHuiE = QStringLiteral("YouHuiE");

// A stored setting of section System, as its text.
QString PeriodSetting(const QString& key, const QString& def);
void SavePeriodSetting(const QString& key, const QString& value);

// The least number of months paid at once: a whole number from 1 (blanks
// around it ignored; "12.0" is 12). Nothing for "", "0", "1.5", "abc", or a
// count beyond a 32-bit whole number.
std::optional<int> YouHuiMonth(const QString& text);

// The discount in yuan: digits with at most one decimal point, at least one
// digit (blanks around it ignored), within a single-precision number. Nothing
// for "", ".", "-1", "abc", "1.2.3".
std::optional<double> YouHuiAmount(const QString& text);

// A stored date of the period: "yyyy-MM-dd", as it is written, or the forms
// older seats wrote ("yyyy-M-d", "yyyy/M/d", "yyyy.M.d"); blanks around it
// ignored. An invalid date when it cannot be read.
QDate YouHuiDate(const QString& text);
// How a date of the period is written.
QString YouHuiDateText(const QDate& date);

// The period when nothing is stored: 1 January to 1 December of today's year.
QDate DefaultYouHuiDate1(const QDate& today);
QDate DefaultYouHuiDate2(const QDate& today);

// The five settings as the business window uses them, read once when it
// loads. A value that cannot be read counts as its default, so that one bad
// setting neither ends the load nor gives every payment the discount: off;
// the default dates; 12 months; 0.1 yuan.
PeriodDiscount ReadPeriodDiscount(const QDate& today);

}  // namespace business
