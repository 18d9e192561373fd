#include "business/StartRules.h"

#include <cmath>

#include "core/common/VbConv.h"
#include "core/db/Numbering.h"
#include "platform/dao/Dao.h"

namespace business {

namespace {

// The leading number of a text, 0 without one; a number beyond a double's
// range counts as endless rather than ending the check.
double Leading(const QString& text)
{
    try {
        return vb::Val(text);
    } catch (...) {
        return HUGE_VAL;
    }
}

// A count as the checks compare it: the whole number at the start.
double Whole(const QString& text)
{
    return std::trunc(Leading(text));
}

bool StartsWithNumber(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && (t.front().isDigit() || (t.size() > 1 && t.front() == QLatin1Char('.') && t[1].isDigit()));
}

StartFault Silent(StartField field)
{
    return StartFault{field, QString(), StartSound::None, QString()};
}

StartFault Said(StartField field, const QString& text, bool alert)
{
    return StartFault{field, alert ? text : QString(), alert ? StartSound::Warning : StartSound::None, text};
}

bool Stopped(const QString& status)
{
    return status == kSuspended || status == kForcedStop;
}

}  // namespace

StoredState StoreState(const QString& status, const QDate& stopDate, const QDate& lastPayment)
{
    StoredState s;
    s.leiXing = status == kForcedStop  ? QStringLiteral("强停")
                : status == kSuspended ? QStringLiteral("报停")
                                       : QStringLiteral("开户");
    s.baoTing = stopDate != kNotStopped;
    s.caoZuo = s.baoTing ? stopDate : lastPayment;
    return s;
}

std::optional<double> ArrearsToWrite(const QString& status, const QString& box, bool newRecord)
{
    if (status == kForcedStop) {
        const double d = Leading(box);
        return std::isfinite(d) ? d : 0.0;
    }
    if (newRecord)
        return 0.0;
    return std::nullopt;
}

QDate ShownDate(const QVariant& stored, const QDate& fallback)
{
    const QDate d = stored.toDate();
    return d.isValid() ? d : fallback;
}

QString ArrearsText(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return QString();
    return vb::CStr(stored.toFloat());
}

ShownState ShowState(const QVariant& baoTing, const QVariant& leiXing, const QVariant& caoZuo,
                     const QString& arrearsText)
{
    ShownState s;
    if (baoTing.isValid() && !baoTing.isNull() && baoTing.toBool()) {
        s.status = kSuspended;
        s.stopDate = ShownDate(caoZuo, kNoDate);
    } else {
        s.status = kRunning;
        s.stopDate = kNotStopped;
    }
    if (leiXing.toString() == QStringLiteral("强停") || Leading(arrearsText) > 0)
        s.status = kForcedStop;
    return s;
}

std::optional<StartFault> Check(StartCheck check, const StartValues& v, const QDate& today)
{
    switch (check) {
    case StartCheck::Serial:
        if (!StartsWithNumber(v.serial))
            return Silent(StartField::Serial);
        break;
    case StartCheck::Number:
        if (v.number.isEmpty())
            return Silent(StartField::Number);
        break;
    case StartCheck::Name:
        if (v.name.isEmpty())
            return Silent(StartField::Name);
        break;
    case StartCheck::Address:
        if (v.address.isEmpty())
            return Silent(StartField::Address);
        break;
    case StartCheck::Level:
        if (v.level.isEmpty()) {
            if (v.levelCount > 0)
                return Silent(StartField::Level);
            return StartFault{StartField::Level,
                              QStringLiteral("您没有设置电视用户的级别！请点击‘设置’-‘电视费用’设置一个电视级别！"),
                              StartSound::Warning, QString()};
        }
        break;
    case StartCheck::Counts:
        if (!StartsWithNumber(v.terminals))
            return Silent(StartField::Terminals);
        if (!StartsWithNumber(v.xuantong))
            return Silent(StartField::XuanTong);
        break;
    case StartCheck::XuanTong:
        if (Whole(v.xuantong) > Whole(v.terminals))
            return StartFault{StartField::XuanTong, QStringLiteral("选通的数量不能大于终端!"), StartSound::Warning, QString()};
        break;
    case StartCheck::Status:
        if (!v.statusChosen)
            return Silent(StartField::Status);
        break;
    case StartCheck::StopDates:
        if (!Stopped(v.status))
            break;
        if (v.stopDate > today)
            return Said(StartField::StopDate, QStringLiteral("停机操作时间大于今天！"), false);
        if (v.serviceEnd > today)
            return Said(StartField::ServiceEnd, QStringLiteral("该用户已停，其服务期限不能超过今天！"), true);
        break;
    case StartCheck::Payment:
        if (v.lastPayment > today)
            return Said(StartField::LastPayment, QStringLiteral("上次交费日期大于今天日期!"), true);
        if (v.lastPayment > v.serviceEnd)
            return Said(StartField::LastPayment, QStringLiteral("上次交费日期大于期限日期!"), true);
        break;
    }
    return std::nullopt;
}

std::optional<StartFault> EditFault(const StartValues& v, bool hasTv, const QDate& today)
{
    for (StartCheck c : {StartCheck::Serial, StartCheck::Number, StartCheck::Name, StartCheck::Address})
        if (auto f = Check(c, v, today))
            return f;
    if (!hasTv)
        return std::nullopt;
    for (StartCheck c : {StartCheck::Level, StartCheck::Counts, StartCheck::XuanTong, StartCheck::Status,
                         StartCheck::StopDates, StartCheck::Payment})
        if (auto f = Check(c, v, today))
            return f;
    return std::nullopt;
}

QString EditedSerial(const QString& box, const QString& stored)
{
    if (box == stored)
        return stored;
    const QString typed = ModDatabase::SerialText(float(Leading(box)));
    return typed == stored ? stored : typed;
}

QString SerialGapQuestion(const QString& box, float nextSerial)
{
    const double gap = Leading(box) - double(nextSerial);
    if (!(gap > 2))
        return QString();
    return QStringLiteral("流水号大于现有最大流水号") + vb::CStr(gap) + QStringLiteral("位（即跳空），确实要更改吗？");
}

void MoveSerialRows(dao::Database& db, const QString& from, const QString& to)
{
    const QVariantList keys{to, from};
    db.Execute(QStringLiteral(R"(UPDATE "电视资料" SET "流水号" = ? WHERE "流水号" = ?)"), keys);
    db.Execute(QStringLiteral(R"(UPDATE "PrintRecord" SET "流水号" = ? WHERE "流水号" = ?)"), keys);
    db.Execute(QStringLiteral(R"(UPDATE "youhui" SET "用户流水号" = ? WHERE "用户流水号" = ?)"), keys);
}

}  // namespace business
