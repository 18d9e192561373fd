#include "business/fShiDuanYouHuiRules.h"

#include <QRegularExpression>

#include <cfloat>
#include <climits>
#include <cmath>

#include "core/common/VbConv.h"
#include "platform/settings/Settings.h"

namespace business {

namespace {

const QString kApp = QStringLiteral("Kestrune");
const QString kSection = QStringLiteral("System");

// Digits with at most one decimal point and a digit somewhere: what the
// boxes' key filter ("0.123456789") lets through, minus what is no number.
std::optional<double> plainNumber(const QString& text)
{
    // Either digits with an optional point and fraction ("12", "12.", "12.5"), or a point followed
    // by digits (".5"). A lone "." matches neither.
    static const QRegularExpression number(QStringLiteral("^(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

QString PeriodSetting(const QString& key, const QString& def)
{
    return GetSetting(kApp, kSection, key, def);
}

void SavePeriodSetting(const QString& key, const QString& value)
{
    SaveSetting(kApp, kSection, key, value);
}

std::optional<int> YouHuiMonth(const QString& text)
{
    const std::optional<double> value = plainNumber(text);
    // The floor test keeps whole numbers only: "12.0" gives 12 and "1.5" is refused. The INT_MAX
    // bound keeps the int conversion in range.
    if (!value || *value < 1 || *value > INT_MAX || std::floor(*value) != *value)
        return std::nullopt;
    return int(*value);
}

std::optional<double> YouHuiAmount(const QString& text)
{
    const std::optional<double> value = plainNumber(text);
    // The business window keeps the amount as a single.
    if (!value || *value > FLT_MAX)
        return std::nullopt;
    return value;
}

QDate YouHuiDate(const QString& text)
{
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid date wins. A text with a single-digit
    // month fails "yyyy-MM-dd" and is then taken by "yyyy-M-d".
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return QDate();
}

QString YouHuiDateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate DefaultYouHuiDate1(const QDate& today)
{
    return QDate(today.year(), 1, 1);
}

QDate DefaultYouHuiDate2(const QDate& today)
{
    return QDate(today.year(), 12, 1);
}

PeriodDiscount ReadPeriodDiscount(const QDate& today)
{
    PeriodDiscount p;
    p.on = vb::SwitchOn(PeriodSetting(kYouHuiOn, QStringLiteral("0")));
    // A missing date reads as an empty text, which YouHuiDate turns into an invalid date, and the
    // default is used. Nothing throws here, unlike storedDate in the window.
    const QDate from = YouHuiDate(PeriodSetting(kYouHuiDate1, QString()));
    p.from = from.isValid() ? from : DefaultYouHuiDate1(today);
    const QDate to = YouHuiDate(PeriodSetting(kYouHuiDate2, QString()));
    p.to = to.isValid() ? to : DefaultYouHuiDate2(today);
    // value_or also covers a text that is stored but refused: a stored month "0" becomes 12, and
    // an amount "abc" becomes 0.1.
    p.months = YouHuiMonth(PeriodSetting(kYouHuiMonth, QStringLiteral("12"))).value_or(12);
    p.amount = YouHuiAmount(PeriodSetting(kYouHuiE, QStringLiteral("0.1"))).value_or(0.1);
    return p;
}

}  // namespace business
