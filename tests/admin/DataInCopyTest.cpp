// The import's copy of whole stretches of rows in one statement: the rows it
// copies must end up as the rows set field by field would, in the backup's
// order, from a backup of any key and any column order, and a refusal in
// the middle of a stretch leaves the live file as it was.
#include "admin/DataInPlan.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "admin/AdminTestSupport.h"
#include "admin/DataInTestSupport.h"

using namespace dataintest;

namespace {

struct Files {
    QString live;
    QString backup;
};

Files MakeFiles()
{
    Files f{QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat")),
            QDir(testenv::NewFolder()).filePath(QStringLiteral("Tvdata.dat"))};
    MakeLive(f.live);
    MakeBackup(f.backup);
    return f;
}

datain::ImportOutcome Import(const QString& live, const QString& backup, const QString& key = DbPassword())
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword(), true);
    dao::Workspace sourceWs;
    dao::DatabasePtr source = sourceWs.OpenDatabase(backup, key, false, true);
    const datain::ImportOutcome outcome = datain::ImportTables(ws, *db, *source);
    db->Close();
    source->Close();
    return outcome;
}

// The values as the file holds them (a calculated column reads them raw).
QList<QVariantList> Stored(const QString& path, const QString& sql)
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
    QList<QVariantList> rows;
    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row << rs->Value(i);
        rows << row;
    }
    db->Close();
    return rows;
}

// Charges 8 to 11 lie between the backup's 7 and 12; some values are not in
// the form their field stores them, and are stored as the field would store
// them, the rows around them as they are, all in the backup's order.
TEST(DataInCopy, ValuesAreStoredAsTheFieldStoresThemAndTheRowsKeepTheirOrderAndNumbers)
{
    const Files f = MakeFiles();
    const QString charge = QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"维护费\", \"收费日期\") "
                                          "VALUES (%1, 'A0010001', %2, %3)");
    RunOn(f.backup, {charge.arg(8).arg(18.5).arg(QStringLiteral("'2025-03-01'")),
                     charge.arg(9).arg(QStringLiteral("18.3")).arg(QStringLiteral("'2025-3-2'")),
                     charge.arg(10).arg(20).arg(QStringLiteral("'2025-02-30'")),
                     charge.arg(11).arg(16777217).arg(QStringLiteral("NULL")),
                     QStringLiteral("UPDATE \"电视资料\" SET \"报停状态\" = -1, \"暂挂费用\" = 0.1, \"终端数量\" = 2.0")});
    // 2025-02-30 is no day: the field refuses it, and the import with it.
    const datain::ImportOutcome refused = Import(f.live, f.backup);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.table, QStringLiteral("收费资料"));
    EXPECT_EQ(refused.number, dao::errConversion);
    EXPECT_TRUE(refused.description.contains(QStringLiteral("收费日期"))) << refused.description.toStdString();

    RunOn(f.backup, {QStringLiteral("UPDATE \"收费资料\" SET \"收费日期\" = '2025-02-28' WHERE \"收费编号\" = 10")});
    const datain::ImportOutcome outcome = Import(f.live, f.backup);
    ASSERT_TRUE(outcome.ok) << outcome.table.toStdString() << ": " << outcome.description.toStdString();

    const QList<QVariantList> charges =
        Stored(f.live, QStringLiteral("SELECT \"收费编号\" + 0, \"维护费\" + 0, \"收费日期\" || '' FROM \"收费资料\" ORDER BY rowid"));
    const QList<QVariantList> expected = {
        {7, 216, QStringLiteral("2025-01-01")},
        {8, 18.5, QStringLiteral("2025-03-01")},
        {9, double(float(18.3)), QStringLiteral("2025-03-02")},
        {10, 20, QStringLiteral("2025-02-28")},
        {11, double(float(16777217)), QVariant()},
        {12, 18, QStringLiteral("2025-02-01")},
    };
    ASSERT_EQ(charges.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(charges[i][j].toString(), expected[i][j].toString()) << "charge row " << i << " column " << j;
    EXPECT_EQ(Stored(f.live, QStringLiteral("SELECT \"报停状态\" + 0, \"暂挂费用\" + 0, typeof(\"终端数量\") FROM \"电视资料\"")),
              (QList<QVariantList>{{1, double(float(0.1)), QStringLiteral("integer")}}));
}

// A refusal by the engine in the middle of a stretch of rows (a key taken
// twice, a required field left empty) undoes every table, and the counter.
TEST(DataInCopy, ARefusalInTheMiddleOfAStretchLeavesTheLiveFileAsItWas)
{
    const QString recreate = QStringLiteral("CREATE TABLE \"用户_\" (\"流水号\" TEXT(20), \"用户编号\" TEXT(30), \"用户名称\" TEXT(50))");
    const struct {
        const char* name;
        QStringList spoil;
        QString table;
        int number;
        const char* field;
    } cases[] = {
        {"a serial taken twice",
         {recreate,
          QStringLiteral("INSERT INTO \"用户_\" VALUES ('000001', 'A1', '甲'), ('000002', 'A2', '乙'), ('000001', 'A3', '丙'), "
                         "('000004', 'A4', '丁')"),
          QStringLiteral("DROP TABLE \"用户资料\""), QStringLiteral("ALTER TABLE \"用户_\" RENAME TO \"用户资料\"")},
         QStringLiteral("用户资料"), dao::errDuplicateKey, ""},
        {"a required number left empty",
         {recreate,
          QStringLiteral("INSERT INTO \"用户_\" VALUES ('000001', 'A1', '甲'), ('000002', NULL, '乙'), ('000003', 'A3', '丙')"),
          QStringLiteral("DROP TABLE \"用户资料\""), QStringLiteral("ALTER TABLE \"用户_\" RENAME TO \"用户资料\"")},
         QStringLiteral("用户资料"), dao::errRequired, "用户编号"},
        {"a remark too long, after charges that went across",
         {QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"备注\") VALUES (13, 'A1', 'x'), (14, 'A1', '%1'), "
                         "(15, 'A1', 'y')")
              .arg(QString(101, QLatin1Char('r')))},
         QStringLiteral("收费资料"), dao::errFieldTooSmall, "备注"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Files f = MakeFiles();
        RunOn(f.backup, c.spoil);
        const Tables before = ReadTables(f.live);
        const QList<QVariantList> counters = Stored(f.live, QStringLiteral("SELECT name, seq FROM sqlite_sequence ORDER BY name"));

        const datain::ImportOutcome outcome = Import(f.live, f.backup);

        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.table, c.table);
        EXPECT_EQ(outcome.number, c.number) << outcome.description.toStdString();
        EXPECT_TRUE(outcome.description.contains(QString::fromUtf8(c.field))) << outcome.description.toStdString();
        EXPECT_EQ(ReadTables(f.live), before);
        EXPECT_EQ(Stored(f.live, QStringLiteral("SELECT name, seq FROM sqlite_sequence ORDER BY name")), counters);
    }
}

// The backup is read with the key it was opened with, another than the
// live file's or none, and is left as it was, free for any seat.
TEST(DataInCopy, ABackupOfAnotherKeyOrNoneIsReadWithItsOwnAndLeftAsItWas)
{
    for (const QString& key : {QStringLiteral("另一把钥匙"), QString()}) {
        SCOPED_TRACE(key.isEmpty() ? "no key" : "another key");
        const Files f = MakeFiles();
        const QString other = QDir(testenv::NewFolder()).filePath(QStringLiteral("Tvdata.dat"));
        dao::CompactDatabase(f.backup, other, DbPassword(), key);
        const QByteArray bytes = admintest::Bytes(other);

        const datain::ImportOutcome outcome = Import(f.live, other, key);

        ASSERT_TRUE(outcome.ok) << outcome.table.toStdString() << ": " << outcome.description.toStdString();
        Tables expected = ReadTables(f.backup);
        Tables after = ReadTables(f.live);
        expected.remove(QStringLiteral("System"));
        after.remove(QStringLiteral("System"));
        expected.remove(QStringLiteral("SysUser"));   // a password is hashed on its way
        after.remove(QStringLiteral("SysUser"));
        EXPECT_EQ(after, expected);
        EXPECT_EQ(admintest::Bytes(other), bytes);
        dao::Workspace ws;
        EXPECT_NO_THROW(ws.OpenDatabase(other, key, /*exclusive*/ true)->Close());
    }
}

// Fields are matched by name, whatever their order in either file.
TEST(DataInCopy, FieldsInAnotherOrderAreMatchedByName)
{
    const Files f = MakeFiles();
    const QString reordered = QDir(testenv::NewFolder()).filePath(QStringLiteral("Tvdata.dat"));
    ASSERT_TRUE(QFile::copy(f.backup, reordered));
    RunOn(reordered,
          {QStringLiteral("CREATE TABLE \"收费_\" (\"备注\" TEXT(100), \"实缴合计\" SINGLE, \"操作员\" TEXT(50), \"收费日期\" DATE, "
                          "\"维护费\" SINGLE, \"用户编号\" TEXT(30), \"收费编号\" INTEGER PRIMARY KEY AUTOINCREMENT)"),
           QStringLiteral("INSERT INTO \"收费_\" (\"收费编号\", \"用户编号\", \"维护费\", \"收费日期\", \"操作员\", \"实缴合计\", \"备注\") "
                          "SELECT \"收费编号\", \"用户编号\", \"维护费\", \"收费日期\", \"操作员\", \"实缴合计\", \"备注\" FROM \"收费资料\""),
           QStringLiteral("DROP TABLE \"收费资料\""), QStringLiteral("ALTER TABLE \"收费_\" RENAME TO \"收费资料\""),
           QStringLiteral("CREATE TABLE \"区域_\" (\"区域名称\" TEXT(50), \"建设费用\" SINGLE, \"区域代码\" TEXT(10))"),
           QStringLiteral("INSERT INTO \"区域_\" (\"区域代码\", \"区域名称\", \"建设费用\") "
                          "SELECT \"区域代码\", \"区域名称\", \"建设费用\" FROM \"区域代码\""),
           QStringLiteral("DROP TABLE \"区域代码\""), QStringLiteral("ALTER TABLE \"区域_\" RENAME TO \"区域代码\"")});

    const datain::ImportOutcome outcome = Import(f.live, reordered);

    ASSERT_TRUE(outcome.ok) << outcome.table.toStdString() << ": " << outcome.description.toStdString();
    const Tables expected = ReadTables(f.backup);
    const Tables after = ReadTables(f.live);
    EXPECT_EQ(after[QStringLiteral("收费资料")], expected[QStringLiteral("收费资料")]);
    EXPECT_EQ(after[QStringLiteral("区域代码")], expected[QStringLiteral("区域代码")]);
}

}  // namespace
