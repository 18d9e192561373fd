// The bound document's state, its settings and the item texts every layout
// prints.
#include "printing/basPrintTv.h"

#include <QDateTime>
#include <QLocale>

#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"

namespace basPrintTv {

// These starting values match the defaults LoadPrintSettings falls back to: 10 mm offsets, scale 1
// and zoom 1, no pre-printed form, no surface.
QVariantList cItems;
bool bTaoDa = false;
int iPrintMode = 0;
bool bSale = false;
float sngLeft = 10, sngTop = 10, sngScale = 1, sngBi = 1;
platform::Printer* objOut = nullptr;
int iCardLine = 0;
InvoiceValues invoice;

namespace {

// This is the one error for any value that cannot be read as the type wanted. Both setting readers
// and Amount00 throw it.
AppError typeMismatch() { return AppError(AppError::errTypeMismatch, QStringLiteral("类型不匹配")); }

// A stored number, read as the settings window wrote it ("10", "12.5",
// " 8 "); anything else is a type mismatch, as reading it always was.
float storedNumber(const QString& section, const QString& key, const QString& defaultValue)
{
    // The C locale takes a dot as the decimal point whatever the system's locale, so "12.5" reads
    // as 12.5 everywhere. The trim lets " 8 " through, while "12,5" or "abc" fails and throws.
    const QString text = GetSetting(QStringLiteral("Kestrune"), section, key, defaultValue).trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw typeMismatch();
    return float(value);
}

// "True"/"False" in any case, or a number (0 is False).
bool storedBoolean(const QString& section, const QString& key)
{
    // An absent key reads "False". "TRUE" and "true" count as true. A number such as "1" or "-1"
    // is true and "0" is false. Anything else, "yes" for example, throws.
    const QString text = GetSetting(QStringLiteral("Kestrune"), section, key, QStringLiteral("False")).trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw typeMismatch();
    return value != 0;
}

// Only integer and floating types count. A Bool or a numeric string is not a number here, so
// ItemText spells a Bool out and Amount00 parses strings on a path of its own.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Double and Float go through vb::CStr and its general number form. ULongLong keeps its own
// overload so that large values do not turn negative. Every other integer type is read as long
// long.
QString numberText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return vb::CStr(v.toDouble());
    if (v.typeId() == QMetaType::Float)
        return vb::CStr(v.toFloat());
    if (v.typeId() == QMetaType::ULongLong)
        return QString::number(v.toULongLong());
    return QString::number(v.toLongLong());
}

}  // namespace

void LoadPrintSettings()
{
    // Mode 8, for example, reads section "Print8".
    const QString section = QStringLiteral("Print") + QString::number(iPrintMode);
    // All read before any is stored: a bad number leaves the last settings whole.
    const float left = storedNumber(section, QStringLiteral("sngLeft"), QStringLiteral("10"));
    const float top = storedNumber(section, QStringLiteral("sngTop"), QStringLiteral("10"));
    const bool taoDa = storedBoolean(section, QStringLiteral("bTaoDa"));
    const bool sale = storedBoolean(section, QStringLiteral("bSale"));
    const float bi = storedNumber(section, QStringLiteral("sngBi"), QStringLiteral("1"));
    sngLeft = left;
    sngTop = top;
    bTaoDa = taoDa;
    bSale = sale;
    sngBi = bi;
}

void PrintAt(double x, double y, const QString& text)
{
    // SetInfo leaves objOut null when the seat's printer is wanted, until doPrint opens it. A
    // layout run in that gap throws here.
    if (!objOut)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量未设置"));
    objOut->SetCurrentX(x);
    objOut->SetCurrentY(y);
    objOut->Print(text);
}

QString ItemText(const QVariant& item)
{
    // A Null item leaves its place empty rather than printing "Null".
    if (!item.isValid() || item.isNull())
        return QString();
    if (isNumber(item)) {
        const QString text = numberText(item);
        // A blank stands where a plus sign would: 12.5 gives " 12.5", 0 gives " 0", and -3 stays
        // "-3".
        return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char(' ') + text;
    }
    switch (item.typeId()) {
    case QMetaType::Bool:
        // Written as "True"/"False" rather than the lower-case text toString would give.
        return item.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return item.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime t = item.toDateTime();
        // A date without its time of day is shown as a date, as everywhere.
        if (t.time() == QTime(0, 0))
            return t.date().toString(QStringLiteral("yyyy-MM-dd"));
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return item.toString();
    }
}

QString Amount00(const QVariant& item)
{
    // Float is tested before the general number check so that it is formatted from its own value.
    // An integer such as 12 gives "12.00". A string " 8.5 " gives "8.50". A null or invalid item
    // matches no case and throws, which lets the payment card's amountText fall back to ItemText
    // and leave the place empty.
    if (item.typeId() == QMetaType::Float)
        return vb::Format(item.toFloat(), QStringLiteral("0.00"));
    if (item.typeId() == QMetaType::Double)
        return vb::Format(item.toDouble(), QStringLiteral("0.00"));
    if (isNumber(item))
        return vb::FormatInteger(item.toLongLong(), QStringLiteral("0.00"));
    if (item.typeId() == QMetaType::QString) {
        bool ok = false;
        const double value = QLocale::c().toDouble(item.toString().trimmed(), &ok);
        if (ok)
            return vb::Format(value, QStringLiteral("0.00"));
    }
    throw typeMismatch();
}

}  // namespace basPrintTv
