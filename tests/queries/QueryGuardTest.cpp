// What a saved query may read, on the program's own schema: the Chinese
// tables for everyone, the rights and the log for those who set rights,
// the operators, the program's Latin tables and the engine's never.
#include <gtest/gtest.h>

#include "QueriesTestSupport.h"
#include "queries/QueryGuard.h"
#include "support/Notices.h"

using namespace querytest;

namespace {

// The notice expected for a table that needs the right to set rights; in the cases below it always
// comes with sound 101.
const QString kNoRight = QStringLiteral("对不起，您无'权限设置'权限!请通过管理员为您设置该权限!");

// Adds a saved query and a second rights level to the connected database. The operator row that
// ConnectedDb::SetUp found can then be switched between the administrator's level and one without
// the right to set rights.
class QueryGuardDb : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        // The saved queries' table exists once a query has been saved.
        dbMain->CreateQueryDef(QStringLiteral("全部用户"), QStringLiteral("SELECT * FROM \"用户资料\""));
        // A level that may look things up but not set rights.
        dbMain->Execute(QStringLiteral("INSERT INTO \"权限设置\" (\"编号\", \"权限级别\", \"业务查询\", \"权限设置\") "
                                       "VALUES ('09', '查询员', 1, 0)"));
    }

    // The operator's level: the administrator's, or the one above.
    void setLevel(bool mayGrantRights)
    {
        // Edits the administrator row that rSysUser was left on by FindFirst in
        // ConnectedDb::SetUp. Tests that switch levels midway expect each switch to count at the
        // guard's next check.
        rSysUser->Edit();
        rSysUser->SetValue(QStringLiteral("权限级别"), mayGrantRights ? QStringLiteral("管理员") : QStringLiteral("查询员"));
        rSysUser->Update();
    }
};

// The offered names never begin with a Latin letter. The Latin tables exist in the file, yet they
// are neither offered nor accepted by TableOffered. The two rights-bound tables drop out once the
// level lacks the right.
TEST_F(QueryGuardDb, OffersTheChineseTablesOnly)
{
    const QStringList offered = queries::OfferedTables();
    for (const char* t : {"用户资料", "电视资料", "收费资料", "区域代码", "权限设置", "上机日志"})
        EXPECT_TRUE(offered.contains(QString::fromUtf8(t))) << t;
    for (const QString& t : offered) {
        // toUpper folds a lower-case first letter, so a name like 'youhui' counts as Latin too.
        const QChar c = t.at(0).toUpper();
        EXPECT_FALSE(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) << t.toStdString();
    }
    const QStringList all = dbMain->TableNames(true);
    for (const char* t : {"SysUser", "System", "PrintRecord", "PrintSetup", "youhui", "QueryDefs"}) {
        EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t;   // there, and still not offered
        EXPECT_FALSE(offered.contains(QString::fromUtf8(t))) << t;
        EXPECT_FALSE(queries::TableOffered(QString::fromUtf8(t))) << t;
    }
    // A lower-case spelling of the operators' table is refused as well, and so is the engine's own
    // schema table.
    EXPECT_FALSE(queries::TableOffered(QStringLiteral("sysuser")));
    EXPECT_FALSE(queries::TableOffered(QStringLiteral("sqlite_master")));
    EXPECT_TRUE(queries::TableOffered(QStringLiteral("用户资料")));
    EXPECT_TRUE(queries::TableOffered(QStringLiteral("权限设置")));
    // The '查询员' level was inserted with 权限设置 set to 0, so the rights table and the log leave the
    // list.
    setLevel(false);
    EXPECT_FALSE(queries::TableOffered(QStringLiteral("权限设置")));
    EXPECT_FALSE(queries::TableOffered(QStringLiteral("上机日志")));
    EXPECT_TRUE(queries::TableOffered(QStringLiteral("用户资料")));
    // What he may not open is not offered.
    const QStringList without = queries::OfferedTables();
    EXPECT_FALSE(without.contains(QStringLiteral("权限设置")));
    EXPECT_FALSE(without.contains(QStringLiteral("上机日志")));
    // Exactly two fewer: the rights table and the log are the only offered names tied to the
    // right.
    EXPECT_EQ(without.size(), offered.size() - 2);
    EXPECT_TRUE(without.contains(QStringLiteral("用户资料")));
}

// The same check without a word, for what is offered to build on.
TEST_F(QueryGuardDb, ReadableSaysNothing)
{
    // Each case gives the SQL, whether the level may set rights, and the expected verdict. The
    // sub-select case shows that a table named inside a FROM sub-query is checked too. Unparsable
    // SQL is simply false.
    const struct {
        QString sql;
        bool withRight;
        bool readable;
    } cases[] = {
        {QStringLiteral("SELECT * FROM \"用户资料\""), false, true},
        {QStringLiteral("SELECT * FROM \"上机日志\""), false, false},
        {QStringLiteral("SELECT * FROM \"上机日志\""), true, true},
        {QStringLiteral("SELECT * FROM (SELECT * FROM \"权限设置\") AS q"), false, false},
        {QStringLiteral("SELECT * FROM \"SysUser\""), true, false},
        {QStringLiteral("SELECT FROM WHERE"), true, false},
    };
    for (const auto& c : cases) {
        setLevel(c.withRight);
        // A fresh recorder for each case, so Take sees only this call's notices, and there must be
        // none.
        testenv::Notices rec;
        EXPECT_EQ(queries::QueryReadable(c.sql), c.readable) << c.sql.toStdString() << " " << c.withRight;
        EXPECT_TRUE(rec.Take().empty()) << c.sql.toStdString();
    }
}

TEST_F(QueryGuardDb, GuardsEachQueryAndSaysWhy)
{
    const struct {
        const char* name;
        QString sql;
        bool withRight;
        bool passes;
        QString notice;   // the start of the one notice; empty: none
        // Sound is 101 in every rights refusal here, 102 in every other refusal, and 0 where the
        // query passes.
        int sound;
    } cases[] = {
        {"a subscribers' list", QStringLiteral("SELECT \"用户编号\", \"用户名称\" FROM \"用户资料\" WHERE \"用户名称\" LIKE '%张%'"),
         false, true, QString(), 0},
        {"the operators", QStringLiteral("SELECT * FROM \"SysUser\""), true, false,
         QStringLiteral("查询不能读取表 'SysUser'。"), 102},
        {"the operators in a sub-select",
         QStringLiteral("SELECT * FROM \"用户资料\" WHERE \"用户编号\" IN (SELECT \"Password\" FROM \"SysUser\")"), true,
         false, QStringLiteral("查询不能读取表 'SysUser'。"), 102},
        {"the discount codes", QStringLiteral("SELECT * FROM youhui"), true, false, QStringLiteral("查询不能读取表 'youhui'。"),
         102},
        {"the saved queries", QStringLiteral("SELECT * FROM QueryDefs"), true, false,
         QStringLiteral("查询不能读取表 'QueryDefs'。"), 102},
        {"the System row", QStringLiteral("SELECT * FROM System"), true, false, QStringLiteral("查询不能读取表 'System'。"),
         102},
        {"the schema", QStringLiteral("SELECT * FROM sqlite_master"), true, false,
         QStringLiteral("查询不能读取表 'sqlite_master'。"), 102},
        {"a write", QStringLiteral("DELETE FROM \"用户资料\""), true, false, QStringLiteral("查询只能是一条 SELECT 语句。"), 102},
        {"not SQL", QStringLiteral("SELECT FROM WHERE"), true, false, QString(), 102},
        {"the rights without the right", QStringLiteral("SELECT * FROM \"权限设置\""), false, false, kNoRight, 101},
        {"the log without the right", QStringLiteral("SELECT \"操作\" FROM \"上机日志\""), false, false, kNoRight, 101},
        {"the log in a sub-select without the right",
         QStringLiteral("SELECT * FROM \"用户资料\" WHERE \"用户名称\" IN (SELECT \"操作员\" FROM \"上机日志\")"), false,
         false, kNoRight, 101},
        {"the rights with the right", QStringLiteral("SELECT * FROM \"权限设置\""), true, true, QString(), 0},
        {"the log with the right", QStringLiteral("SELECT count(*) FROM \"上机日志\""), true, true, QString(), 0},
    };
    // Each case runs at its own level. A refused query must give exactly one notice, whose text
    // starts as expected and whose sound matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setLevel(c.withRight);
        testenv::Notices rec;
        EXPECT_EQ(queries::GuardQuery(c.sql), c.passes);
        const auto got = rec.Take();
        if (c.passes) {
            // gtest builds the streamed message only on failure, so front() is reached only when
            // got holds a notice.
            EXPECT_TRUE(got.empty()) << got.front().text.toStdString();
        } else {
            // ASSERT ends the test here on a mismatch, so got[0] below is never read from an empty
            // list.
            ASSERT_EQ(got.size(), 1u);
            EXPECT_TRUE(got[0].text.startsWith(c.notice)) << got[0].text.toStdString();
            EXPECT_EQ(got[0].sound, c.sound);
        }
    }
}

}  // namespace
