/*
 * Builds the shared test database and reads values back out of it. NewDbPath gives a file path
 * that does not exist yet. CreateFixture creates the database there, then runs the whole schema
 * and its rows in one Execute call and returns the database still open. ReadToEnd and TextsToEnd
 * walk a recordset forward to collect one field, so a test can compare a whole column at once.
 */
#include "DaoTestSupport.h"

#include "support/TestEnv.h"

namespace daotest {

const QString kPassword = QStringLiteral("测试口令-52846");

QString NewDbPath(const QString& hint)
{
    // testenv supplies a new folder on each call, so every test can use the same file name without
    // meeting another test's file.
    return testenv::NewFolder(hint) + QStringLiteral("/test.dat");
}

dao::DatabasePtr CreateFixture(dao::Workspace& ws, const QString& path, const QString& password)
{
    auto db = dao::CreateDatabase(ws, path, password);
    // The tests count on these rows. 用户资料 has four users, two of them at 二街1号. 用户编号 uses NOCASE,
    // so 'ab01' collides with 'AB01'. 电视资料 has three rows, and 000001 has empty text for 备注 where
    // 000002 has Null. PrintRecord has two rows. 收费资料 has three charges, two of them for AB01. In
    // 'O''Brien' the doubled quote is a single quote in SQL.
    db->Execute(QStringLiteral(R"sql(
        CREATE TABLE "用户资料" (
          "流水号" TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY,
          "用户编号" TEXT(12) NOT NULL COLLATE NOCASE,
          "用户名称" TEXT(20),
          "用户地址" TEXT(40) COLLATE NOCASE,
          "开户日期" DATE);
        CREATE UNIQUE INDEX "用户资料__用户编号" ON "用户资料"("用户编号");
        CREATE INDEX "用户资料__用户地址" ON "用户资料"("用户地址");

        CREATE TABLE "电视资料" (
          "流水号" TEXT(10) NOT NULL COLLATE NOCASE,
          "终端数量" INTEGER,
          "报停状态" BOOLEAN,
          "暂挂费用" SINGLE,
          "操作时间" DATETIME,
          "备注" LONGTEXT);
        CREATE UNIQUE INDEX "电视资料__流水号" ON "电视资料"("流水号");

        CREATE TABLE "PrintRecord" (
          "流水号" TEXT(10) NOT NULL COLLATE NOCASE UNIQUE,
          "业务打印" INTEGER DEFAULT 0);

        CREATE TABLE "收费资料" (
          "收费编号" INTEGER PRIMARY KEY AUTOINCREMENT,
          "用户编号" TEXT(12) COLLATE NOCASE,
          "实缴合计" SINGLE,
          "收费日期" DATE,
          "金额" CURRENCY,
          "次数" LONG,
          "字节" BYTE,
          "比率" DOUBLE);
        CREATE INDEX "收费资料__用户编号" ON "收费资料"("用户编号");
        CREATE INDEX "收费资料__用户日期" ON "收费资料"("用户编号", "收费日期");

        INSERT INTO "用户资料" VALUES ('000001', 'AB01', '张三', '一街1号', '2020-01-05');
        INSERT INTO "用户资料" VALUES ('000002', 'ab02', '李四', '一街2号', NULL);
        INSERT INTO "用户资料" VALUES ('000003', 'CD01', '王五', '二街1号', '2021-03-01');
        INSERT INTO "用户资料" VALUES ('000004', 'cd02', 'O''Brien', '二街1号', NULL);

        INSERT INTO "电视资料" VALUES ('000001', 2, 1, 10.5, '2021-05-01 08:30:00', '');
        INSERT INTO "电视资料" VALUES ('000002', 1, 0, -3, NULL, NULL);
        INSERT INTO "电视资料" VALUES ('000003', NULL, NULL, NULL, NULL, '备注');

        INSERT INTO "PrintRecord" VALUES ('000001', 3);
        INSERT INTO "PrintRecord" VALUES ('000003', 0);

        INSERT INTO "收费资料" ("用户编号", "实缴合计", "收费日期") VALUES ('AB01', 100, '2021-01-10');
        INSERT INTO "收费资料" ("用户编号", "实缴合计", "收费日期") VALUES ('ab02', 50, '2021-02-10');
        INSERT INTO "收费资料" ("用户编号", "实缴合计", "收费日期") VALUES ('AB01', 80, '2022-01-10');
        )sql"));
    return db;
}

QVariantList ReadToEnd(dao::Recordset& rs, const QString& field)
{
    QVariantList out;
    // Reading starts at the current row, not the first. The recordset is left at Eof, and an empty
    // recordset gives an empty list.
    while (!rs.Eof()) {
        out.append(rs.Value(field));
        rs.MoveNext();
    }
    return out;
}

QStringList TextsToEnd(dao::Recordset& rs, const QString& field)
{
    QStringList out;
    // toString turns a Null value into an empty string, so Null and empty text look the same in
    // this list.
    for (const QVariant& v : ReadToEnd(rs, field))
        out.append(v.toString());
    return out;
}

}  // namespace daotest
