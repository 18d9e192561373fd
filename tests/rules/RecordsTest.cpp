// A subscriber's TV record read into typed values: what a stored Null reads
// as, and which change by another seat makes a loaded record out of date.
#include <gtest/gtest.h>

#include "business/Records.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"

using namespace business;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Each test gets a new database file in a fresh folder holding two 电视资料 rows. Row 000001 has every
// fee field set; row 000002 has only its serial, so its other columns are Null.
class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = testenv::NewFolder(QStringLiteral("records")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(path, QString());
        db = ws.OpenDatabase(path, QString());
        db->Execute(s(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","终止日期","业务类型","报停状态","暂挂费用")
                         VALUES ('000001','普通',2,1,'2024-05-31','缴费',0,12.1))"));
        db->Execute(s(R"(INSERT INTO "电视资料" ("流水号") VALUES ('000002'))"));
    }
    // Reads one row by serial through a snapshot, with the serial bound as a parameter, and
    // converts it with ReadTvRecord.
    TvRecord Read(const char* serial)
    {
        auto rs = db->OpenRecordset(s(R"(SELECT * FROM "电视资料" WHERE "流水号" = ?)"), dao::dbOpenSnapshot,
                                    {s(serial)});
        return ReadTvRecord(*rs);
    }
    dao::Workspace ws;
    dao::DatabasePtr db;
};

}  // namespace

TEST_F(Records, StoredNullsReadAsNothingAndAmountsAsFen)
{
    const TvRecord full = Read("000001");
    EXPECT_TRUE(full.exists);
    EXPECT_EQ(full.terminals, 2);
    EXPECT_EQ(full.endDate, QDate(2024, 5, 31));
    EXPECT_EQ(full.stopped, false);
    EXPECT_EQ(full.parked, 1210);   // the Single 12.1 by its own digits

    // Null is no count, no date, no state and no amount: never a zero that
    // could pass for one.
    const TvRecord empty = Read("000002");
    EXPECT_TRUE(empty.exists);
    EXPECT_FALSE(empty.terminals.has_value());
    EXPECT_FALSE(empty.endDate.has_value());
    EXPECT_FALSE(empty.stopped.has_value());
    EXPECT_FALSE(empty.parked.has_value());
    // A Null level reads as empty text.
    EXPECT_TRUE(empty.level.isEmpty());
}

TEST_F(Records, AChangeToAFieldTheFeeReadsMakesTheLoadedRecordOutOfDate)
{
    // Read once, before any change, then compared with a fresh read after each case.
    const TvRecord loaded = Read("000001");
    const struct {
        const char* name;
        const char* set;
        bool same;
    } cases[] = {
        {"nothing changed", R"("备注" = '新备注')", true},
        {"the end", R"("终止日期" = '2024-06-30')", false},
        {"the end taken away", R"("终止日期" = NULL)", false},
        {"the terminals", R"("终端数量" = 3)", false},
        {"the 选通", R"("选通数量" = 2)", false},
        {"the pending charges", R"("暂挂费用" = 0)", false},
        {"the stop", R"("报停状态" = 1)", false},
        {"the last business", R"("业务类型" = '强停')", false},
        {"the level", R"("级别名称" = '高级')", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // %1 takes the case's SET clause, and only row 000001 changes.
        db->Execute(s(R"(UPDATE "电视资料" SET %1 WHERE "流水号" = '000001')").arg(s(c.set)));
        // A changed 备注 keeps the record the same, while every listed fee field differs, including
        // an end set to Null.
        EXPECT_EQ(SameFeeFields(loaded, Read("000001")), c.same);
        // The row is deleted and inserted again with its first values, so each case changes the
        // same row as loaded.
        db->Execute(s(R"(DELETE FROM "电视资料" WHERE "流水号" = '000001')"));
        db->Execute(s(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","终止日期","业务类型","报停状态","暂挂费用")
                         VALUES ('000001','普通',2,1,'2024-05-31','缴费',0,12.1))"));
    }
}
