/*
 * Builds the cancelled-subscriber list and the archive list as statements, and finds and purges
 * one subscriber. CancelledStatement joins 用户资料 to the chosen service table and keeps the rows
 * whose 业务类型 is 销户 within the period. FindPurgeTarget resolves the typed text to a PurgeTarget,
 * which PurgeQuestion presents. Purge then works from that target inside one transaction. It
 * rereads the rows there and rechecks the TV stop state before it deletes anything. It reports
 * every result, a thrown error included, through PurgeOutcome rather than by throwing.
 */
#include "queries/CancelledQuery.h"

#include "platform/dao/Dao.h"
#include "core/db/LogRow.h"

namespace queries {

namespace {

// Null or invalid counts as false, so a Null 报停状态 counts as running and refuses the purge.
bool isTrue(const QVariant& v)
{
    return v.isValid() && !v.isNull() && v.toBool();
}

// Null and invalid values become an empty text, which is how PurgeTarget gets empty names and
// addresses.
QString text(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

Statement CancelledStatement(bool tv, const Period& period, const Advanced& choices)
{
    Statement st;
    // The aliases 状态 and 欠费 are the field names the list's text rules look for (StatusText,
    // ArrearsCell). The TV list adds 终端 and 选通; the broadband list adds 宽带IP instead.
    st.sql = QStringLiteral(R"(SELECT u."流水号", u."用户编号", u."用户名称", u."电话号码", u."用户地址", s."级别名称", )");
    if (tv)
        st.sql += QStringLiteral(R"(s."终端数量" AS "终端", s."选通数量" AS "选通", s."操作时间" AS "销户时间", )"
                                 R"(s."业务类型", s."缴费日期", s."终止日期", s."报停状态" AS "状态", )"
                                 R"(s."暂挂费用" AS "欠费", s."备注")");
    else
        st.sql += QStringLiteral(R"(s."宽带IP", s."操作时间" AS "销户时间", s."业务类型", s."缴费日期", s."终止日期", )"
                                 R"(s."报停状态" AS "状态", s."暂挂费用" AS "欠费", s."备注")");
    // An inner join, so a service row whose subscriber row is gone is not listed.
    st.sql += QStringLiteral(R"( FROM "用户资料" u INNER JOIN %1 s ON s."流水号" = u."流水号")")
                  .arg(dao::QuoteIdent(tv ? QStringLiteral("电视资料") : QStringLiteral("宽带资料")));
    // The period applies to the service row's 操作时间, which the list shows as 销户时间.
    AddPeriod(st, QStringLiteral("s.\"操作时间\""), period);
    st.And(QStringLiteral("s.\"业务类型\" = ?"), {QStringLiteral("销户")});
    AddCommonConditions(st, choices, QStringLiteral("s"));
    // The unary + keeps the column's letter-case rule and leaves the choice
    // of the table to scan first to the conditions.
    st.Append(QStringLiteral(R"( ORDER BY +u."用户编号", u."用户地址")"));
    return st;
}

QString CancelledTitle(bool tv)
{
    return (tv ? QStringLiteral("电视") : QStringLiteral("宽带")) + QStringLiteral("已注销用户");
}

QString ArchiveStatement()
{
    return QStringLiteral(R"(SELECT * FROM "销户资料")");
}

QString ArchiveTitle()
{
    return QStringLiteral("已销户资料");
}

std::optional<PurgeTarget> FindPurgeTarget(dao::Database& db, const QString& typed)
{
    // 流水号 is tried before 用户编号, so a text that is one subscriber's 流水号 and another's 用户编号 finds
    // the first. Only the first row of a match is taken.
    for (const char* key : {"流水号", "用户编号"}) {
        dao::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral(R"(SELECT "流水号", "用户编号", "用户名称", "用户地址" FROM "用户资料" WHERE %1 = ?)")
                .arg(dao::QuoteIdent(QString::fromUtf8(key))),
            dao::dbOpenSnapshot, {typed});
        if (!rs->Eof())
            return PurgeTarget{text(rs->Value(0)), text(rs->Value(1)), text(rs->Value(2)), text(rs->Value(3))};
    }
    return std::nullopt;
}

QString PurgeQuestion(const PurgeTarget& target)
{
    return QStringLiteral("确实要删除所有关于此用户的资料及缴费档案吗？\n用户名称：%1\n用户地址：%2")
        .arg(target.name, target.address);
}

QString NotFoundText(const QString& typed)
{
    return QStringLiteral("没有找到'%1',不能删除用户资料！").arg(typed);
}

PurgeOutcome Purge(dao::Database& db, const PurgeTarget& target, const QString& operatorName)
{
    PurgeOutcome out;
    // Early returns and the catch leave without Commit, so nothing done inside the transaction is
    // committed in those cases.
    try {
        dao::Transaction tx(db);
        const QVariantList serial{target.serial};

        // The subscriber's row under the write lock: another seat's change
        // made since the question is seen here, and none can follow.
        dao::RecordsetPtr subscriber = db.OpenRecordset(
            QStringLiteral(R"(SELECT "流水号", "用户编号" FROM "用户资料" WHERE "流水号" = ?)"), dao::dbOpenDynaset,
            serial);
        // The subscriber may have been deleted since FindPurgeTarget; the result is NotFound and
        // nothing is deleted.
        if (subscriber->Eof()) {
            out.result = PurgeOutcome::NotFound;
            return out;
        }
        // Edit followed by CancelUpdate takes the row under the write lock without changing it.
        // The 用户编号 is read afresh here, and the charges are deleted by this value, not by
        // target.number.
        subscriber->Edit();
        const QString number = text(subscriber->Value(QStringLiteral("用户编号")));
        subscriber->CancelUpdate();

        // A subscriber whose service runs (or whose state is unknown) stays.
        dao::RecordsetPtr tv = db.OpenRecordset(
            QStringLiteral(R"(SELECT "流水号", "报停状态" FROM "电视资料" WHERE "流水号" = ?)"), dao::dbOpenDynaset,
            serial);
        // A subscriber with no TV record passes the check and is purged.
        if (!tv->Eof()) {
            tv->Edit();
            const bool stopped = isTrue(tv->Value(QStringLiteral("报停状态")));
            tv->CancelUpdate();
            if (!stopped) {
                out.result = PurgeOutcome::Running;
                return out;
            }
        }

        // Dependent rows go first and the 用户资料 row last. The log row is written inside the same
        // transaction, so it exists only if the deletes commit.
        db.Execute(QStringLiteral(R"(DELETE FROM "电视资料" WHERE "流水号" = ?)"), serial);
        db.Execute(QStringLiteral(R"(DELETE FROM "收费资料" WHERE "用户编号" = ?)"), {number});
        db.Execute(QStringLiteral(R"(DELETE FROM "PrintRecord" WHERE "流水号" = ?)"), serial);
        db.Execute(QStringLiteral(R"(DELETE FROM "用户资料" WHERE "流水号" = ?)"), serial);
        ModDatabase::AddLogRow(db, operatorName, QStringLiteral("删除用户资料:") + number);
        tx.Commit();
        out.result = PurgeOutcome::Purged;
    } catch (...) {
        out.result = PurgeOutcome::Failed;
        out.error = std::current_exception();
    }
    return out;
}

}  // namespace queries
