// The final write of a confirmation: the plan in one short transaction,
// after the operator's last Yes. Nothing here asks or prints.
#include "business/ConfirmWriteRows.h"

#include "core/common/VbConv.h"
#include "core/db/Numbering.h"
#include "platform/dao/Dao.h"

#include <cmath>

namespace business {

namespace confirm {

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool SameValue(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b);
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    if (isNumber(a) || isNumber(b))
        return std::abs(a.toDouble() - b.toDouble()) < 0.001;
    return a.toString() == b.toString();
}

}  // namespace confirm

using namespace confirm;

namespace {

const QString kSerial = QStringLiteral("流水号");
const QString kNumber = QStringLiteral("用户编号");

void setAll(dao::Recordset& rs, const Fields& row)
{
    for (const auto& field : row)
        rs.SetValue(field.first, field.second);
}

dao::RecordsetPtr rowBySerial(dao::Database& db, const QString& table, const QString& serial)
{
    return db.OpenRecordset(QStringLiteral(R"(SELECT * FROM %1 WHERE "流水号" = ?)").arg(dao::QuoteIdent(table)),
                            dao::dbOpenDynaset, {serial});
}

[[noreturn]] void noCurrentRecord()
{
    throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("没有当前记录。"));
}

std::optional<double> districtMaxNo(dao::Database& db, const QString& code)
{
    dao::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = ?)"), dao::dbOpenSnapshot, {code});
    if (rs->Eof())
        return std::nullopt;
    return rs->Value(0).toDouble();
}

// The new subscriber row of tab 1. Another seat may have stored the same
// serial or number since this one was proposed: the serial moves on, the
// number follows the district's counter; 50 refusals end it.
WriteOutcome::Result addSubscriber(dao::Database& db, const ConfirmPlan& plan, WriteOutcome& out)
{
    // A district gone meanwhile is found by the raise of its counter, which
    // follows in the same transaction.
    const bool byDistrict = !plan.raiseDistrict.isEmpty();
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("用户资料"), dao::dbOpenTable);
    rs->AddNew();
    setAll(*rs, plan.subscriber);
    for (int tries = 1;; ++tries) {
        try {
            rs->Update();
            return WriteOutcome::Written;
        } catch (const dao::DaoError& e) {
            if (e.Number() != dao::errDuplicateKey)
                throw;
            if (tries >= 50) {
                rs->CancelUpdate();
                return WriteOutcome::GaveUp;
            }
            const QStringList keys = e.KeyFields();
            bool serialTaken = keys.contains(kSerial, Qt::CaseInsensitive);
            if (!serialTaken) {
                if (!byDistrict) {
                    rs->CancelUpdate();
                    return WriteOutcome::NumberTaken;
                }
                const std::optional<double> maxNo = districtMaxNo(db, plan.raiseDistrict);
                if (!maxNo) {
                    rs->CancelUpdate();
                    return WriteOutcome::DistrictMissing;
                }
                const QString rebuilt = out.number.left(4) + vb::Format(*maxNo, QStringLiteral("0000"));
                // Without the key's name the old rule decides: an unchanged number means the serial.
                if (keys.isEmpty() && rebuilt == out.number)
                    serialTaken = true;
                out.number = rebuilt;
            }
            if (serialTaken) {
                out.serial = ModDatabase::SerialText(float(vb::Val(out.serial) + 1));
                out.serialMoved = true;
            }
            rs->SetValue(kSerial, out.serial);
            rs->SetValue(kNumber, out.number);
        }
    }
}

void editBySerial(dao::Database& db, const QString& table, const QString& serial, const Fields& row)
{
    dao::RecordsetPtr rs = rowBySerial(db, table, serial);
    if (rs->Eof())
        noCurrentRecord();
    rs->Edit();
    setAll(*rs, row);
    rs->Update();
}

void writeCharges(dao::Database& db, const ConfirmPlan& plan, WriteOutcome& out)
{
    for (size_t i = 0; i < plan.charges.size(); ++i) {
        Fields row = plan.charges[i];
        if (out.number != plan.number)
            for (auto& field : row)
                if (field.first == kNumber)
                    field.second = out.number;
        const bool main = i == 0;
        if (main && plan.chargeNumber > 0)
            row.prepend({QStringLiteral("收费编号"), plan.chargeNumber});
        InsertRow(db, QStringLiteral("收费资料"), row);
        if (main)
            out.chargeNumber = plan.chargeNumber > 0
                                   ? plan.chargeNumber
                                   : db.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"), dao::dbOpenSnapshot)
                                         ->Value(0)
                                         .toLongLong();
    }
}

// The archive of a cancelled subscriber: a number archived before gets
// "_1" … "_9"; when those are taken too the write fails.
void addArchive(dao::Database& db, Fields row)
{
    QString base;
    for (const auto& field : row)
        if (field.first == kNumber)
            base = field.second.toString();
    for (int n = 0;; ++n) {
        if (n > 0)
            for (auto& field : row)
                if (field.first == kNumber)
                    field.second = base + QStringLiteral("_") + QString::number(n);
        try {
            InsertRow(db, QStringLiteral("销户资料"), row);
            return;
        } catch (const dao::DaoError& e) {
            if (e.Number() != dao::errDuplicateKey || n == 9)
                throw;
        }
    }
}

void deleteSubscriber(dao::Database& db, const ConfirmPlan& plan, WriteOutcome& out)
{
    // The number the subscriber row holds now is the one its charges carry.
    dao::RecordsetPtr yh = db.OpenRecordset(QStringLiteral(R"(SELECT "用户编号" FROM "用户资料" WHERE "流水号" = ?)"),
                                            dao::dbOpenSnapshot, {plan.serial});
    if (!yh->Eof())
        out.number = yh->Value(0).toString();
    db.Execute(QStringLiteral(R"(DELETE FROM "收费资料" WHERE "用户编号" = ?)"), {out.number});
    db.Execute(QStringLiteral(R"(DELETE FROM "电视资料" WHERE "流水号" = ?)"), {plan.serial});
    db.Execute(QStringLiteral(R"(DELETE FROM "用户资料" WHERE "流水号" = ?)"), {plan.serial});
}

}  // namespace

WriteOutcome WritePlan(dao::Database& db, const ConfirmPlan& plan)
{
    WriteOutcome out;
    out.serial = plan.serial;
    out.number = plan.number;
    const auto refused = [&](WriteOutcome::Result result) {
        out.result = result;   // the transaction's scope rolls back
        return out;
    };

    dao::Transaction tx(db);

    // The TV record, read afresh under the write lock (Edit takes it).
    dao::RecordsetPtr tv;
    if (plan.expectTv || plan.tvOp == RowOp::Edit || plan.tvOp == RowOp::Delete) {
        tv = rowBySerial(db, QStringLiteral("电视资料"), plan.serial);
        if (tv->Eof()) {
            if (plan.expectTv)
                return refused(WriteOutcome::TvChanged);
            noCurrentRecord();
        }
        tv->Edit();
        if (plan.expectTv && !SameFeeFields(*plan.expectTv, ReadTvRecord(*tv)))
            return refused(WriteOutcome::TvChanged);
    }

    if (plan.subscriberOp == RowOp::Add) {
        const WriteOutcome::Result r = addSubscriber(db, plan, out);
        if (r != WriteOutcome::Written)
            return refused(r);
    } else if (plan.subscriberOp == RowOp::Edit) {
        editBySerial(db, QStringLiteral("用户资料"), plan.serial, plan.subscriber);
    }

    if (!plan.raiseDistrict.isEmpty()
        && db.Execute(QStringLiteral(R"(UPDATE "小区代码" SET "最大编号" = coalesce("最大编号", 0) + 1
                                        WHERE "小区代码" = ?)"),
                      {plan.raiseDistrict})
               == 0)
        return refused(WriteOutcome::DistrictMissing);

    // The counter moves on by one from its own value, wherever the search
    // settled (a number given to no TV record, as tab 10's, may be given again).
    if (plan.workOrder == WorkOrderOp::Search)
        out.workOrder = !plan.reservedWorkOrder.isEmpty() ? plan.reservedWorkOrder : TakeWorkOrder(db, false);

    if (plan.tvOp == RowOp::Add) {
        dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("电视资料"), dao::dbOpenTable);
        rs->AddNew();
        setAll(*rs, plan.tv);
        rs->SetValue(kSerial, out.serial);
        if (plan.workOrderOnTv)
            rs->SetValue(QStringLiteral("施工单号"), out.workOrder);
        try {
            rs->Update();
        } catch (const dao::DaoError& e) {
            // One TV record per subscriber: setting one up twice is refused.
            if (e.Number() != dao::errDuplicateKey || plan.tab != 13)
                throw;
            rs->CancelUpdate();
            return refused(WriteOutcome::SubscriberExists);
        }
    } else if (plan.tvOp == RowOp::Edit) {
        setAll(*tv, plan.tv);
        if (plan.workOrderOnTv)
            tv->SetValue(QStringLiteral("施工单号"), out.workOrder);
        tv->Update();
    } else if (tv) {
        tv->CancelUpdate();
    }

    // A cancellation writes its charge last, after the deletion of the
    // subscriber's earlier charges, so that its own stays.
    const bool chargeLast = plan.tab == 10;
    if (!chargeLast)
        writeCharges(db, plan, out);
    if (plan.yeWuDaYin || plan.jiaoFeiDaYin)
        SetCardCounters(db, out.serial, plan.yeWuDaYin, plan.jiaoFeiDaYin);
    if (plan.archive)
        addArchive(db, *plan.archive);
    if (plan.deleteSubscriber)
        deleteSubscriber(db, plan, out);
    if (chargeLast)
        writeCharges(db, plan, out);

    CommitRetried(tx);

    if (plan.resetCards) {
        try {
            WriteCardCounters(db, out.serial, 0, 0);
        } catch (const platform::NumberedError& e) {
            out.cardResetError = e.Description();
        }
    }
    return out;
}

}  // namespace business
