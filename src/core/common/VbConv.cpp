/*
 * Gives the program VB's conversions. Val scans the leading number of a text by hand and hands
 * only that to the C locale's parser; CStr writes 15 or 7 significant digits in general form. A
 * numeric Format first turns the value into decimal digits and an exponent (toDecimal, or
 * FormatInteger for integers). formatDecimal then places those digits, rounds half away from zero
 * at the pattern's decimals and trims them; a date Format reads its pattern in runs of one letter.
 * CCur, CInt and CLng round in the default mode, halves to even, and an out-of-range result throws
 * AppError overflow.
 */
#include "core/common/VbConv.h"

#include "core/common/AppError.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vb {

namespace {

AppError overflow()
{
    return AppError(AppError::errOverflow, QStringLiteral("溢出"));
}

bool isBlank(QChar c)
{
    // U+3000, the ideographic space, counts as a blank like the ASCII ones.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
           || c == QLatin1Char('\r') || c == QChar(0x3000);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A decimal number as its significant digits and the power of ten of the
// first one: 12.5 is ("125", 1), 0.05 is ("5", -2). Zero is ("0", 0).
struct Decimal {
    bool negative = false;
    QString digits;
    int exponent = 0;
};

Decimal toDecimal(double value, int significant)
{
    Decimal d;
    d.negative = std::signbit(value);
    // 12.5 at 15 digits is "1.25000000000000e+01": digits "125000000000000" and exponent 1,
    // trimmed below to "125".
    const QString e = QString::number(std::fabs(value), 'e', significant - 1);   // "1.2345e+01"
    const int at = e.indexOf(QLatin1Char('e'));
    d.digits = e.left(at).remove(QLatin1Char('.'));
    d.exponent = e.mid(at + 1).toInt();
    while (d.digits.size() > 1 && d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
    if (d.digits == QLatin1String("0"))
        d.exponent = 0;
    return d;
}

struct NumberPattern {
    int minInt = 0;     // "0"s before the point
    int minDec = 0;     // "0"s after it
    int maxDec = 0;     // "0"s and "#"s after it
};

// Only '0', '#' and one '.' are known: "0.00" gives 1, 2, 2 and "0.0#" gives 1, 1, 2; a comma, a
// second point or a '0' after a decimal '#' throws AppError.
NumberPattern parsePattern(const QString& pattern)
{
    NumberPattern p;
    bool afterPoint = false;
    bool sawHash = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char('0') && !afterPoint) {
            ++p.minInt;
        } else if (c == QLatin1Char('#') && !afterPoint) {
            // a leading "#" adds nothing
        } else if (c == QLatin1Char('0') && afterPoint && !sawHash) {
            ++p.minDec;
            ++p.maxDec;
        } else if (c == QLatin1Char('#') && afterPoint) {
            sawHash = true;
            ++p.maxDec;
        } else {
            throw AppError(AppError::errInvalidCall,
                           QStringLiteral("不支持的数字格式“%1”").arg(pattern));
        }
    }
    return p;
}

QString formatDecimal(const Decimal& d, const QString& pattern)
{
    const NumberPattern p = parsePattern(pattern);

    // Digits at fixed places: intDigits before the point, fracDigits after.
    QString intDigits;
    QString fracDigits;
    if (d.exponent >= 0) {
        // ("125", 1) gives "12" and "5"; ("5", 2) pads to "500" with no fraction.
        intDigits = d.digits.left(d.exponent + 1).leftJustified(d.exponent + 1, QLatin1Char('0'));
        fracDigits = d.digits.mid(d.exponent + 1);
    } else {
        intDigits = QStringLiteral("0");
        fracDigits = QString(-d.exponent - 1, QLatin1Char('0')) + d.digits;
    }

    // Round half away from zero at maxDec decimals.
    if (fracDigits.size() > p.maxDec) {
        // Rounding works on the decimal digits, not the binary value: 2.675, stored just below it,
        // reads "2.67500000000000" and formats at "0.00" as 2.68.
        const bool up = fracDigits.at(p.maxDec) >= QLatin1Char('5');
        fracDigits.truncate(p.maxDec);
        if (up) {
            QString all = intDigits + fracDigits;
            int i = all.size() - 1;
            // The carry runs left over the 9s: 9.995 at "0.00" turns "999" into "1000", so the
            // integer part becomes "10" and the text 10.00.
            while (i >= 0 && all.at(i) == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
                --i;
            }
            if (i < 0)
                all.prepend(QLatin1Char('1'));
            else
                all[i] = QChar(all.at(i).unicode() + 1);
            intDigits = all.left(all.size() - fracDigits.size());
            fracDigits = all.right(fracDigits.size());
        }
    }
    // Trailing zeros go down to minDec and the fraction is then padded back to it, so "#" places
    // show only the digits needed: 1.5 at "0.0##" is 1.5, and at "0.000" it is 1.500.
    while (fracDigits.size() > p.minDec && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    fracDigits = fracDigits.leftJustified(p.minDec, QLatin1Char('0'));

    // Leading zeros: none beyond what the pattern asks for.
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    // Without a '0' before the point, a lone zero disappears: 0.5 at "#.00" is ".50".
    if (intDigits == QLatin1String("0") && p.minInt == 0)
        intDigits.clear();
    intDigits = intDigits.rightJustified(p.minInt, QLatin1Char('0'));

    // A value that rounds to zero loses its sign: -0.001 at "0.00" is "0.00".
    const bool isZero = !(intDigits + fracDigits).contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out;
    if (d.negative && !isZero)
        out += QLatin1Char('-');
    out += intDigits;
    if (!fracDigits.isEmpty())
        out += QLatin1Char('.') + fracDigits;
    return out;
}

QString generalText(double value, int significant)
{
    if (value == 0.0)
        return QStringLiteral("0");   // also -0
    return QString::number(value, 'g', significant).toUpper();
}

} // namespace

double Val(const QString& text)
{
    QString number;
    int i = 0;
    const int n = text.size();
    auto skip = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    skip();
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        number += text.at(i++);
        skip();
    }
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        // Blanks inside the number are skipped: " 1 2.5" reads 12.5.
        if (isBlank(c))
            continue;
        if (isDigit(c)) {
            number += c;
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            // Any other character ends the number, and so does a second point: "1.2.3" reads 1.2.
            break;
        }
    }
    // Text with no digit at all, such as "", "abc" or "-", reads 0.
    if (!anyDigit)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n) {
        const QChar c = text.at(i).toUpper();
        // E or D marks an exponent, taken only with digits after it: "1.5E3" is 1500, "2d2" is 200
        // and "12e" is 12.
        if (c == QLatin1Char('E') || c == QLatin1Char('D')) {
            int j = i + 1;
            QString exp = QStringLiteral("E");
            while (j < n && isBlank(text.at(j)))
                ++j;
            if (j < n && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
                exp += text.at(j++);
            bool expDigit = false;
            for (; j < n; ++j) {
                if (isBlank(text.at(j)))
                    continue;
                if (!isDigit(text.at(j)))
                    break;
                exp += text.at(j);
                expDigit = true;
            }
            if (expDigit)
                number += exp;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    // An infinite result throws before ok is looked at.
    if (!std::isfinite(v))
        throw overflow();
    if (!ok) {
        // A lone "." or sign with a point ("-.") reads as no number at all.
        return 0.0;
    }
    return v;
}

QString CStr(double value)
{
    return generalText(value, 15);
}

QString CStr(float value)
{
    // Seven significant digits, as a Single shows them: 1/3 as a Single is 0.3333333.
    return generalText(double(value), 7);
}

QString Format(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        throw overflow();
    return formatDecimal(toDecimal(value, 15), pattern);
}

QString Format(float value, const QString& pattern)
{
    if (!std::isfinite(value))
        throw overflow();
    return formatDecimal(toDecimal(double(value), 7), pattern);
}

QString FormatInteger(std::int64_t value, const QString& pattern)
{
    Decimal d;
    d.negative = value < 0;
    // Negated in unsigned arithmetic, so the lowest int64, whose magnitude no int64 holds, still
    // converts.
    const std::uint64_t magnitude = d.negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    d.digits = QString::number(magnitude);
    // The exponent comes from the full digit count before the trailing zeros go: 1200 is ("12",
    // 3).
    d.exponent = int(d.digits.size()) - 1;
    while (d.digits.size() > 1 && d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
    return formatDecimal(d, pattern);
}

QString Format(const QDate& date, const QString& pattern)
{
    return Format(QDateTime(date, QTime(0, 0)), pattern);
}

QString Format(const QDateTime& dateTime, const QString& pattern)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };

    QString out;
    bool afterHour = false;
    const int n = pattern.size();
    for (int i = 0; i < n;) {
        // Letters compare without case and are taken in runs: "yyyy" is one run of four.
        const QChar c = pattern.at(i).toLower();
        int run = 1;
        while (i + run < n && pattern.at(i + run).toLower() == c)
            ++run;
        if (c == QLatin1Char('y')) {
            // Three or more y give the four-digit year, two give its last two digits, and one
            // gives the day of the year.
            if (run >= 3)
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            else if (run == 2)
                out += two(date.year() % 100);
            else
                out += QString::number(date.dayOfYear());
            afterHour = false;
        } else if (c == QLatin1Char('m')) {
            // An m after an hour run, with only separators between them, reads minutes:
            // "yyyy-mm-dd hh:mm" gives the month, then the minutes.
            const int v = afterHour ? time.minute() : date.month();
            out += run >= 2 ? two(v) : QString::number(v);
            afterHour = false;
        } else if (c == QLatin1Char('d')) {
            out += run >= 2 ? two(date.day()) : QString::number(date.day());
            afterHour = false;
        } else if (c == QLatin1Char('h')) {
            out += run >= 2 ? two(time.hour()) : QString::number(time.hour());
            afterHour = true;
        } else if (c == QLatin1Char('n')) {
            out += run >= 2 ? two(time.minute()) : QString::number(time.minute());
            afterHour = false;
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? two(time.second()) : QString::number(time.second());
            afterHour = false;
        } else {
            // Separators keep "hh:mm" reading minutes.
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

bool SwitchOn(const QString& text)
{
    // Besides the words true and false in any case, the text's leading number decides, with
    // anything but 0 meaning on: "abc" is off, and a text Val throws on counts as on.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    try {
        return Val(t) != 0;
    } catch (...) {
        return true;
    }
}

double CCur(double value)
{
    // The Currency type counts ten-thousandths in 64 bits.
    const double ticks = std::nearbyint(value * 10000.0);
    if (!std::isfinite(ticks) || std::fabs(ticks) >= 9.2233720368547758e18)
        throw overflow();
    return ticks / 10000.0;
}

std::int16_t CInt(double value)
{
    const double r = std::nearbyint(value);
    // 2.5 rounds to 2 and 3.5 to 4; the negated test also throws for NaN, which fails every
    // comparison.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw overflow();
    return std::int16_t(r);
}

std::int32_t CLng(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw overflow();
    return std::int32_t(r);
}

} // namespace vb
