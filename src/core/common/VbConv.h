#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <type_traits>

// The number and date conversions whose exact results the program relies on
// (texts that are read back, amounts that are compared and stored), written
// once so that every window rounds and formats alike.
namespace vb {

// The leading number of a text: blanks, tabs and line breaks are skipped
// wherever they stand ("1 000" is 1000); an optional sign, digits, one
// decimal point and an optional exponent ("1E+15", "1D3") are read; reading
// stops at the first character that cannot continue the number. 0 when the
// text does not start with a number. Throws AppError 6 when the number is
// beyond the range of a double.
double Val(const QString& text);

// The general number text of a value: as many decimals as it needs, no
// trailing zeros, no thousands separator, "." as the decimal point, "-" for
// negatives; 15 significant digits for a Double, 7 for a Single; a power of
// ten ("1E+15", "1E-05") where the digits would not show the value.
QString CStr(double value);
QString CStr(float value);
template <typename T>
    requires std::is_integral_v<T>
QString CStr(T value) { return QString::number(value); }

// Number patterns in use: "0", "0.00", "0.0", "0.0#", "000000", "00000",
// "0000" (a "0" is a digit always written, a "#" a digit written when it is
// not a trailing zero). Rounding is half away from zero on the value as its
// general number text reads (a Single 2.675 gives "2.68"). A value that
// rounds to zero has no "-". Throws AppError 5 for any other pattern.
QString Format(double value, const QString& pattern);
QString Format(float value, const QString& pattern);
QString FormatInteger(std::int64_t value, const QString& pattern);
template <typename T>
    requires std::is_integral_v<T>
QString Format(T value, const QString& pattern) { return FormatInteger(std::int64_t(value), pattern); }

// Date patterns, letters in either case: yyyy / yy (year), mm / m (month, or
// minutes right after an hour), dd / d (day), hh / h (hour), nn / n
// (minutes), ss / s (seconds); every other character is written as it
// stands ("yyyy-12-01", "yyyy年mm月dd日", "YYMM", "yyyy-MM-dd HH:mm:ss").
QString Format(const QDate& date, const QString& pattern);
QString Format(const QDateTime& dateTime, const QString& pattern);

// Currency: rounded to four decimals, a tie to the even neighbour. Throws
// AppError 6 beyond the Currency range (about ±9.2E+14) or for NaN.
double CCur(double value);

// A setting's text as a switch, the way the settings window writes its check
// boxes ("1"/"0") and older seats wrote Booleans ("True"/"False", any case):
// on when its leading number is not 0 (a number beyond a double's range is
// not 0); any other text is off.
bool SwitchOn(const QString& text);

// Whole numbers, a tie to the even neighbour (2.5 -> 2, 3.5 -> 4). Throw
// AppError 6 when the result does not fit (16 and 32 bits).
std::int16_t CInt(double value);
std::int32_t CLng(double value);

}
