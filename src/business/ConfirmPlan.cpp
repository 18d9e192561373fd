// What a confirmation writes, as plain data: every row, field and value of
// each tab, converted from the window's values before anything is written.
#include "business/ConfirmPlan.h"

#include "business/YeWuText.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "platform/dao/Dao.h"

#include <algorithm>
#include <cmath>

namespace business {

namespace {

// Remark tail for the charge rows of tabs 4 and 12, the tabs that settle the pending charges held
// on the TV record.
const QString kRemarkZanGua = QStringLiteral("已追缴暂挂费用");

// Every conversion failure ends here, so BuildPlan throws before any row exists and the caller
// gets errTypeMismatch.
[[noreturn]] void typeMismatch()
{
    throw AppError(AppError::errTypeMismatch, QStringLiteral("类型不匹配"));
}

// Amounts are stored as yuan.
QVariant yuan(Fen fen)
{
    // Fen are hundredths of a yuan, divided as a double: 1250 fen is stored as 12.5.
    return double(fen) / 100.0;
}

// A date of the session that must be there to be stored.
QDate dateOf(const QDate& d)
{
    // An invalid date throws instead of being stored as an empty value.
    if (!d.isValid())
        typeMismatch();
    return d;
}

// A typed number read whole (an empty or partly numeric text is refused).
double strictNumber(const Typed& typed)
{
    // whole holds a value only when the entire text was read as a number; an empty whole throws a
    // type mismatch.
    if (!typed.whole)
        typeMismatch();
    return *typed.whole;
}

// A typed number by its leading number.
double leadNumber(const Typed& typed)
{
    // Only the leading number counts here; when that lead is flagged out of range, an overflow
    // error is thrown instead.
    if (!typed.leadInRange)
        throw AppError(AppError::errOverflow, QStringLiteral("溢出"));
    return typed.lead;
}

// Replaces the value of a field already in the row, keeping its position, or appends it at the
// end. This keeps each column once when charge() overwrites columns or when tabs 1 and 13 merge
// the payment fields into p.tv.
void set(Fields& row, const QString& name, const QVariant& value)
{
    for (auto& f : row) {
        if (f.first == name) {
            f.second = value;
            return;
        }
    }
    row.append({name, value});
}

// Holds references to the session and its fee result, so it must not outlive them. BuildPlan fills
// months and monthsTyped before building any row (tab 7 leaves both unset).
struct Builder {
    const Session& v;
    const YingJiaoResult& f;
    int months = 0;           // the months box as a count (tab 2 strictly)
    bool monthsTyped = false; // the months box is not empty

    // A fee result without a valid new end throws here, so every row that carries payment fields
    // or a period fails on it.
    QDate newEnd() const { return dateOf(f.newEnd); }

    QString period() const
    {
        if (!f.periodStart.isValid())
            typeMismatch();
        // PeriodOf decides which two dates bound the period; the text is the first and the last in
        // yyyy-MM-dd joined by 至.
        const ChargePeriod paid = PeriodOf(f, newEnd());
        return vb::Format(paid.first, QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至")
            + vb::Format(paid.last, QStringLiteral("yyyy-MM-dd"));
    }

    // Charge rows keep at most the first 80 characters; payment() writes the full remark to the TV
    // record.
    QString remark() const { return v.entry.remark.left(80); }

    Fen discount() const { return f.discount; }

    // The payment fields of the TV record: the paid period moves only when
    // months are charged; the remark is written every time.
    Fields payment() const
    {
        Fields tv;
        // With 0 months the three period columns are left out, so the paid period stays as it is;
        // negative months are written as they are.
        if (months != 0) {
            tv.append({QStringLiteral("终止日期"), newEnd()});
            tv.append({QStringLiteral("缴费日期"), v.today});
            tv.append({QStringLiteral("缴费月数"), months});
        }
        tv.append({QStringLiteral("备注"), v.entry.remark});
        return tv;
    }

    // The three columns every charge and balance row begins with.
    Fields head() const
    {
        return {{QStringLiteral("用户编号"), v.entry.number},
                {QStringLiteral("用户区域"), v.entry.area},
                {QStringLiteral("用户级别"), v.entry.level}};
    }

    // The charge row of a business transaction. Its parts add up to 应收合计:
    // 维护费 + 付终端费 is the maintenance without the late fee.
    Fields charge(const QString& type, const QString& feeColumn, Fen fee, const QString& remarkTail) const
    {
        const int tab = v.tab;
        Fields row;
        // 建设费 is written only on tab 5 and only when positive, placed before the head columns.
        if (tab == 5 && f.constructionFee > 0)
            row.append({QStringLiteral("建设费"), yuan(f.constructionFee)});
        row += head();
        set(row, feeColumn, yuan(fee));
        set(row, QStringLiteral("业务类型"), type);
        set(row, QStringLiteral("付终端费"), yuan(f.secondaryTerminalFee));
        // 维护费 is written only when the months box has text; subtracting keeps 维护费 + 付终端费 equal to
        // the maintenance without late fee, e.g. 3000 and 600 fen give 维护费 24 and 付终端费 6.
        if (monthsTyped)
            set(row, QStringLiteral("维护费"), yuan(f.maintenanceWithoutLateFee - f.secondaryTerminalFee));
        set(row, QStringLiteral("滞纳金"), yuan(f.sngXieNaJing));
        set(row, QStringLiteral("服务期限"), period());
        set(row, QStringLiteral("服务项目"), QStringLiteral("01"));
        set(row, QStringLiteral("应收合计"), yuan(f.total));
        // Total 5000 fen with a discount of 500 gives 实缴合计 45 and 优惠金额 −5.
        Fen paid = f.total - discount();
        if (tab == 11)
            paid = 0;
        else if (tab == 3 && v.settings.suspensionBalance && -f.sngWeiHuFeiSUM - f.businessFee > 0)
            paid = 0;   // the refund stays with the subscriber as a balance
        set(row, QStringLiteral("实缴合计"), yuan(paid));
        set(row, QStringLiteral("优惠金额"), yuan(-discount()));
        set(row, QStringLiteral("收费日期"), v.today);
        set(row, QStringLiteral("操作员"), v.operatorName);
        set(row, QStringLiteral("备注"), remark() + remarkTail);
        return row;
    }

    // The open-account row of tabs 1 and 13: the discount as a positive amount.
    Fields openAccount() const
    {
        Fields row = head();
        row.append({QStringLiteral("初装费"), yuan(v.fees.chuZhangFei)});
        // Unlike charge(), 维护费 is written even with an empty months box, while 付终端费 needs the
        // months typed and 建设费 follows the setting, not the amount.
        row.append({QStringLiteral("维护费"), yuan(f.maintenanceWithoutLateFee - f.secondaryTerminalFee)});
        row.append({QStringLiteral("增机费"), yuan(f.sngZengJiFeiSUM)});
        if (monthsTyped)
            row.append({QStringLiteral("付终端费"), yuan(f.secondaryTerminalFee)});
        if (v.settings.constructionFee)
            row.append({QStringLiteral("建设费"), yuan(f.constructionFee)});
        row.append({QStringLiteral("业务类型"), QStringLiteral("电视开户")});
        row.append({QStringLiteral("服务项目"), QStringLiteral("01")});
        row.append({QStringLiteral("应收合计"), yuan(f.total)});
        row.append({QStringLiteral("实缴合计"), yuan(f.total - discount())});
        row.append({QStringLiteral("优惠金额"), yuan(discount())});
        row.append({QStringLiteral("操作员"), v.operatorName});
        row.append({QStringLiteral("服务期限"), period()});
        row.append({QStringLiteral("收费日期"), v.today});
        row.append({QStringLiteral("备注"), remark()});
        return row;
    }

    // The automatic row that books an amount moved into or out of the
    // subscriber's balance: owed, not paid.
    Fields balance(const QString& type, Fen amount, const QString& remarkText) const
    {
        Fields row = head();
        row.append({QStringLiteral("业务类型"), type});
        // The amount is owed as 维护费 and 应收合计 while 实缴合计 and 优惠金额 stay 0.
        row.append({QStringLiteral("维护费"), yuan(amount)});
        row.append({QStringLiteral("应收合计"), yuan(amount)});
        row.append({QStringLiteral("备注"), remarkText});
        row.append({QStringLiteral("滞纳金"), yuan(0)});
        row.append({QStringLiteral("服务期限"), period()});
        row.append({QStringLiteral("服务项目"), QStringLiteral("01")});
        row.append({QStringLiteral("实缴合计"), yuan(0)});
        row.append({QStringLiteral("优惠金额"), yuan(0)});
        row.append({QStringLiteral("收费日期"), v.today});
        row.append({QStringLiteral("操作员"), v.operatorName});
        return row;
    }
};

int monthsOf(const Session& v)
{
    // A payment multiplies the months typed: a text that is no number is refused.
    const double n = v.tab == 2 ? strictNumber(v.entry.months) : leadNumber(v.entry.months);
    // Other tabs read the leading number, so only an out-of-range lead throws there.
    return vb::CInt(n);
}

int countOf(const Typed& typed, bool strict)
{
    // strict refuses a text that is not wholly a number; otherwise its leading number is taken.
    return vb::CInt(strict ? strictNumber(typed) : leadNumber(typed));
}

}  // namespace

ConfirmPlan BuildPlan(const Session& v, bool deleteSubscriber)
{
    const int tab = v.tab;
    // Only tabs 1 to 13 have a plan, tab 9 excepted (its row comes from CardFeeCharge).
    if (tab < 1 || tab > 13 || tab == 9)
        throw AppError(AppError::errInvalidCall, QStringLiteral("无效的过程调用或参数"));
    const bool opening = tab == 1 || tab == 13;
    const bool charges = tab != 7;
    // Tab 7 charges nothing, so only it may go on without a valid fee result; the result's reason
    // becomes the error text.
    if (charges && !v.result.valid)
        throw AppError(AppError::errInvalidCall, v.result.reason);
    // Every tab but 1, 13 and 7 edits an existing TV record, so a missing one fails before any
    // plan is built.
    if (!opening && tab != 7 && !v.tv.exists)
        throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("没有当前记录。"));

    Builder b{v, v.result};
    if (tab != 7) {
        b.months = monthsOf(v);
        // monthsTyped follows the box's emptiness alone: a typed "0" counts as typed while months
        // stays 0.
        b.monthsTyped = !v.entry.months.empty();
    }
    const YingJiaoResult& f = v.result;
    const bool keepBalance = v.settings.suspensionBalance;

    ConfirmPlan p;
    p.tab = tab;
    // An existing TV record's serial wins over the typed one, except when opening an account.
    p.serial = !opening && v.tv.exists ? v.tv.serial : v.entry.serial;
    p.number = v.entry.number;
    if (!opening && v.tv.exists)
        p.expectTv = v.tv;

    // The subscriber row.
    if (tab == 1) {
        p.subscriberOp = RowOp::Add;
        p.subscriber = {{QStringLiteral("流水号"), v.entry.serial},
                        {QStringLiteral("用户编号"), v.entry.number},
                        {QStringLiteral("用户名称"), v.entry.name},
                        {QStringLiteral("电话号码"), v.entry.phone},
                        {QStringLiteral("原用户名"), v.formerName},
                        {QStringLiteral("身份证号"), v.entry.idNumber},
                        {QStringLiteral("用户地址"), v.entry.address},
                        {QStringLiteral("区域名称"), v.entry.area},
                        {QStringLiteral("开户日期"), dateOf(v.openedOn)}};
        if (v.settings.districtNumbering) {
            p.subscriber.append({QStringLiteral("小区名称"), v.district});
            // The district code is the first four characters of the subscriber number.
            p.raiseDistrict = v.entry.number.left(4);
        }
        p.resetCards = true;
    } else if (tab == 5) {
        p.subscriberOp = RowOp::Edit;
        p.subscriber = {{QStringLiteral("用户地址"), v.entry.address},
                        {QStringLiteral("用户编号"), v.entry.number},
                        {QStringLiteral("区域名称"), v.entry.area},
                        {QStringLiteral("原用户名"), v.formerName}};
        if (v.settings.districtNumbering)
            p.subscriber.append({QStringLiteral("小区名称"), v.district});
    } else if (tab == 6 || tab == 7) {
        p.subscriberOp = RowOp::Edit;
        p.subscriber = {{QStringLiteral("用户名称"), v.entry.name}, {QStringLiteral("电话号码"), v.entry.phone}};
        // Only tab 6, the transfer, also stores the former name.
        if (tab == 6)
            p.subscriber.append({QStringLiteral("原用户名"), v.formerName});
        p.subscriber.append({QStringLiteral("身份证号"), v.entry.idNumber});
        p.subscriber.append({QStringLiteral("用户地址"), v.entry.address});
    }

    // The TV record and the work order.
    const auto business = [&](const QString& type) {
        Fields tv = b.payment();
        tv.append({QStringLiteral("业务类型"), type});
        tv.append({QStringLiteral("操作时间"), v.today});
        return tv;
    };
    p.workOrder = tab == 2 || tab == 7 ? WorkOrderOp::None : WorkOrderOp::Search;
    // Tabs 2 and 7 reserve no work order; tab 10 takes one but writes it on no TV record.
    p.workOrderOnTv = p.workOrder == WorkOrderOp::Search && tab != 10;
    switch (tab) {
    case 1:
    case 13:
        p.tvOp = RowOp::Add;
        p.tv = {{QStringLiteral("流水号"), v.entry.serial},
                {QStringLiteral("操作时间"), v.today},
                {QStringLiteral("级别名称"), v.entry.level},
                {QStringLiteral("终端数量"), countOf(v.entry.terminals, true)},
                {QStringLiteral("选通数量"), countOf(v.entry.enabled, true)},
                {QStringLiteral("备注"), v.entry.remark}};
        // Merged with set, so the remark already in the row keeps its place instead of appearing
        // twice.
        for (const auto& field : b.payment())
            set(p.tv, field.first, field.second);
        p.tv.append({QStringLiteral("业务类型"), QStringLiteral("开户")});
        break;
    case 2:
        p.tvOp = RowOp::Edit;
        p.tv = business(QStringLiteral("缴费"));
        break;
    case 3:
        p.tvOp = RowOp::Edit;
        p.tv = business(QStringLiteral("报停"));
        p.tv.append({QStringLiteral("报停状态"), true});
        // Paid months handed back stay with the subscriber as a balance.
        if (keepBalance && b.months < 0 && f.sngWeiHuFeiSUM + f.businessFee < 0)
            p.tv.append({QStringLiteral("暂挂费用"), yuan(f.sngWeiHuFeiSUM + f.businessFee)});
        break;
    case 4:
    case 12:
        p.tvOp = RowOp::Edit;
        p.tv = b.payment();
        p.tv.append({QStringLiteral("报停状态"), false});
        p.tv.append({QStringLiteral("业务类型"), tab == 4 ? QStringLiteral("复机") : QStringLiteral("恢复")});
        p.tv.append({QStringLiteral("操作时间"), v.today});
        // Resuming clears whatever was held, since the charge row collects it.
        p.tv.append({QStringLiteral("暂挂费用"), yuan(0)});
        break;
    case 5:
        p.tvOp = RowOp::Edit;
        p.tv = business(QStringLiteral("迁移"));
        break;
    case 6:
        p.tvOp = RowOp::Edit;
        p.tv = business(QStringLiteral("过户"));
        break;
    case 7:
        // Without a TV record tab 7 writes only the subscriber columns.
        if (v.tv.exists) {
            p.tvOp = RowOp::Edit;
            p.tv = {{QStringLiteral("级别名称"), v.entry.level}};
        }
        break;
    case 8:
        p.tvOp = RowOp::Edit;
        p.tv = b.payment();
        // Tab 8 reads the counts by their leading number, unlike opening.
        p.tv.append({QStringLiteral("终端数量"), countOf(v.entry.terminals, false)});
        p.tv.append({QStringLiteral("选通数量"), countOf(v.entry.enabled, false)});
        p.tv.append({QStringLiteral("业务类型"), QStringLiteral("增机")});
        p.tv.append({QStringLiteral("操作时间"), v.today});
        break;
    case 10:
        if (deleteSubscriber) {
            p.deleteSubscriber = true;
            p.subscriberOp = RowOp::Delete;
            p.tvOp = RowOp::Delete;
            // The loaded subscriber row's number wins over the typed one when it has one.
            if (!v.subscriber.number.isEmpty())
                p.number = v.subscriber.number;
        } else {
            // Kept: marked cancelled and stopped, its pending charges settled.
            p.tvOp = RowOp::Edit;
            p.tv = {{QStringLiteral("业务类型"), QStringLiteral("销户")},
                    {QStringLiteral("操作时间"), v.today},
                    {QStringLiteral("报停状态"), true},
                    {QStringLiteral("暂挂费用"), yuan(0)}};
        }
        break;
    case 11:
        p.tvOp = RowOp::Edit;
        p.tv = business(QStringLiteral("强停"));
        p.tv.append({QStringLiteral("报停状态"), true});
        // The whole total is held on the record, while the charge row below takes nothing.
        p.tv.append({QStringLiteral("暂挂费用"), yuan(f.total)});   // what is owed waits on the record
        break;
    }

    // The charge rows.
    switch (tab) {
    case 1:
    case 13:
        p.charges.push_back(b.openAccount());
        break;
    case 2:
        p.charges.push_back(b.charge(QStringLiteral("电视缴费"), QStringLiteral("维护费"),
                                     f.maintenanceWithoutLateFee - f.secondaryTerminalFee, {}));
        break;
    case 3:
        p.charges.push_back(b.charge(QStringLiteral("电视报停"), QStringLiteral("业务费"), f.businessFee, {}));
        if (keepBalance && b.months < 0)
            p.charges.push_back(b.balance(QStringLiteral("电视报停"),
                                          std::max<Fen>(0, -f.sngWeiHuFeiSUM - f.businessFee),
                                          kBalanceRemarkPending));
        break;
    case 4:
        p.charges.push_back(
            b.charge(QStringLiteral("电视复机"), QStringLiteral("业务费"), f.businessFee, kRemarkZanGua));
        // Only positive monthly fees of the suspension are booked, and only with the balance
        // setting on.
        if (keepBalance && f.sngBaoTingYueZu > 0)
            p.charges.push_back(b.balance(QStringLiteral("电视复机"), f.sngBaoTingYueZu,
                                          kBalanceRemarkSuspension));
        break;
    case 5:
        p.charges.push_back(b.charge(QStringLiteral("电视迁移"), QStringLiteral("业务费"), f.businessFee, {}));
        break;
    case 6:
        p.charges.push_back(b.charge(QStringLiteral("电视过户"), QStringLiteral("业务费"), f.businessFee, {}));
        break;
    case 8:
        p.charges.push_back(b.charge(QStringLiteral("电视增机"), QStringLiteral("增机费"),
                                     std::max<Fen>(0, f.sngZengJiFeiSUM), {}));
        break;
    case 10: {
        // The cancellation's own charge is written also when the subscriber
        // is deleted: the money it took stays in the day's takings. The
        // settled pending charges are part of the total: say so.
        QString settled;
        if (f.sngZanGuaFei != 0)
            settled = (b.remark().isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("结清暂挂费用：")
                + FenText(f.sngZanGuaFei);
        p.charges.push_back(b.charge(QStringLiteral("电视销户"), QStringLiteral("业务费"), f.businessFee, settled));
        // The archive row keeps the name and address the number had when cancelled.
        p.archive = Fields{{QStringLiteral("用户编号"), v.entry.number},
                           {QStringLiteral("原用户"), v.entry.name},
                           {QStringLiteral("原地址"), v.entry.address},
                           {QStringLiteral("销户日期"), v.today}};
        break;
    }
    case 11:
        // Forced stop charges no fee; charge() also sets 实缴合计 to 0 on tab 11.
        p.charges.push_back(b.charge(QStringLiteral("电视强停"), QStringLiteral("业务费"), 0, {}));
        break;
    case 12:
        // The held pending charges are charged together with the fee of the resumption.
        p.charges.push_back(b.charge(QStringLiteral("电视恢复"), QStringLiteral("业务费"),
                                     f.businessFee + f.sngZanGuaFei, kRemarkZanGua));
        break;
    }
    return p;
}

Fields CardFeeCharge(const Session& v)
{
    const Fen fee = v.result.valid ? v.result.total : 0;
    // An invalid fee result counts as no fee: no row, so WriteReprint adds no charge.
    if (fee <= 0)
        return {};
    Builder b{v, v.result};
    const Fen discount = b.discount();
    Fields row = b.head();
    row.append({QStringLiteral("业务类型"), QStringLiteral("电视补卡")});
    row.append({QStringLiteral("业务费"), yuan(fee)});
    row.append({QStringLiteral("服务期限"), QStringLiteral("")});   // the period does not move
    row.append({QStringLiteral("服务项目"), QStringLiteral("01")});
    row.append({QStringLiteral("应收合计"), yuan(fee)});
    // A 1000 fen fee with a 200 fen discount stores 实缴合计 8 and 优惠金额 −2.
    row.append({QStringLiteral("实缴合计"), yuan(fee - discount)});
    row.append({QStringLiteral("优惠金额"), yuan(-discount)});
    row.append({QStringLiteral("收费日期"), v.today});
    row.append({QStringLiteral("操作员"), v.operatorName});
    row.append({QStringLiteral("备注"), b.remark()});
    return row;
}

}  // namespace business
