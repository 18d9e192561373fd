/*
 * Converts amounts between floating yuan and whole fen, writes fen as display text, and decides
 * the period discount of the months box together with the notice shown when it displaces an
 * authorisation-code discount. ToFen feeds both text writers, and PeriodDiscountText passes its
 * amount through ToFen and then FenText. PeriodDiscountNotice takes the optional text that
 * PeriodDiscountText returned, so callers run the two in that order.
 */
#include "business/FeeCalc.h"

#include "core/common/AppError.h"
#include "core/common/VbConv.h"

#include <cmath>

// The money texts of the fee computation and the period discount of the
// months box: small rules the window also calls on their own.
namespace business {

Fen ToFen(double yuan)
{
    // Infinities, NaN and any magnitude at or past the money bound throw the overflow AppError
    // before any text is made.
    if (!std::isfinite(yuan) || std::fabs(yuan) >= 922337203685477.0)
        throw AppError(AppError::errOverflow, QStringLiteral("溢出"));
    // A value a float holds exactly is formatted as a float, so its short digits decide the
    // rounding: a stored 12.1f gives "12.10" and so 1210 fen.
    const bool single = double(float(yuan)) == yuan;
    const QString text = single ? vb::Format(float(yuan), QStringLiteral("0.00"))
                                : vb::Format(yuan, QStringLiteral("0.00"));
    // The "0.00" format always leaves two decimals, so dropping the point scales by 100: -3.25
    // gives "-325", which is -325 fen.
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    return Fen(digits.toLongLong());
}

QString FenText(Fen fen)
{
    const bool negative = fen < 0;
    // Negating in unsigned arithmetic avoids signed overflow, even for the most negative value.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(fen) : std::uint64_t(fen);
    QString text = QString::number(magnitude / 100);
    const int cents = int(magnitude % 100);
    // Trailing zero cents are dropped: 1205 gives "12.05", 1250 gives "12.5" and 1200 gives "12".
    if (cents % 10 != 0)
        text += QStringLiteral(".%1").arg(cents, 2, 10, QLatin1Char('0'));
    else if (cents != 0)
        text += QStringLiteral(".%1").arg(cents / 10);
    return negative ? QLatin1Char('-') + text : text;
}

// Unlike FenText, this always writes two decimals: 1200 gives "12.00" and -5 gives "-0.05".
QString FenText00(Fen fen)
{
    const bool negative = fen < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(fen) : std::uint64_t(fen);
    const QString text = QStringLiteral("%1.%2")
                             .arg(magnitude / 100)
                             .arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

std::optional<QString> PeriodDiscountText(const PeriodDiscount& p, int tab, const QDate& today,
                                          const Typed& typedMonths)
{
    if (!p.on)
        return std::nullopt;
    // A months text whose leading number is out of range counts as 0 months, which only a period
    // threshold of 0 or less accepts.
    const double months = typedMonths.leadInRange ? typedMonths.lead : 0;
    // Both date bounds are exclusive and tab 11 never gets the discount. With p.months 12, a typed
    // "12" qualifies and "11" does not.
    if (tab != 11 && today > p.from && today < p.to && months >= p.months) {
        try {
            return FenText(ToFen(p.amount));
        } catch (const AppError&) {
            // An amount ToFen rejects reads as "no discount" rather than failing the computation.
            return QString();
        }
    }
    return QString();
}

// Only a discount that came from a code and is followed by a known result gets a notice. An empty
// result means the code's discount is cancelled, and a non-empty one means it is replaced.
QString PeriodDiscountNotice(DiscountSource before, const std::optional<QString>& text)
{
    if (before != DiscountSource::Code || !text)
        return QString();
    if (text->isEmpty())
        return QStringLiteral("修改缴费月数后,授权码的优惠已取消!");
    return QStringLiteral("时段优惠已取代授权码的优惠金额!");
}

} // namespace business
