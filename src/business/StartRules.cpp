/*
 * Keeps the initial entry's rules that need no widget. They map the status box and stop date to
 * the stored 业务类型/报停状态/操作时间 and back, and check an entry one rule at a time, each giving a fault
 * that says where focus goes and what is said. They also handle a stored subscriber's serial
 * change. A change is worked out as text first (EditedSerial), may ask about a gap
 * (SerialGapQuestion), and then carries the dependent rows along (MoveSerialRows) inside the
 * caller's transaction.
 */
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
    // Any exception from Val, not only an overflow, yields HUGE_VAL, so the gap check then sees an
    // endless gap.
    try {
        return vb::Val(text);
    } catch (...) {
        return HUGE_VAL;
    }
}

bool StartsWithNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Only a digit, or a dot followed by a digit, may open the trimmed text: ".5" passes, "-1" and
    // "+1" do not.
    return !t.isEmpty() && (t.front().isDigit() || (t.size() > 1 && t.front() == QLatin1Char('.') && t[1].isDigit()));
}

StartFault Silent(StartField field)
{
    return StartFault{field, QString(), StartSound::None, QString()};
}

StartFault Said(StartField field, const QString& text, bool alert)
{
    // The panel always carries the text; the alert and its warning sound come only with `alert`.
    return StartFault{field, alert ? text : QString(), alert ? StartSound::Warning : StartSound::None, text};
}

bool Stopped(const QString& status)
{
    return status == kSuspended || status == kForcedStop;
}

}  // namespace

bool TypedSince(const StartEntry& shown, const StartEntry& now)
{
    // The level list's length is copied from `shown`, so only the operator's fields are compared.
    StartEntry same = now;
    same.levelCount = shown.levelCount;
    return !(same == shown);
}

StoredState StoreState(const QString& status, const QDate& stopDate, const QDate& lastPayment)
{
    StoredState s;
    s.leiXing = status == kForcedStop  ? QStringLiteral("强停")
                : status == kSuspended ? QStringLiteral("报停")
                                       : QStringLiteral("开户");
    // Any stop date other than 2049-12-31 marks the record stopped, whatever the status.
    s.baoTing = stopDate != kNotStopped;
    s.caoZuo = s.baoTing ? stopDate : lastPayment;
    return s;
}

QDate ShownDate(const std::optional<QDate>& stored, const QDate& fallback)
{
    return stored && stored->isValid() ? *stored : fallback;
}

QString ArrearsText(const std::optional<Fen>& stored)
{
    return stored ? FenText(*stored) : QString();
}

ShownState ShowState(const TvRecord& tv)
{
    ShownState s;
    // A Null 报停状态 reads as running. 业务类型 "强停", or arrears above 0, then override either status
    // with 已强停.
    if (tv.stopped.value_or(false)) {
        s.status = kSuspended;
        s.stopDate = ShownDate(tv.changedOn, kNoDate);
    } else {
        s.status = kRunning;
        s.stopDate = kNotStopped;
    }
    if (tv.businessType == QStringLiteral("强停") || tv.parked.value_or(0) > 0)
        s.status = kForcedStop;
    return s;
}

std::optional<StartFault> Check(StartCheck check, const StartEntry& e, const QDate& today)
{
    const Subscriber& s = e.subscriber;
    const TvRecord& tv = e.tv;
    // A missing payment or service end becomes an invalid QDate for the comparisons below.
    const QDate lastPayment = tv.paidOn.value_or(QDate());
    const QDate serviceEnd = tv.endDate.value_or(QDate());
    switch (check) {
    case StartCheck::Serial:
        if (!StartsWithNumber(s.serial))
            return Silent(StartField::Serial);
        break;
    case StartCheck::Number:
        if (s.number.isEmpty())
            return Silent(StartField::Number);
        break;
    case StartCheck::Name:
        if (s.name.isEmpty())
            return Silent(StartField::Name);
        break;
    case StartCheck::Address:
        if (s.address.isEmpty())
            return Silent(StartField::Address);
        break;
    case StartCheck::Level:
        if (tv.level.isEmpty()) {
            // With levels to choose from, an empty level stops silently; only an empty list
            // explains itself.
            if (e.levelCount > 0)
                return Silent(StartField::Level);
            return StartFault{StartField::Level,
                              QStringLiteral("您没有设置电视用户的级别！请点击‘设置’-‘电视费用’设置一个电视级别！"),
                              StartSound::Warning, QString()};
        }
        break;
    case StartCheck::Counts:
        if (!tv.terminals)
            return Silent(StartField::Terminals);
        if (!tv.enabled)
            return Silent(StartField::XuanTong);
        break;
    case StartCheck::XuanTong:
        // A missing count reads as 0 here, but Counts runs first in EditFault and stops on it.
        if (tv.enabled.value_or(0) > tv.terminals.value_or(0))
            return StartFault{StartField::XuanTong, QStringLiteral("选通的数量不能大于终端!"), StartSound::Warning, QString()};
        break;
    case StartCheck::Status:
        if (!e.statusChosen)
            return Silent(StartField::Status);
        break;
    case StartCheck::StopDates:
        if (!Stopped(e.status))
            break;
        // A future stop date is reported on the panel only; a future service end also raises the
        // alert.
        if (e.stopDate > today)
            return Said(StartField::StopDate, QStringLiteral("停机操作时间大于今天！"), false);
        if (serviceEnd > today)
            return Said(StartField::ServiceEnd, QStringLiteral("该用户已停，其服务期限不能超过今天！"), true);
        break;
    case StartCheck::Payment:
        if (lastPayment > today)
            return Said(StartField::LastPayment, QStringLiteral("上次交费日期大于今天日期!"), true);
        if (lastPayment > serviceEnd)
            return Said(StartField::LastPayment, QStringLiteral("上次交费日期大于期限日期!"), true);
        break;
    }
    return std::nullopt;
}

std::optional<StartFault> EditFault(const StartEntry& e, bool hasTv, const QDate& today)
{
    for (StartCheck c : {StartCheck::Serial, StartCheck::Number, StartCheck::Name, StartCheck::Address})
        if (auto f = Check(c, e, today))
            return f;
    // Without a TV record, only the four subscriber checks apply.
    if (!hasTv)
        return std::nullopt;
    for (StartCheck c : {StartCheck::Level, StartCheck::Counts, StartCheck::XuanTong, StartCheck::Status,
                         StartCheck::StopDates, StartCheck::Payment})
        if (auto f = Check(c, e, today))
            return f;
    return std::nullopt;
}

QString EditedSerial(const QString& box, const QString& stored)
{
    if (box == stored)
        return stored;
    // The box's leading number is formatted by ModDatabase::SerialText; box "12" against stored
    // "000012" formats to that same text, so the stored serial is kept.
    const QString typed = ModDatabase::SerialText(float(Leading(box)));
    return typed == stored ? stored : typed;
}

QString SerialGapQuestion(const QString& box, float nextSerial)
{
    const double gap = Leading(box) - double(nextSerial);
    // Written as a negation so a NaN gap asks nothing. With nextSerial 10, box "13" gives a gap of
    // 3 and asks; "12" does not.
    if (!(gap > 2))
        return QString();
    return QStringLiteral("流水号大于现有最大流水号") + vb::CStr(gap) + QStringLiteral("位（即跳空），确实要更改吗？");
}

void MoveSerialRows(dao::Database& db, const QString& from, const QString& to)
{
    // The order matches the placeholders: the new serial for SET, the old for WHERE.
    const QVariantList keys{to, from};
    db.Execute(QStringLiteral(R"(UPDATE "电视资料" SET "流水号" = ? WHERE "流水号" = ?)"), keys);
    db.Execute(QStringLiteral(R"(UPDATE "PrintRecord" SET "流水号" = ? WHERE "流水号" = ?)"), keys);
    db.Execute(QStringLiteral(R"(UPDATE "youhui" SET "用户流水号" = ? WHERE "用户流水号" = ?)"), keys);
}

}  // namespace business
