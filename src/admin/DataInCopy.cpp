// The values of a backup that the engine may copy as they are: the same
// checks and conversions as setting a field (the layer's ToFieldStorage),
// written as conditions on the stored value. A value they do not vouch for
// is not refused here: its row goes the long way, through the field. (The
// engine's date() gives a day as it was written; only a modifier makes it
// reckon the day, so that 2025-02-30 reads 2025-03-02.)
#include "admin/DataInCopy.h"

#include "platform/dao/Dao.h"

namespace datain {

namespace {

// The word that names the declared type ("TEXT" of "TEXT(20) NOT NULL"):
// the layer reads a value by it, so two fields read a value alike when
// their words are alike.
QString TypeWord(const QString& declared)
{
    QString d = declared.trimmed().toUpper();
    const int paren = d.indexOf(QLatin1Char('('));
    if (paren >= 0)
        d = d.left(paren).trimmed();
    return d.section(QLatin1Char(' '), 0, 0);
}

bool WithTime(const QString& word)
{
    return word == QLatin1String("DATETIME") || word == QLatin1String("TIMESTAMP") || word == QLatin1String("TIME");
}

QString WholeIn(const QString& x, qint64 lo, qint64 hi)
{
    return QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN %2 AND %3").arg(x).arg(lo).arg(hi);
}

}  // namespace

QString StoredAsIs(const dao::FieldDef& from, const dao::FieldDef& to, const QString& x)
{
    const QString word = TypeWord(to.DeclaredType);
    QString kept;
    if (word != TypeWord(from.DeclaredType)) {
        kept = QStringLiteral("0");
    } else {
        switch (to.Type) {
        case dao::dbText:
            kept = QStringLiteral("typeof(%1) = 'text' AND length(%1) <= %2").arg(x).arg(to.Size);
            break;
        case dao::dbMemo:
            kept = QStringLiteral("typeof(%1) = 'text'").arg(x);
            break;
        case dao::dbBoolean:
            kept = WholeIn(x, 0, 1);
            break;
        case dao::dbByte:
            kept = WholeIn(x, 0, 255);
            break;
        case dao::dbInteger:
            kept = WholeIn(x, -32768, 32767);
            break;
        case dao::dbLong:
            kept = WholeIn(x, -2147483648LL, 2147483647LL);
            break;
        case dao::dbSingle:
            // A Single keeps 24 bits of a number: a whole number up to 2^24,
            // or a double that Veltkamp's split at 24 bits leaves as it is,
            // within the range of a normal Single.
            kept = QStringLiteral("(%1 OR (typeof(%2) = 'real' AND abs(%2) BETWEEN 1.1754943508222875e-38 AND "
                                  "3.4028234663852886e38 AND %2 * 536870913.0 - (%2 * 536870913.0 - %2) = %2))")
                       .arg(WholeIn(x, -16777216, 16777216), x);
            break;
        case dao::dbDouble:
            kept = QStringLiteral("(%1 OR (typeof(%2) = 'real' AND abs(%2) <= 1.7976931348623157e308))")
                       .arg(WholeIn(x, -9007199254740992LL, 9007199254740992LL), x);
            break;
        case dao::dbCurrency:
            // Rounded to four decimals as the field rounds it: a whole number
            // of ten-thousandths that divides back to the same number.
            kept = QStringLiteral("(%1 OR (typeof(%2) = 'real' AND abs(%2) < 900000000000 AND "
                                  "%2 * 10000.0 = CAST(%2 * 10000.0 AS INTEGER) AND "
                                  "CAST(%2 * 10000.0 AS INTEGER) / 10000.0 = %2))")
                       .arg(WholeIn(x, -900000000000LL, 900000000000LL), x);
            break;
        case dao::dbDate:
            kept = WithTime(word) ? QStringLiteral("typeof(%1) = 'text' AND %1 BETWEEN '1000' AND '9999-12-31 23:59:59' "
                                                   "AND datetime(%1, '+0 days') = %1")
                                        .arg(x)
                                  : QStringLiteral("typeof(%1) = 'text' AND %1 BETWEEN '1000' AND '9999-12-31' "
                                                   "AND date(%1, '+0 days') = %1")
                                        .arg(x);
            break;
        case dao::dbLongBinary:
            kept = QStringLiteral("typeof(%1) = 'blob'").arg(x);
            break;
        }
    }
    return QStringLiteral("(%1 IS NULL OR (%2))").arg(x, kept);
}

QString NumberToGoOnFrom(const QString& column)
{
    return QStringLiteral("(%1)").arg(WholeIn(column, -2147483648LL, 2147483646LL));
}

}  // namespace datain
