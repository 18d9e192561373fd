/*
 * Checks at start-up that the seat's clock agrees with the month stored at the last start. Check
 * makes no calls to the database or to widgets. It takes the stored value, whether any subscriber
 * exists, today's date and an ask callback, and returns an Outcome. RunClockGuard reads System and
 * 用户资料, wires ask to Yes/No boxes, and writes the month, and sometimes the date, back when the
 * Outcome asks for it.
 */
#include "shell/ClockGuard.h"

#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"

namespace ClockGuard {
namespace {

// Months since year 0 of a stored "YYMM" number: the two-digit year is this
// century's.
int monthsOfStored(int yymm)
{
    // For example, 812 gives (2000+8)*12+12 = 24108.
    return (2000 + yymm / 100) * 12 + yymm % 100;
}

int monthsOf(const QDate& day)
{
    // December 2008 gives 2008*12+12 = 24108, equal to the stored 812, so no question is asked.
    return day.year() * 12 + day.month();
}

}  // namespace

int YYMM(const QDate& day)
{
    // March 2011 gives 11*100+3 = 1103.
    return day.year() % 100 * 100 + day.month();
}

QString QuestionText(Question question, const QDate& today)
{
    switch (question) {
    case Question::ConfirmDate:
        return QStringLiteral("请确认今天日期是：") + today.toString(QStringLiteral("yyyy年MM月dd日"))
               + QStringLiteral(" 如果不是，请设置正确的时间！(如果录入了用户资料，将不可人为非法更改时间！ )");
    case Question::TwoMonths:
        return QStringLiteral("警告: 系统月份值大于系统记录的最后月份差2个月，请确认系统月份是否有误?");
    case Question::NewYear:
        return QStringLiteral("警告: 由于人为更改了系统时间 ,系统的月份值应该是1月份，请确认系统月份是否有误?"
                              "否则请通过系统管理员修改数据库system中的Month值!");
    case Question::TurnedBack:
        return QStringLiteral("警告: 由于人为更改了系统时间 ,系统日期值小于系统记录的最后日期数，请确认是否有误?"
                              "通过系统管理员修改数据库system中的Month值要小于等于当前日期值!");
    }
    return QString();
}

Outcome Check(const QVariant& storedMonth, bool hasSubscribers, const QDate& today,
              const std::function<bool(Question, const QString&)>& ask)
{
    Outcome out;
    out.month = YYMM(today);

    bool numeric = false;
    // An invalid value, or text that is not a whole number, leaves numeric false and leads to the
    // date confirmation.
    const int stored = storedMonth.isValid() ? storedMonth.toString().trimmed().toInt(&numeric) : 0;

    if (!hasSubscribers || !numeric) {
        if (!ask(Question::ConfirmDate, QuestionText(Question::ConfirmDate, today))) {
            out.endProgram = true;
            return out;
        }
        out.writeMonth = true;
        out.writeDate = true;
        return out;
    }

    const int now = monthsOf(today);
    const int last = monthsOfStored(stored);
    // The same month returns an Outcome that writes nothing.
    if (now == last)
        return out;

    auto warn = [&](Question q) {
        if (ask(q, QuestionText(q, today)))
            out.endProgram = true;
        return out.endProgram;
    };
    // With a stored 812 and today in February 2009: 24110-24108 = 2, so this is asked. Yes ends
    // the program; No goes on to the next check.
    if (now - last > 1 && warn(Question::TwoMonths))
        return out;
    // Fires whenever today's year differs from the stored one and the month is not January. That
    // includes a year earlier than the stored one.
    if (today.year() != 2000 + stored / 100 && today.month() != 1 && warn(Question::NewYear))
        return out;
    if (now < last && warn(Question::TurnedBack))
        return out;

    // Reached when every question asked was answered No. Only the month is rewritten here, not the
    // date.
    out.writeMonth = true;
    return out;
}

}  // namespace ClockGuard

// ---------------------------------------------------------------------------

bool RunClockGuard(QWidget* owner, const QDate& today)
{
    using ClockGuard::Question;
    const QVariant month = rSystem->Value(QStringLiteral("Month"));
    bool hasSubscribers = false;
    {
        // Only whether a row exists matters, so one row is read and the recordset is closed at
        // once.
        dao::RecordsetPtr rs =
            dbMain->OpenRecordset(QStringLiteral("SELECT 1 FROM \"用户资料\" LIMIT 1"), dao::dbOpenSnapshot);
        hasSubscribers = !rs->Eof();
        rs->Close();
    }
    const ClockGuard::Outcome out =
        ClockGuard::Check(month, hasSubscribers, today, [owner](Question q, const QString& text) {
            if (q == Question::ConfirmDate)
                return platform::AskYesNo(owner, text, platform::MsgIcon::Question);
            return platform::AskYesNo(owner, text, platform::MsgIcon::Critical, QStringLiteral("时间错误警告"));
        });
    if (out.endProgram)
        return false;
    // The month is written on both paths. The date is written only after a confirmation.
    if (out.writeMonth || out.writeDate) {
        rSystem->Edit();
        rSystem->SetValue(QStringLiteral("Month"), out.month);
        if (out.writeDate)
            rSystem->SetValue(QStringLiteral("Date"), today);
        rSystem->Update();
    }
    return true;
}
