#pragma once
// What a confirmation of the business window writes, as plain data, and the
// one short transaction that writes it.
//
// The window runs its checks, builds the plan from its values (BuildPlan),
// reserves the numbers that go on paper (ReserveChargeNumber,
// ReserveWorkOrder: each in a short write of its own, so no question or print
// dialog ever waits with the file locked), prints the documents, asks its
// final question and, on Yes, writes the plan (WritePlan). No leaves nothing
// written; the reserved numbers stay with the window for its next press on the
// same subscriber and tab and are never given to anything else (a number
// reserved and not used is skipped, as AutoNumbers are).
//
// Row writes, per tab (业务类型 of the TV record in quotes; "today" is
// Session::today):
//  1 开户   subscriber added (流水号, 用户编号, 用户名称, 电话号码, 原用户名, 身份证号,
//          用户地址, 区域名称, 开户日期 [, 小区名称]) and, with district numbering,
//          that district's 最大编号 + 1; TV record added (流水号, 施工单号, 操作时间,
//          级别名称, 终端数量, 选通数量, 备注, the payment fields, "开户"); the
//          open-account charge row; after the commit the card counters of the
//          serial reset to 0 (a write of its own).
//  13 设置  as 1 without the subscriber row and the card reset.
//  2 缴费   TV: payment fields, "缴费", 操作时间; charge "电视缴费".
//  3 报停   TV: payment fields, "报停", 操作时间, 报停状态 True [, 暂挂费用 = the kept
//          balance]; work order; charge "电视报停" [+ balance row].
//  4 复机   TV: payment fields, 报停状态 False, "复机", 操作时间, 暂挂费用 0; work
//          order; charge "电视复机" (remark + "已追缴暂挂费用") [+ balance row].
//  5 迁移   TV: payment fields, "迁移", 操作时间; work order; subscriber: 用户地址,
//          用户编号, 区域名称, 原用户名 [, 小区名称]; charge "电视迁移" [建设费 difference].
//          (The district counter of the new number is raised before, by the window.)
//  6 过户   subscriber: 用户名称, 电话号码, 原用户名, 身份证号, 用户地址 (in the
//          transaction); TV: payment fields, "过户", 操作时间; work order; charge
//          "电视过户".
//  7 变更   subscriber: 用户名称, 电话号码, 身份证号, 用户地址 (in the transaction);
//          TV: 级别名称 only. No charge.
//  8 增机   TV: payment fields, 终端数量, 选通数量, "增机", 操作时间; work order;
//          charge "电视增机" (增机费 never below 0).
//  10 销户  work order (no TV record carries it); archive row (用户编号 with "_1"
//          … "_9" on a duplicate; a tenth failure fails the write); then either
//          (deleteSubscriber) every earlier charge row of the number, the TV
//          record and the subscriber row deleted, or TV: "销户", 操作时间, 报停状态
//          True, 暂挂费用 0; in both cases the charge "电视销户" last (its 应收合计
//          includes the settled 暂挂费用, named in its 备注), which stays.
//  11 强停  TV: payment fields, "强停", 操作时间, 报停状态 True, 暂挂费用 = the total;
//          work order; charge "电视强停" (业务费 0, 实缴合计 0).
//  12 恢复  TV: payment fields, 报停状态 False, "恢复", 操作时间, 暂挂费用 0; work
//          order; charge "电视恢复" (业务费 = 恢复费 + the 暂挂费用 held; remark +
//          "已追缴暂挂费用").
// The payment fields: 终止日期 = the new end of the fee result, 缴费日期 = today, 缴费月数 = the months,
// when the months are not 0; 备注 = the remark typed, always.
//
// Charge rows (收费资料): 用户编号, 用户区域, 用户级别, 业务类型, the fee columns,
// 服务期限 (periodStart "yyyy-MM-dd" + "至" + new end "yyyy-MM-dd"; months given
// back read from the day after the new end to the old end, PeriodOf), 服务项目 "01",
// 应收合计 (the total), 实缴合计, 优惠金额 (+discount on "电视开户", −discount
// elsewhere), 收费日期 today, 操作员, 备注 (80 characters of the remark). The
// parts add up to 应收合计: 维护费 = the maintenance without the late fee less
// 付终端费, 付终端费 = the further 选通's maintenance, 滞纳金 = the late fee;
// the pending charges that tabs 4 and 10 settle (and tab 4's monthly fees of
// the suspension) are in the total only, named by the remark or booked by
// the balance row.
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>
#include <vector>

#include "business/Session.h"

namespace dao {
class Database;
}

namespace business {

// One row's columns in the order they are written.
using Fields = QVector<std::pair<QString, QVariant>>;

enum class RowOp { None, Add, Edit, Delete };
enum class WorkOrderOp {
    None,
    Search,      // the first number from System.ShiGongDan on that no TV record carries; counter + 1
};

struct ConfirmPlan {
    int tab = 0;
    QString serial;                 // 流水号 of the rows written
    QString number;                 // 用户编号 (the new one on tabs 1 and 5)

    // The TV record must still hold what the fee was computed from (终止日期,
    // 终端数量, 选通数量, 暂挂费用, 报停状态, 业务类型, 级别名称); not on tabs 1 and 13.
    std::optional<TvRecord> expectTv;

    RowOp subscriberOp = RowOp::None;
    Fields subscriber;              // Add: every column; Edit: the columns changed (key: serial)
    QString raiseDistrict;          // tab 1, district numbering: the district code whose 最大编号 goes up by 1

    RowOp tvOp = RowOp::None;
    Fields tv;                      // Add: every column but 施工单号; Edit: the columns changed

    WorkOrderOp workOrder = WorkOrderOp::None;
    bool workOrderOnTv = false;     // the number goes into the TV record's 施工单号 (all but tab 10)
    QString reservedWorkOrder;      // set by ReserveWorkOrder: written as is, the counter not raised again

    std::vector<Fields> charges;    // the main row, then the automatic balance row; no 收费编号
    qint64 chargeNumber = 0;        // reserved 收费编号 of the main row (0: the database gives one)

    std::optional<int> yeWuDaYin;   // new PrintRecord counters of the serial (card lines printed)
    std::optional<int> jiaoFeiDaYin;
    bool resetCards = false;        // tab 1: after the commit, both counters 0 (row added when missing)

    std::optional<Fields> archive;  // 销户资料 (tab 10)
    bool deleteSubscriber = false;  // tab 10, Yes to the deletion question
};

// The plan of a confirmation from the window's values. Every value is
// converted here (dates from their texts, numbers from the boxes); a value
// that cannot be converted (an end date that is not a date, tab 2's months
// that are not a number) throws platform::NumberedError 13 (type mismatch)
// and nothing has been written. tab 9 has no plan (throws 5).
ConfirmPlan BuildPlan(const Session& v, bool deleteSubscriber = false);

// Tab 9: the card-fee row "电视补卡" WriteReprint adds, empty when the fee is
// not above 0.
Fields CardFeeCharge(const Session& v);

// ---- Numbers reserved before the documents print -------------------------

// A 收费编号 of its own, in a short write: never given to another row.
qint64 ReserveChargeNumber(dao::Database& db);
// The work-order number (SetShiGongDan's search from System.ShiGongDan: the
// first number no TV record carries) in a short write of its own; the plan
// keeps it. The counter moves past the number given, so that a number
// that is on no TV record yet is not found free by the next search.
QString ReserveWorkOrder(dao::Database& db);

// Tab 5 with district numbering, before the transaction, in a write of its
// own: when the part of `number` from its 5th character, read as a number,
// equals the 最大编号 of the district of its first four characters, that
// 最大编号 goes up by 1 (a number typed by hand below it raises nothing).
void RaiseRelocationDistrict(dao::Database& db, const QString& number);

// ---- The write -----------------------------------------------------------

struct WriteOutcome {
    enum Result {
        Written,
        TvChanged,        // another seat changed the TV record since it was loaded: nothing written
        NumberTaken,      // tab 1 without district numbering: 用户编号 taken meanwhile ("用户编号重复！")
        GaveUp,           // tab 1: 50 duplicates in a row (3022 reported as "由于号码重复等原因,导致不能更新记录!")
        DistrictMissing,  // tab 1 with district numbering: the district of the number is gone
        SubscriberExists, // tab 13: the subscriber has a TV record already (3022)
    };
    Result result = Written;
    QString serial;       // the 流水号 and 用户编号 stored (tab 1: after any renumbering)
    QString number;
    bool serialMoved = false;   // tab 1: the serial moved on ("联机操作导致编号重新分配！")
    qint64 chargeNumber = 0;    // 收费编号 of the main charge row, 0 without one
    QString workOrder;          // the work-order number written, "" without one
    QString cardResetError;     // tab 1: the card reset after the commit failed (already committed)
};

// Writes the plan in one transaction, in this order: the TV record re-read
// and compared; the subscriber row (tab 1: on a duplicate 流水号 the serial
// moves on by one; on a duplicate 用户编号 with district numbering the number
// is rebuilt from the district's 最大编号, without it NumberTaken; at most 50
// tries); the district counter; the work-order number; the TV record; the
// charge rows; the card counters; the archive row; the deletion; the
// "电视销户" row. A 3260 at the commit is retried once. Any other error rolls
// everything back and is thrown (DaoError; an archive row refused under its
// number and the nine suffixes is a 3022); a result other than Written has
// rolled back too. Tab 1's card reset follows the commit in a write of its own.
// The work order's search (no reserved number) raises the counter by 1 from
// its own value, wherever the search settled.
WriteOutcome WritePlan(dao::Database& db, const ConfirmPlan& plan);

// ---- The other writes of the window --------------------------------------

// The card counters of a serial after a card line printed outside a pending
// plan (tabs 1 and 13 print after their commit): PrintRecord.业务打印 and/or
// 缴费打印 set, the row added when missing, in one short write.
void WriteCardCounters(dao::Database& db, const QString& serial, std::optional<int> yeWuDaYin,
                       std::optional<int> jiaoFeiDaYin);

// Tab 9: the card-fee row "电视补卡" (业务费 = the fee, 应收合计 = fee, 优惠金额 =
// −discount, 实缴合计 = fee − discount, 服务期限 "", 服务项目 "01") when the fee
// is above 0, and PrintRecord.缴费打印 = newLine, in one short write.
void WriteReprint(dao::Database& db, const Session& v, int newJiaoFeiLine);

// The undo of the newest charge (the history's Delete key), as the window
// loaded it: the charge's number, the TV record's serial and the end of its
// paid period as shown (nullopt: the window has no TV record of the
// subscriber), and the end to set back (UndoRules.h).
struct UndoRequest {
    qint64 chargeNumber = 0;
    QString serial;
    std::optional<QVariant> loadedEnd;
    QDate restoredEnd;
    QDate today;
};
enum class UndoResult {
    Undone,
    Gone,        // the charge is no longer there (another seat took it back)
    NotNewest,   // another charge of the subscriber came after it
    TvChanged,   // the TV record no longer ends where the window showed it (or came or went)
};
// In one transaction: the charge re-read, the subscriber's charges after it
// in the history's order (收费日期, then 收费编号) looked for, and the TV
// record's 终止日期 compared with the one loaded. Only when all still hold,
// the charge is deleted and the TV record set to 终止日期 = restoredEnd,
// 缴费日期 = today, 缴费月数 = 0, 业务类型 "撤消操作", 操作时间 = today;
// otherwise nothing is written and the result says why.
UndoResult WriteUndo(dao::Database& db, const UndoRequest& r);

}  // namespace business
