#pragma once
// A small database for the query builder's tests: one table with a column
// of every type the builder types its values by, rows that tell the
// wildcards from the literal characters, and saved queries over it.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/dao/Dao.h"
#include "platform/querybuilder/QueryText.h"
#include "support/TestEnv.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace buildertest {

// The Jet number a database call threw, 0 when it threw nothing.
template <typename F>
int daoErrorOf(F&& f)
{
    try {
        f();
    } catch (const dao::DaoError& e) {
        return e.Number();
    }
    return 0;
}

class BuilderDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dao::CreateDatabase(ws, testenv::NewFolder(QStringLiteral("builder")) + QStringLiteral("/q.dat"),
                                 QStringLiteral("builder-key"));
        db->Execute(QStringLiteral(R"sql(
            CREATE TABLE "资料" (
              "编号" LONG, "名称" TEXT(20), "金额" CURRENCY, "比率" DOUBLE, "单价" SINGLE,
              "件数" INTEGER, "字节" BYTE, "日期" DATE, "时间" DATETIME, "停" BOOLEAN,
              "备注" LONGTEXT, "Ref" TEXT(10));
            INSERT INTO "资料" VALUES (1, '张三', 12.5, 0.5, 10.100000381469727, 3, 1, '2024-01-31',
                                      '2024-01-31 08:00:00', 1, '50%折扣', 'a1');
            INSERT INTO "资料" VALUES (2, 'O''Brien', 0, 1.25, 10.5, -2, 255, '2023-12-01', NULL, 0, '50折扣', 'B2');
            INSERT INTO "资料" VALUES (3, '李_四', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'a\b', NULL);
            INSERT INTO "资料" VALUES (4, '王五', 100, 2, 1, 7, 3, '2024-02-29', NULL, 1, 'x?y', 'a1');
            INSERT INTO "资料" VALUES (5, NULL, 3, NULL, NULL, 3, NULL, NULL, NULL, 0, NULL, NULL);
            CREATE TABLE "其它" ("号" LONG, "内容" TEXT(20));
        )sql"));
        db->CreateQueryDef(QStringLiteral("大额"),
                           QStringLiteral("SELECT \"编号\", \"名称\", \"金额\" FROM \"资料\" WHERE \"金额\" > 1"));
    }

    // The rows' 编号 of a statement, in the order it gives them.
    QList<int> ids(const QString& sql)
    {
        QList<int> out;
        dao::RecordsetPtr rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Value(QStringLiteral("编号")).toInt();
        return out;
    }

    static bool anyTable(const QString&) { return true; }

    dao::Workspace ws;
    dao::DatabasePtr db;
};

}  // namespace buildertest
