/*
 * Reads a typed date or date-time in two steps. Every character first becomes a plain digit or
 * separator through TypedDateChar. Fixed patterns then match the plain text, and QDate and QTime
 * reject values that cannot exist.
 */
#include "widgets/TypedDate.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTime>

namespace {

// The typed text as the box shows it; empty when a character is none of a
// date's.
QString Plain(const QString& typed)
{
    QString text;
    // simplified() trims the ends and turns each run of whitespace into one blank, so "2026-9-3
    // 8:30" later splits into exactly two parts.
    for (const QChar c : typed.simplified()) {
        const QChar d = TypedDateChar(c);
        if (d.isNull())
            return {};
        text += d;
    }
    return text;
}

QDate ReadPlainDate(const QString& text)
{
    static const QRegularExpression dashed(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch m = dashed.match(text);
    if (!m.hasMatch())
        m = packed.match(text);
    if (!m.hasMatch())
        return {};
    // QDate refuses parts out of range, so "2026-02-30" gives an invalid date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

}  // namespace

QChar TypedDateChar(QChar c)
{
    if (c.isDigit())
        return QChar(u'0' + c.digitValue());
    switch (c.unicode()) {
    case u'-':
    case u'/':
    case u'.':
    case 0xFF0D:   // －
    case 0xFF0F:   // ／
    case 0xFF0E:   // ．
        return QLatin1Char('-');
    case u':':
    case 0xFF1A:   // ：
        return QLatin1Char(':');
    case u' ':
    case 0x3000:   // the ideographic blank
        return QLatin1Char(' ');
    default:
        return {};
    }
}

QDate ReadTypedDate(const QString& typed)
{
    return ReadPlainDate(Plain(typed));
}

QDateTime ReadTypedDateTime(const QString& typed)
{
    const QStringList parts = Plain(typed).split(QLatin1Char(' '));
    const QDate day = ReadPlainDate(parts.value(0));
    // Three or more parts mean something follows the time.
    if (!day.isValid() || parts.size() > 2)
        return {};
    if (parts.size() == 1)
        return QDateTime(day, QTime(0, 0));
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = clock.match(parts.at(1));
    if (!m.hasMatch())
        return {};
    // A missing seconds group captures empty text, and toInt reads that as 0. QTime then rejects
    // values such as "24:00" or "8:75".
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!time.isValid())
        return {};
    return QDateTime(day, time);
}
