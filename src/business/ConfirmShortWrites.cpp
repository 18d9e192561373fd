// The short writes around a confirmation: the numbers reserved before the
// documents print, the relocation's district counter, the card counters, the
// card reprint and the undo. Each is a transaction of its own, over in
// milliseconds, so no question ever waits with the file locked.
#include "business/ConfirmWriteRows.h"

#include "core/common/VbConv.h"
#include "platform/dao/Dao.h"

#include <limits>

namespace business {

namespace confirm {

void InsertRow(dao::Database& db, const QString& table, const Fields& row)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto& field : row) {
        names.append(dao::QuoteIdent(field.first));
        marks.append(QStringLiteral("?"));
        values.append(field.second);
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(dao::QuoteIdent(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               values);
    // A charge the engine numbered itself takes the number after the
    // highest; an AutoNumber is a Long, and past the largest Long there is
    // none to give: the caller's transaction rolls the row back.
    if (table == QStringLiteral("收费资料")) {
        constexpr qint64 kLastNumber = std::numeric_limits<qint32>::max();
        const qint64 number =
            db.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"), dao::dbOpenSnapshot)->Value(0).toLongLong();
        if (number > kLastNumber)
            throw dao::DaoError(
                dao::errConversion,
                QStringLiteral("数据表 '%1' 的自动编号已编到 %2，下一个编号超出了自动编号的范围（最大 %3），不能再添加新记录。")
                    .arg(table)
                    .arg(number - 1)
                    .arg(kLastNumber));
    }
}

QString TakeWorkOrder(dao::Database& db, bool pastNumber)
{
    dao::RecordsetPtr sys = db.OpenRecordset(QStringLiteral("System"), dao::dbOpenTable);
    if (sys->Eof())
        throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("没有当前记录。"));
    // Edit takes the write lock and reads the counter afresh: no other seat
    // searches from the same value until this transaction ends.
    sys->Edit();
    const QVariant counter = sys->Value(QStringLiteral("ShiGongDan"));
    const qint64 start = counter.isValid() ? counter.toLongLong() : 0;
    const QString taken = QStringLiteral(R"(SELECT 1 FROM "电视资料" WHERE "施工单号" = ? LIMIT 1)");
    qint64 number = start;
    while (!db.OpenRecordset(taken, dao::dbOpenSnapshot, {QString::number(number)})->Eof())
        ++number;
    sys->SetValue(QStringLiteral("ShiGongDan"), qlonglong(pastNumber ? number + 1 : start + 1));
    sys->Update();
    return QString::number(number);
}

void SetCardCounters(dao::Database& db, const QString& serial, std::optional<int> yeWuDaYin,
                     std::optional<int> jiaoFeiDaYin)
{
    QStringList sets;
    QVariantList values;
    if (yeWuDaYin) {
        sets.append(QStringLiteral(R"("业务打印" = ?)"));
        values.append(*yeWuDaYin);
    }
    if (jiaoFeiDaYin) {
        sets.append(QStringLiteral(R"("缴费打印" = ?)"));
        values.append(*jiaoFeiDaYin);
    }
    if (sets.isEmpty())
        return;
    values.append(serial);
    const long changed = db.Execute(
        QStringLiteral(R"(UPDATE "PrintRecord" SET %1 WHERE "流水号" = ?)").arg(sets.join(QLatin1Char(','))), values);
    if (changed == 0)
        db.Execute(QStringLiteral(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES (?,?,?))"),
                   {serial, yeWuDaYin.value_or(0), jiaoFeiDaYin.value_or(0)});
}

void CommitRetried(dao::Transaction& tx)
{
    try {
        tx.Commit();
    } catch (const dao::DaoError& e) {
        if (e.Number() != dao::errLocked)
            throw;
        tx.Commit();
    }
}

}  // namespace confirm

using namespace confirm;

qint64 ReserveChargeNumber(dao::Database& db)
{
    // AddNew hands the AutoNumber out in a write of its own; cancelling the
    // row keeps the number reserved, as a cancelled AddNew leaves a gap.
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("收费资料"), dao::dbOpenTable);
    rs->AddNew();
    const qint64 number = rs->Value(QStringLiteral("收费编号")).toLongLong();
    rs->CancelUpdate();
    return number;
}

QString ReserveWorkOrder(dao::Database& db)
{
    dao::Transaction tx(db);
    const QString number = TakeWorkOrder(db, true);
    CommitRetried(tx);
    return number;
}

void RaiseRelocationDistrict(dao::Database& db, const QString& number)
{
    // One statement: the comparison and the raise happen under one lock.
    db.Execute(QStringLiteral(R"(UPDATE "小区代码" SET "最大编号" = "最大编号" + 1
                                 WHERE "小区代码" = ? AND "最大编号" = ?)"),
               {number.left(4), vb::Val(number.mid(4))});
}

void WriteCardCounters(dao::Database& db, const QString& serial, std::optional<int> yeWuDaYin,
                       std::optional<int> jiaoFeiDaYin)
{
    if (!yeWuDaYin && !jiaoFeiDaYin)
        return;
    dao::Transaction tx(db);
    SetCardCounters(db, serial, yeWuDaYin, jiaoFeiDaYin);
    CommitRetried(tx);
}

void WriteReprint(dao::Database& db, const Session& v, int newJiaoFeiLine)
{
    const QString serial = v.tv.exists ? v.tv.serial : v.entry.serial;
    const Fields row = CardFeeCharge(v);
    dao::Transaction tx(db);
    if (!row.isEmpty())
        InsertRow(db, QStringLiteral("收费资料"), row);
    SetCardCounters(db, serial, std::nullopt, newJiaoFeiLine);
    CommitRetried(tx);
}

UndoResult WriteUndo(dao::Database& db, const UndoRequest& r)
{
    // A charge row never changes once written: its number and day may be
    // read before the lock (the day as stored, to compare with the others
    // as stored).
    dao::RecordsetPtr charge = db.OpenRecordset(
        QStringLiteral(R"(SELECT "用户编号", CAST("收费日期" AS TEXT) FROM "收费资料" WHERE "收费编号" = ?)"),
        dao::dbOpenSnapshot, {r.chargeNumber});
    if (charge->Eof())
        return UndoResult::Gone;
    const QVariant number = charge->Value(0);
    const QVariant day = charge->Value(1);
    charge->Close();

    dao::Transaction tx(db);
    // The delete takes the write lock: no other seat writes until this
    // transaction ends, so what is read below stays true until the commit.
    // Every early return rolls it back.
    if (db.Execute(QStringLiteral(R"(DELETE FROM "收费资料" WHERE "收费编号" = ?)"), {r.chargeNumber}) == 0)
        return UndoResult::Gone;   // another seat took it back meanwhile
    dao::RecordsetPtr later = db.OpenRecordset(
        QStringLiteral(R"(SELECT 1 FROM "收费资料" WHERE "用户编号" = ?
                          AND ("收费日期" > ? OR ("收费日期" = ? AND "收费编号" > ?)) LIMIT 1)"),
        dao::dbOpenSnapshot, {number, day, day, r.chargeNumber});
    const bool newest = later->Eof();
    later->Close();
    if (!newest)
        return UndoResult::NotNewest;

    // The record must end where the window showed it, the end the question
    // spoke from; a record that came or went is changed as well.
    dao::RecordsetPtr tv = db.OpenRecordset(
        QStringLiteral(R"(SELECT "终止日期" FROM "电视资料" WHERE "流水号" = ?)"), dao::dbOpenSnapshot, {r.serial});
    const bool found = !tv->Eof();
    const QVariant end = found ? tv->Value(0) : QVariant();
    tv->Close();
    if (found != r.loadedEnd.has_value() || (found && !SameValue(end, *r.loadedEnd)))
        return UndoResult::TvChanged;
    if (found)
        db.Execute(QStringLiteral(R"(UPDATE "电视资料" SET "终止日期" = ?, "缴费日期" = ?, "缴费月数" = 0,
                                     "业务类型" = '撤消操作', "操作时间" = ? WHERE "流水号" = ?)"),
                   {r.restoredEnd, r.today, r.today, r.serial});
    CommitRetried(tx);
    return UndoResult::Undone;
}

}  // namespace business
