// The import's one transaction without its window: how the fields of a
// backup of another shape are matched, and what an empty table does.
#include "admin/DataInPlan.h"

#include <QDir>

#include <gtest/gtest.h>

#include "admin/DataInTestSupport.h"

using namespace dataintest;

namespace {

// One case of the field-matching test: the statements that reshape the backup before the import,
// the one live table read back afterwards, and the rows that table must then hold, field by field
// in rowid order.
struct Shape {
    const char* name;
    QStringList backupChange;   // run on the backup first
    QString table;
    Rows expected;              // the live table afterwards
};

// Each shape gets a fresh live file and a fresh backup, so one case's reshaping never carries into
// the next. The import runs straight through ImportTables, with no questions or file dialog.
TEST(DataInWrite, FieldsAreMatchedByNameAndAnEmptyTableEmptiesTheLiveOne)
{
    // The first case rebuilds PrintRecord with only its first two fields and 区域代码 with only its
    // two NOT NULL fields. The live table's third PrintRecord field then comes out 0, and the
    // three 区域代码 fields the backup lacks come out Null; the PrintRecord branch below checks both.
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
        // Runs on the backup only, so the live table keeps its own fields and the import must map
        // between the two shapes by field name.
        RunOn(backup, s.backupChange);

        dao::Workspace ws;
        // The live file is opened with the third argument true, unlike the reading connections in
        // ReadTables. The backup is opened the same way ReadTables opens files.
        dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword(), true);
        dao::Workspace sourceWs;
        dao::DatabasePtr source = sourceWs.OpenDatabase(backup, DbPassword(), false, true);
        const datain::ImportOutcome outcome = datain::ImportTables(ws, *db, *source);
        db->Close();
        source->Close();

        ASSERT_TRUE(outcome.ok) << outcome.table.toStdString() << ": " << outcome.description.toStdString();
        // All 16 tables of CopyOrder are reported as copied, whether reshaped, given an extra
        // field or left empty.
        ASSERT_EQ(outcome.copied.size(), 16);
        const Tables after = ReadTables(live);
        EXPECT_EQ(after[s.table], s.expected);
        if (s.table == QStringLiteral("PrintRecord")) {
            // Checked here because the first case reshapes both PrintRecord and 区域代码: the live
            // 区域代码 keeps five fields and gets only the backup's one row, Q009.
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
        // Each copied table's row count must equal the number of rows the backup's table holds.
        EXPECT_EQ(t.rows, expected[t.table].size()) << t.table.toStdString();
    }
    EXPECT_EQ(copied, datain::CopyOrder());
    // Every table of the backup has rows, so each shows once, in order.
    EXPECT_EQ(started, datain::CopyOrder());
}

// The counter of the charges, read without moving it.
qint64 ChargeCounter(const QString& path)
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '收费资料'"),
                                dao::dbOpenSnapshot);
    // No sqlite_sequence row for 收费资料 reads as 0, as after the case that deletes every sequence
    // row.
    const qint64 seq = rs->Eof() ? 0 : rs->Value(0).toLongLong();
    db->Close();
    return seq;
}

// The number the live file hands out next for a new charge.
qint64 NextChargeNumber(const QString& live)
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword());
    // AddNew on the table recordset fills in the next 收费编号, which is read and then discarded by
    // CancelUpdate, so no charge row is written.
    auto rs = db->OpenRecordset(QStringLiteral("收费资料"), dao::dbOpenTable);
    rs->AddNew();
    const qint64 next = rs->Value(QStringLiteral("收费编号")).toLongLong();
    rs->CancelUpdate();
    db->Close();
    return next;
}

// The live file has handed out charges 1 to 20; the backup holds charges 7
// and 12 with its counter at 15.
TEST(DataInWrite, TheCounterGoesOnFromTheLargerOfTheLiveOnesAndTheBackupsAndItsNumbersStayInRange)
{
    struct Case {
        const char* name;
        QStringList live;     // run on the live file first
        QStringList backup;   // run on the backup first
        // For example, live counter 20 and backup counter 15 give the larger, 20, so the next
        // number is 21. A backup counter of 30 gives 31.
        qint64 next;          // the next charge number, or 0: the import is refused
    };
    const QString seq = QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = '收费资料'");
    const QString number = QStringLiteral("UPDATE \"收费资料\" SET \"收费编号\" = %1 WHERE \"收费编号\" = 12");
    // An emptied live file has no counter row, so the backup's 15 leads and the next number is 16.
    // A charge at 2147483646 still leaves room for 2147483647. A charge or counter at 2147483647
    // would need a number past the Long range, so that import is refused, as is any number outside
    // the Long range at either end.
    const Case cases[] = {
        {"the live file has gone further than the backup", {}, {}, 21},
        {"the backup has gone further than the live file", {}, {seq.arg(30)}, 31},
        {"an empty backup table keeps its counter", {}, {QStringLiteral("DELETE FROM \"收费资料\""), seq.arg(25)}, 26},
        {"a live file that never took a charge",
         {QStringLiteral("DELETE FROM \"收费资料\""), QStringLiteral("DELETE FROM sqlite_sequence")}, {}, 16},
        {"the last number a Long counter can go on from", {}, {number.arg(2147483646)}, 2147483647},
        {"a number at the end of a Long", {}, {number.arg(2147483647)}, 0},
        {"a number beyond a Long", {}, {number.arg(QStringLiteral("9223372036854775807"))}, 0},
        {"a number below a Long", {}, {number.arg(QStringLiteral("-2147483649"))}, 0},
        {"a counter at the end of a Long", {}, {seq.arg(2147483647)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString live = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
        const QString backup = QDir(testenv::NewFolder()).filePath(QStringLiteral("Tvdata.dat"));
        MakeLive(live);
        MakeBackup(backup);
        RunOn(live, c.live);
        RunOn(backup, c.backup);
        const Tables before = ReadTables(live);
        const qint64 counterBefore = ChargeCounter(live);

        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword(), true);
        dao::Workspace sourceWs;
        dao::DatabasePtr source = sourceWs.OpenDatabase(backup, DbPassword(), false, true);
        const datain::ImportOutcome outcome = datain::ImportTables(ws, *db, *source);
        db->Close();
        source->Close();

        // A refused import names 收费资料 and the field 收费编号. The counter is compared on its own
        // because ReadTables reads no sqlite_sequence.
        if (c.next == 0) {
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.table, QStringLiteral("收费资料"));
            EXPECT_TRUE(outcome.description.contains(QStringLiteral("收费编号"))) << outcome.description.toStdString();
            // All or nothing: the live rows and the live counter as they were.
            EXPECT_EQ(ReadTables(live), before);
            EXPECT_EQ(ChargeCounter(live), counterBefore);
        } else {
            ASSERT_TRUE(outcome.ok) << outcome.table.toStdString() << ": " << outcome.description.toStdString();
            EXPECT_EQ(NextChargeNumber(live), c.next);
        }
    }
}

}  // namespace
