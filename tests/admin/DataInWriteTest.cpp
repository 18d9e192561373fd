// The import's one transaction without its window: how the fields of a
// backup of another shape are matched, and what an empty table does.
#include "admin/DataInPlan.h"

#include <QDir>

#include <gtest/gtest.h>

#include "admin/DataInTestSupport.h"

using namespace dataintest;

namespace {

struct Shape {
    const char* name;
    QStringList backupChange;   // run on the backup first
    QString table;
    Rows expected;              // the live table afterwards
};

TEST(DataInWrite, FieldsAreMatchedByNameAndAnEmptyTableEmptiesTheLiveOne)
{
    const Shape shapes[] = {
        {"a field only the live table has: its default, or Null",
         {QStringLiteral("CREATE TABLE \"PR\" (\"流水号\" TEXT(20) NOT NULL, \"业务打印\" INTEGER)"),
          QStringLiteral("INSERT INTO \"PR\" VALUES ('000001', 3)"),
          QStringLiteral("DROP TABLE \"PrintRecord\""),
          QStringLiteral("ALTER TABLE \"PR\" RENAME TO \"PrintRecord\""),
          QStringLiteral("CREATE TABLE \"QY\" (\"区域代码\" TEXT(10) NOT NULL, \"区域名称\" TEXT(50) NOT NULL)"),
          QStringLiteral("INSERT INTO \"QY\" VALUES ('Q009', '郊区')"),
          QStringLiteral("DROP TABLE \"区域代码\""),
          QStringLiteral("ALTER TABLE \"QY\" RENAME TO \"区域代码\"")},
         QStringLiteral("PrintRecord"),
         {{QStringLiteral("000001"), 3, 0}}},
        {"a field only the backup has: dropped",
         {QStringLiteral("ALTER TABLE \"小区代码\" ADD COLUMN \"旧代码\" TEXT(10)"),
          QStringLiteral("UPDATE \"小区代码\" SET \"旧代码\" = 'OLD'")},
         QStringLiteral("小区代码"),
         {{QStringLiteral("A001"), QStringLiteral("花园小区"), 12, QStringLiteral("赵六")}}},
        {"an empty table in the backup",
         {QStringLiteral("DELETE FROM \"用户资料\"")},
         QStringLiteral("用户资料"),
         {}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
        const QString backup = QDir(testenv::NewFolder()).filePath(QStringLiteral("Tvdata.dat"));
        MakeLive(live);
        MakeBackup(backup);
        RunOn(backup, s.backupChange);

        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword(), true);
        dao::Workspace sourceWs;
        dao::DatabasePtr source = sourceWs.OpenDatabase(backup, DbPassword(), false, true);
        const datain::ImportOutcome outcome = datain::ImportTables(ws, *db, *source);
        db->Close();
        source->Close();

        ASSERT_TRUE(outcome.ok) << outcome.table.toStdString() << ": " << outcome.description.toStdString();
        ASSERT_EQ(outcome.copied.size(), 16);
        const Tables after = ReadTables(live);
        EXPECT_EQ(after[s.table], s.expected);
        if (s.table == QStringLiteral("PrintRecord")) {
            EXPECT_EQ(after[QStringLiteral("区域代码")],
                      (Rows{{QStringLiteral("Q009"), QStringLiteral("郊区"), QVariant(), QVariant(), QVariant()}}));
        }
    }
}

TEST(DataInWrite, TheTablesAreCopiedInTheirOrderAndEveryOneIsCounted)
{
    const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
    const QString backup = QDir(testenv::NewFolder()).filePath(QStringLiteral("Tvdata.dat"));
    MakeLive(live);
    MakeBackup(backup);
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword(), true);
    dao::Workspace sourceWs;
    dao::DatabasePtr source = sourceWs.OpenDatabase(backup, DbPassword(), false, true);

    QStringList started;
    const datain::ImportOutcome outcome =
        datain::ImportTables(ws, *db, *source, [&started](const QString& table, long done, long total) {
            EXPECT_GE(done, 1);
            EXPECT_LE(done, total);
            if (started.isEmpty() || started.last() != table)
                started << table;
        });
    db->Close();
    ASSERT_TRUE(outcome.ok);
    const Tables expected = ReadTables(backup);
    QStringList copied;
    for (const datain::CopiedTable& t : outcome.copied) {
        copied << t.table;
        EXPECT_EQ(t.rows, expected[t.table].size()) << t.table.toStdString();
    }
    EXPECT_EQ(copied, datain::CopyOrder());
    // Every table of the backup has rows, so each shows once, in order.
    EXPECT_EQ(started, datain::CopyOrder());
}

}  // namespace
