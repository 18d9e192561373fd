/*
 * Reads the current recordset row into typed Subscriber and TvRecord values, and compares the
 * fee-relevant fields of two TV records. Every column goes through value(), so a missing column, a
 * Null and an unreadable value all become an empty text or nullopt. Only amounts can throw,
 * through ToFen.
 */
#include "business/Records.h"

#include <QVariant>

#include "core/common/StoredText.h"
#include "platform/dao/Dao.h"

namespace business {

namespace {

QVariant value(const dao::Recordset& rs, const QString& name)
{
    const dao::Fields fields = rs.Fields();
    // A column the recordset does not have reads as an invalid QVariant, and isNull treats that
    // the same as a stored Null.
    return fields.Contains(name) ? rs.Value(name) : QVariant();
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

std::optional<QDate> date(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    // A date-time column gives its date part, so the time of day is dropped.
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<int> count(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A non-number fails `ok`, and NaN fails the range test because its comparisons are false.
    // In-range values are truncated toward zero, so 2.7 becomes 2.
    if (!ok || !(d >= -2147483648.0 && d <= 2147483647.0))
        return std::nullopt;
    return int(d);
}

std::optional<bool> flag(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    return v.toBool();
}

std::optional<Fen> amount(const QVariant& v)
{
    if (isNull(v))
        return std::nullopt;
    // ToFen reads a Single with its own digits (12.1f is 1210 fen, not 1209).
    return ToFen(v.toDouble());
}

}  // namespace

Subscriber ReadSubscriber(const dao::Recordset& rs)
{
    Subscriber s;
    s.serial = core::Text(value(rs, QStringLiteral("流水号")));
    s.number = core::Text(value(rs, QStringLiteral("用户编号")));
    s.name = core::Text(value(rs, QStringLiteral("用户名称")));
    s.phone = core::Text(value(rs, QStringLiteral("电话号码")));
    s.formerName = core::Text(value(rs, QStringLiteral("原用户名")));
    s.idNumber = core::Text(value(rs, QStringLiteral("身份证号")));
    s.address = core::Text(value(rs, QStringLiteral("用户地址")));
    s.area = core::Text(value(rs, QStringLiteral("区域名称")));
    s.openedOn = date(value(rs, QStringLiteral("开户日期")));
    s.district = core::Text(value(rs, QStringLiteral("小区名称")));
    return s;
}

TvRecord ReadTvRecord(const dao::Recordset& rs)
{
    TvRecord tv;
    // Any row read here is a real TV record. A default TvRecord is what stands for "none".
    tv.exists = true;
    tv.serial = core::Text(value(rs, QStringLiteral("流水号")));
    tv.level = core::Text(value(rs, QStringLiteral("级别名称")));
    tv.terminals = count(value(rs, QStringLiteral("终端数量")));
    tv.enabled = count(value(rs, QStringLiteral("选通数量")));
    tv.paidOn = date(value(rs, QStringLiteral("缴费日期")));
    tv.endDate = date(value(rs, QStringLiteral("终止日期")));
    tv.months = count(value(rs, QStringLiteral("缴费月数")));
    tv.changedOn = date(value(rs, QStringLiteral("操作时间")));
    tv.businessType = core::Text(value(rs, QStringLiteral("业务类型")));
    tv.stopped = flag(value(rs, QStringLiteral("报停状态")));
    tv.parked = amount(value(rs, QStringLiteral("暂挂费用")));
    tv.workOrder = core::Text(value(rs, QStringLiteral("施工单号")));
    tv.remark = core::Text(value(rs, QStringLiteral("备注")));
    return tv;
}

Fen StoredFen(const QVariant& stored)
{
    // A Null amount becomes 0 fen, while an out-of-range amount still throws from ToFen.
    return amount(stored).value_or(0);
}

bool SameFeeFields(const TvRecord& loaded, const TvRecord& stored)
{
    // The comparison skips the payment date, months paid, change time, serial, work order and
    // remark, so changes made elsewhere to those alone never make the charge stale.
    return loaded.exists == stored.exists && loaded.endDate == stored.endDate
        && loaded.terminals == stored.terminals && loaded.enabled == stored.enabled
        && loaded.parked == stored.parked && loaded.stopped == stored.stopped
        && loaded.businessType == stored.businessType && loaded.level == stored.level;
}

}  // namespace business
