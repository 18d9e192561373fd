/*
 * Turns the initial-entry window's boxes into values and writes one entry into the current rows of
 * 用户资料 and 电视资料. CountFromBox and ArrearsFromBox read the boxes into a StartEntry first;
 * WriteStartTv then derives the stored state through StoreState and asks ArrearsToWrite whether
 * 暂挂费用 is written. A value the entry could not read surfaces only when the row is written, as the
 * same DaoError a field raises for a value it cannot take.
 */
#include "business/StartEntry.h"

#include <QVariant>

#include <limits>

#include "business/StartRules.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "platform/dao/Dao.h"

namespace business {

namespace {

// An absent date is written as a null QVariant, so the field stays Null rather than holding an
// invalid date.
QVariant stored(const std::optional<QDate>& d)
{
    return d ? QVariant(*d) : QVariant();
}

// A value the entry could not read is refused with the words a field uses
// for a value it cannot take, so that the operator hears of it as of any
// other conversion.
[[noreturn]] void refuse(const QString& field)
{
    throw dao::DaoError(dao::errConversion, QStringLiteral("数据类型转换错误：字段 '%1' 不能接受这个值。").arg(field));
}

// A missing count stops the store here with the field's own name in the message.
QVariant count(const std::optional<int>& n, const QString& field)
{
    if (!n)
        refuse(field);
    return QVariant(*n);
}

}  // namespace

std::optional<int> CountFromBox(const QString& box)
{
    // Spaces around the digits are dropped; a sign or any other character makes the box
    // unreadable.
    const QString t = box.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Only overflow can fail toInt here, since the loop admitted ASCII digits alone: "99999999999"
    // gives the largest int.
    return ok ? n : std::numeric_limits<int>::max();
}

std::optional<Fen> ArrearsFromBox(const QString& box)
{
    try {
        return ToFen(vb::Val(box));
    } catch (const AppError&) {
        // Beyond a double's range (Val) or beyond the money range (ToFen).
        return std::nullopt;
    }
}

// Only 已强停 takes the typed arrears. Any other status leaves a stored row's value untouched, while
// a new row is given 0 so the field is not left Null.
std::optional<Fen> ArrearsToWrite(const QString& status, const std::optional<Fen>& typed, bool newRecord)
{
    if (status == kForcedStop) {
        if (!typed)
            refuse(QStringLiteral("暂挂费用"));
        return typed;
    }
    if (newRecord)
        return Fen(0);
    return std::nullopt;
}

void WriteStartSubscriber(dao::Recordset& rs, const Subscriber& s)
{
    rs.SetValue(QStringLiteral("流水号"), s.serial);
    rs.SetValue(QStringLiteral("用户编号"), s.number);
    rs.SetValue(QStringLiteral("用户名称"), s.name);
    rs.SetValue(QStringLiteral("原用户名"), s.formerName);
    rs.SetValue(QStringLiteral("身份证号"), s.idNumber);
    rs.SetValue(QStringLiteral("用户地址"), s.address);
    rs.SetValue(QStringLiteral("区域名称"), s.area);
    rs.SetValue(QStringLiteral("电话号码"), s.phone);
    rs.SetValue(QStringLiteral("开户日期"), stored(s.openedOn));
}

void WriteStartTv(dao::Recordset& rs, const StartEntry& e)
{
    const TvRecord& tv = e.tv;
    // A missing payment date passes an invalid QDate, which becomes 操作时间 only when the stop date
    // is 2049-12-31.
    const StoredState st = StoreState(e.status, e.stopDate, tv.paidOn.value_or(QDate()));
    rs.SetValue(QStringLiteral("流水号"), tv.serial);
    rs.SetValue(QStringLiteral("级别名称"), tv.level);
    rs.SetValue(QStringLiteral("终端数量"), count(tv.terminals, QStringLiteral("终端数量")));
    rs.SetValue(QStringLiteral("选通数量"), count(tv.enabled, QStringLiteral("选通数量")));
    rs.SetValue(QStringLiteral("业务类型"), st.leiXing);
    rs.SetValue(QStringLiteral("终止日期"), stored(tv.endDate));
    rs.SetValue(QStringLiteral("缴费日期"), stored(tv.paidOn));
    // The row counts as new when the recordset is in add mode; amounts are held in fen and stored
    // in yuan, so 3550 fen is written as 35.5.
    if (const auto arrears = ArrearsToWrite(e.status, e.arrears, rs.EditMode() == dao::dbEditAdd))
        rs.SetValue(QStringLiteral("暂挂费用"), double(*arrears) / 100.0);
    rs.SetValue(QStringLiteral("备注"), tv.remark);
    rs.SetValue(QStringLiteral("操作时间"), st.caoZuo);
    rs.SetValue(QStringLiteral("报停状态"), st.baoTing);
}

}  // namespace business
