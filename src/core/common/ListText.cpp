#include "core/common/ListText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

#include "core/common/VbConv.h"

namespace listtext {

QString DefaultText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("yyyy-MM-dd"))
                                       : t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Float:
        return vb::CStr(value.toFloat());
    case QMetaType::Double:
        return vb::CStr(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

bool Truth(const QVariant& value, bool* ok)
{
    *ok = true;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        bool number = false;
        const double d = t.toDouble(&number);
        if (number)
            return d != 0;
        break;
    }
    default:
        break;
    }
    *ok = false;
    return false;
}

double ShownSingle(float value)
{
    // Between 10^-4 and 10^7 (every amount) the seven digits the text shows
    // are the value scaled to seven whole digits and rounded, halves away
    // from zero as the text rounds them (100000.25 shows 100000.3), and that
    // decimal read back is the scaled whole number divided back, both
    // divisions exact to the nearest double. This was checked against the
    // text for every Single of the range. The others read their text.
    static const double kDecade[] = {1e-4, 1e-3, 1e-2, 1e-1, 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    static const double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    const double v = double(value);
    const double a = std::fabs(v);
    if (a == 0)
        return 0.0;   // "0", also for -0
    if (a >= kDecade[0] && a < kDecade[11]) {
        int e = 10;
        while (a < kDecade[e])
            --e;
        const double scale = kScale[10 - e];
        return std::round(v * scale) / scale;
    }
    return vb::Val(vb::CStr(value));
}

bool IsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool ValueKinds::See(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    const bool number = IsNumber(value);
    (number ? numbers : texts) = true;
    return number;
}

}  // namespace listtext
