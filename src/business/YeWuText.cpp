/*
 * Reads section System of the application's settings and converts dates and numbers between stored
 * values and the window's texts.
 */
#include "business/YeWuText.h"

#include "core/common/VbConv.h"
#include "platform/settings/Settings.h"

namespace yewu {

QString SystemSetting(const QString& key, const QString& def)
{
    return GetSetting(kApp, QStringLiteral("System"), key, def);
}

bool SystemSwitch(const QString& key, const QString& def)
{
    return vb::SwitchOn(SystemSetting(key, def));
}

QString DateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString DateText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // A value that converts to a valid date shows as yyyy-MM-dd; any other non-Null value shows as
    // its own text.
    if (value.canConvert<QDate>() && value.toDate().isValid())
        return DateText(value.toDate());
    return value.toString();
}

QDate TextDate(const QString& text)
{
    // The first format that parses wins: "2024-3-5" fails the padded format, and the second format
    // reads it as 2024-03-05.
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return QDate();
}

double Read(const QString& text)
{
    try {
        return vb::Val(text);
    } catch (...) {
        return 0;
    }
}

QString TabRight(int tab)
{
    // Slot 0 is empty so a tab number indexes directly; any number outside 1 to 13 gives "".
    static const char* const rights[14] = {nullptr,    "开户业务", "缴费业务", "报停业务", "复机业务",
                                           "迁移业务", "过户业务", "变更业务", "增机业务", "补卡业务",
                                           "销户业务", "报停业务", "复机业务", "用户设置"};
    return tab >= 1 && tab <= 13 ? QString::fromUtf8(rights[tab]) : QString();
}

}  // namespace yewu
