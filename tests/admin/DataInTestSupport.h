#pragma once
// Databases for the tests of the import: a live file connected as the
// program connects it, with the administrator logged in, and a backup whose
// keys overlap the live rows. Every table's rows are read back through a
// connection of their own, so a test compares whole tables.
#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "admin/DataInPlan.h"
#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/OperatorPassword.h"
#include "core/db/Schema.h"
#include "support/TestEnv.h"

namespace dataintest {

using Rows = QList<QVariantList>;
using Tables = QMap<QString, Rows>;

// Every row of `table`, field by field, in the order the rows were stored.
inline Rows ReadRows(dao::Database& db, const QString& table)
{
    Rows rows;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(dao::QuoteIdent(table)),
                               dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row << rs->Value(i);
        rows << row;
    }
    return rows;
}

// The 16 tables of the import and System, as the file holds them now.
inline Tables ReadTables(const QString& path)
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
    QStringList names = datain::CopyOrder();
    names << QStringLiteral("System");
    Tables tables;
    for (const QString& table : names)
        tables[table] = ReadRows(*db, table);
    db->Close();
    return tables;
}

inline void RunOn(const QString& path, const QStringList& statements, const QList<QVariantList>& params = {})
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
    for (int i = 0; i < statements.size(); ++i)
        db->Execute(statements.at(i), params.value(i));
    db->Close();
}

// The live file: the built-in rows, three areas, two subscribers (one with
// the serial the backup uses as well), an operator of its own, twenty
// charges and some log rows.
inline void MakeLive(const QString& path)
{
    CreateEmptyDatabase(path, DbPassword());
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
    for (int i = 1; i <= 3; ++i)
        db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES (?, ?)"),
                    {QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("区域%1").arg(i)});
    db->Execute(QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\") VALUES "
                               "('000001', 'L0001', '老王'), ('000003', 'L0003', '老李')"));
    db->Execute(QStringLiteral("INSERT INTO \"SysUser\" (\"编号\", \"权限级别\", \"姓名\", \"Password\") "
                               "VALUES ('05', '管理员', '王五', '')"));
    for (int i = 1; i <= 20; ++i)
        db->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户编号\", \"实缴合计\", \"操作员\") VALUES (?, ?, '王五')"),
                    {QStringLiteral("L0001"), 10.0 * i});
    for (int i = 1; i <= 4; ++i)
        db->Execute(QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"操作\", \"是否完成\", \"时间\") "
                                   "VALUES ('王五', ?, 1, '2026-12-01 08:00:00')"),
                    {QStringLiteral("现有操作%1").arg(i)});
    db->Execute(QStringLiteral("UPDATE \"System\" SET \"Month\" = 2612, \"Start\" = 1, \"ShiGongDan\" = 77"));
    db->Close();
}

// The plain password of operator 张三 in the backup.
inline const QString kPlainPassword = QStringLiteral("zhang-3");

// The backup: a row in every table, keys that the live file uses as well
// (area Q001, serial 000001, operator 01, level 01), a plain password, a
// hashed one, and charges numbered 7 and 12 with the counter at 15.
inline void MakeBackup(const QString& path)
{
    CreateEmptyDatabase(path, DbPassword());
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
    const QStringList statements = {
        QStringLiteral("INSERT INTO \"权限设置\" (\"编号\", \"权限级别\", \"业务查询\", \"缴费业务\") VALUES ('02', '收费员', 1, 1)"),
        QStringLiteral("INSERT INTO \"SysUser\" (\"编号\", \"权限级别\", \"姓名\", \"设置时间\", \"Password\") "
                       "VALUES ('02', '收费员', '张三', '2025-03-01', ?)"),
        QStringLiteral("INSERT INTO \"SysUser\" (\"编号\", \"权限级别\", \"姓名\", \"Password\") VALUES ('03', '收费员', '李四', ?)"),
        QStringLiteral("INSERT INTO \"youhui\" (\"授权码\", \"用户流水号\", \"优惠金额\", \"备注\", \"授权人\", \"授权时间\") "
                       "VALUES ('12345', '000001', 20, '老用户', '管理员', '2025-05-01 10:00:00')"),
        QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\", \"建设费用\") VALUES ('Q001', '城区', 150)"),
        QStringLiteral("INSERT INTO \"小区代码\" (\"小区代码\", \"小区名称\", \"最大编号\", \"责任人\") VALUES ('A001', '花园小区', 12, '赵六')"),
        QStringLiteral("UPDATE \"业务费用\" SET \"费用\" = 5 WHERE \"名称\" = '电视报停'"),
        QStringLiteral("INSERT INTO \"电视费用\" (\"级别代码\", \"级别名称\", \"初装费\", \"维护费\", \"滞纳金计算方式\") "
                       "VALUES ('01', '普通', 300, 18, 'Q*0.003*D')"),
        QStringLiteral("INSERT INTO \"宽带费用\" (\"级别代码\", \"级别名称\", \"维护费\") VALUES ('K1', '包月', 50)"),
        QStringLiteral("INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\", \"用户地址\", \"区域名称\", \"开户日期\", \"小区名称\") "
                       "VALUES ('000001', 'A0010001', '张大爷', '花园路1号', '城区', '2024-01-05', '花园小区'), "
                       "('000002', 'A0010002', '王奶奶', '花园路2号', '城区', '2024-02-06', '花园小区')"),
        QStringLiteral("INSERT INTO \"电视资料\" (\"流水号\", \"级别名称\", \"终端数量\", \"缴费日期\", \"终止日期\", \"报停状态\", \"暂挂费用\") "
                       "VALUES ('000001', '普通', 2, '2025-01-01', '2025-12-31', 0, 0)"),
        QStringLiteral("INSERT INTO \"宽带资料\" (\"流水号\", \"级别名称\", \"宽带IP\") VALUES ('000002', '包月', '10.0.0.2')"),
        QStringLiteral("INSERT INTO \"销户资料\" (\"用户编号\", \"原用户\", \"原地址\", \"销户日期\") VALUES ('A0010009', '孙七', '花园路9号', '2024-11-11')"),
        QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"维护费\", \"实缴合计\", \"收费日期\", \"操作员\") "
                       "VALUES (7, 'A0010001', 216, 216, '2025-01-01', '张三'), (12, 'A0010002', 18, 18, '2025-02-01', '张三')"),
        QStringLiteral("UPDATE sqlite_sequence SET seq = 15 WHERE name = '收费资料'"),
        QStringLiteral("INSERT INTO \"PrintRecord\" (\"流水号\", \"业务打印\", \"缴费打印\") VALUES ('000001', 3, 4)"),
        QStringLiteral("INSERT INTO \"PrintSetup\" (\"Title\", \"Settings\") VALUES ('欠费用户', 'margin=10')"),
        QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"操作\", \"是否完成\", \"时间\") "
                       "VALUES ('张三', '电视缴费', 1, '2025-01-01 09:30:00'), ('张三', '交接班', 0, '2025-02-01 17:00:00')"),
        QStringLiteral("UPDATE \"System\" SET \"Month\" = 2501, \"Start\" = 0, \"ShiGongDan\" = 3"),
    };
    for (const QString& sql : statements) {
        QVariantList params;
        if (sql.contains(QStringLiteral("'张三', '2025-03-01'")))
            params << kPlainPassword;
        else if (sql.contains(QStringLiteral("'李四'")))
            params << OperatorPassword::Hash(QStringLiteral("li-4"));
        db->Execute(sql, params);
    }
    db->Close();
}

// The program's connection to `path` with the administrator logged in.
inline void ConnectAsAdministrator(const QString& path)
{
    sDataPath = path;
    const ModDatabase::Outcome connected = ModDatabase::ConnectDb();
    if (connected.state != ModDatabase::DbState::Ready)
        throw std::runtime_error("the live file did not connect");
    sCaoZuoYuan = QStringLiteral("管理员");
    rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {sCaoZuoYuan});
}

}  // namespace dataintest
