#include "platform/money/Money.h"

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

const QChar kDigits[] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};
// Units inside a group of four digits, from the lowest.
const QChar kUnits[] = {QChar(), u'拾', u'佰', u'仟'};

// Whole yuan (0 < yuan < 10^16) in words, without "元".
QString yuanInWords(std::int64_t yuan)
{
    int digits[16] = {};
    int count = 0;
    for (std::int64_t v = yuan; v > 0; v /= 10)
        digits[count++] = int(v % 10);

    QString out;
    bool zeroRun = false;       // zeros passed since the last digit written
    bool wholeGroupZero = false; // that run covers a whole group of four
    int zerosInGroup = 0;
    for (int pos = count - 1; pos >= 0; --pos) {
        const int d = digits[pos];
        const int unit = pos % 4;
        const int group = pos / 4;
        if (d == 0) {
            zeroRun = true;
            if (++zerosInGroup == 4)
                wholeGroupZero = true;
        } else {
            // The zeros at the end of a group are not read, so a run that
            // only held those and ends on the first digit of the next group
            // writes no "零"; any other run writes one.
            if (zeroRun && (unit != 3 || wholeGroupZero))
                out += kDigits[0];
            out += kDigits[d];
            if (unit)
                out += kUnits[unit];
            zeroRun = false;
            wholeGroupZero = false;
        }
        if (unit == 0) {
            // The group's unit, when the group holds a digit other than 0.
            const bool groupHasDigit = zerosInGroup < 4;
            if (group == 1 && groupHasDigit)
                out += u'万';
            else if (group == 2 && groupHasDigit)
                out += u'亿';
            else if (group == 3 && groupHasDigit) {
                // 万亿: when the 亿 group below is all zeros, "亿" must
                // still follow ("壹万亿"); otherwise that group writes it.
                out += u'万';
                bool yiGroupZero = true;
                for (int p = 8; p < 12; ++p)
                    yiGroupZero = yiGroupZero && digits[p] == 0;
                if (yiGroupZero)
                    out += u'亿';
            }
            zerosInGroup = 0;
        }
    }
    return out;
}

} // namespace

QString MoneyToCapital(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e16)
        return QString();

    // First to ten-thousandths (the money type's own precision, so that a
    // value like 1.005 that the machine holds as 1.00499999 counts as 1.005),
    // then to the fen, a half going away from zero.
    const double ticks = std::round(std::fabs(amount) * 10000.0);
    const auto fenTotal = static_cast<std::int64_t>(std::floor(ticks / 100.0 + 0.5));
    const std::int64_t yuan = fenTotal / 100;
    const int jiao = int(fenTotal / 10 % 10);
    const int fen = int(fenTotal % 10);

    if (fenTotal == 0)
        return QStringLiteral("零元整");

    QString out;
    if (amount < 0)
        out += u'负';
    if (yuan > 0)
        out += yuanInWords(yuan) + u'元';
    if (jiao == 0 && fen == 0) {
        out += u'整';
        return out;
    }
    if (jiao > 0) {
        out += kDigits[jiao];
        out += u'角';
    } else if (yuan > 0) {
        out += kDigits[0];
    }
    if (fen > 0) {
        out += kDigits[fen];
        out += u'分';
    }
    return out;
}

} // namespace platform
