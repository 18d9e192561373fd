// 导入数据 as the operator runs it from the menu: the questions and the file
// dialog answered, every table read back afterwards.
#include "admin/AdminCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "admin/AdminTestSupport.h"
#include "admin/DataInTestSupport.h"
#include "platform/Dialogs.h"
#include "queries/ChargeStats.h"
#include "core/common/basGlobal.h"
#include "core/db/Backup.h"
#include "support/FakeFrame.h"
#include "support/ForkedSeat.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

using namespace dataintest;
using platform::DialogKind;
using platform::MsgIcon;
using testenv::Notices;

namespace {

const QString kWarning =
    QStringLiteral("此操作将导入原备份数据中的所有数据，此次录入的现数据将被删除，请确认是否继续。");
const QString kConfirm = QStringLiteral("已输入要导入的数据，确定吗？注：确认后此操作将不可撤消！");
const QString kDone = QStringLiteral("成功导入数据，请退出系统重新登陆！");

class DataIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        live = QDir(testenv::NewFolder(QStringLiteral("live"))).filePath(QStringLiteral("tvdata.Dat"));
        backup = QDir(testenv::NewFolder(QStringLiteral("backup"))).filePath(QStringLiteral("Tvdata.dat"));
        MakeLive(live);
        MakeBackup(backup);
        ConnectAsAdministrator(live);
        before = ReadTables(live);
    }
    void TearDown() override
    {
        ModDatabase::CloseDb();
        sCaoZuoYuan.clear();
    }

    // The command with the operator's answers; the requests it made.
    QList<platform::DialogRequest> Import(const QStringList& answers)
    {
        platform::ScriptedDialogs dialogs(answers);
        admin::ImportFromBackup(nullptr);
        EXPECT_EQ(dialogs.Remaining(), 0) << "questions not asked";
        return dialogs.Requests();
    }

    // Nothing written, and the seat still connected and logged in.
    void ExpectLiveUntouched()
    {
        EXPECT_EQ(ReadTables(live), before);
        ASSERT_TRUE(dbMain && dbMain->IsOpen());
        EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), QStringLiteral("管理员"));
        EXPECT_EQ(rSystem->Value(QStringLiteral("ShiGongDan")).toInt(), 77);
        EXPECT_EQ(frame.endedAfterRestore, 0);
    }

    testenv::FakeFrame frame;
    QString live, backup;
    Tables before;
};

TEST_F(DataIn, ABackupWithOverlappingKeysReplacesEveryTableButSystemAndEndsTheRun)
{
    const Tables source = ReadTables(backup);
    Notices notices;
    const auto requests = Import({QStringLiteral("Yes"), backup, QStringLiteral("Yes")});

    // The questions and the dialog as the operator sees them.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].kind, DialogKind::YesNo);
    EXPECT_EQ(requests[0].text, kWarning);
    EXPECT_EQ(requests[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(requests[1].kind, DialogKind::OpenFile);
    EXPECT_EQ(requests[1].title, QStringLiteral("打开要导入备份数据文件"));
    EXPECT_EQ(requests[1].filter, QStringLiteral("备份数据文件|Tvdata.dat|数据文件|*.dat;*.dat|所有文件|*.*"));
    EXPECT_TRUE(requests[1].proposed.isEmpty());
    EXPECT_EQ(requests[2].text, kConfirm);
    EXPECT_EQ(requests[2].icon, MsgIcon::Question);

    const Tables after = ReadTables(live);
    for (const QString& table : datain::CopyOrder()) {
        SCOPED_TRACE(table.toStdString());
        if (table == QStringLiteral("SysUser"))
            continue;
        EXPECT_EQ(after[table], source[table]);
    }
    // The live file's own row of System stays: version, month, counters.
    EXPECT_EQ(after[QStringLiteral("System")], before[QStringLiteral("System")]);

    // Operators: the backup's, a plain password stored hashed, a hashed one
    // and an empty one as they were.
    const Rows& users = after[QStringLiteral("SysUser")];
    const Rows& backupUsers = source[QStringLiteral("SysUser")];
    ASSERT_EQ(users.size(), 3);
    ASSERT_EQ(backupUsers.size(), 3);
    const int password = 5;
    for (int i = 0; i < users.size(); ++i) {
        SCOPED_TRACE(users[i][2].toString().toStdString());
        EXPECT_EQ(users[i].mid(0, password), backupUsers[i].mid(0, password));
    }
    EXPECT_EQ(users[0][password], QVariant(QString()));
    EXPECT_TRUE(OperatorPassword::IsHashed(users[1][password].toString()));
    EXPECT_TRUE(OperatorPassword::Matches(users[1][password], kPlainPassword));
    EXPECT_FALSE(users[1][password].toString().contains(kPlainPassword));
    EXPECT_EQ(users[2][password], backupUsers[2][password]);

    // The charges keep their numbers, and new ones go on from the live file's
    // counter (20), which is ahead of the backup's (15): no number printed on
    // a receipt is handed out again.
    const Rows& charges = after[QStringLiteral("收费资料")];
    ASSERT_EQ(charges.size(), 2);
    EXPECT_EQ(charges[0][0].toInt(), 7);
    EXPECT_EQ(charges[1][0].toInt(), 12);
    {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword());
        auto rs = db->OpenRecordset(QStringLiteral("收费资料"), dao::dbOpenTable);
        rs->AddNew();
        EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 21);
        rs->CancelUpdate();
        db->Close();
    }

    // The log is the backup's: the import writes no row of its own.
    EXPECT_EQ(after[QStringLiteral("上机日志")].size(), 2);

    EXPECT_TRUE(notices.Has(kDone, sndInfo)) << notices.Texts().join('\n').toStdString();
    EXPECT_EQ(frame.endedAfterRestore, 1);
    EXPECT_EQ(frame.panels.value(2), QStringLiteral("-->上机日志"));
    EXPECT_FALSE(OthersHaveItOpen(live));
}

TEST_F(DataIn, ARowTheLiveTableRefusesUndoesEverythingAndNamesItsTable)
{
    struct Case {
        const char* name;
        QStringList spoil;   // run on the backup
        QString table;
    };
    const Case cases[] = {
        {"a text too long for its column",
         {QStringLiteral("UPDATE \"用户资料\" SET \"用户名称\" = '%1' WHERE \"流水号\" = '000002'")
              .arg(QString(60, QChar(0x540D)))},
         QStringLiteral("用户资料")},
        {"a required field left empty",
         {QStringLiteral("CREATE TABLE \"销户资料_\" (\"用户编号\" TEXT(32), \"原用户\" TEXT(50), \"原地址\" TEXT(100), \"销户日期\" DATE)"),
          QStringLiteral("INSERT INTO \"销户资料_\" SELECT * FROM \"销户资料\""),
          QStringLiteral("INSERT INTO \"销户资料_\" (\"原用户\") VALUES ('无编号')"),
          QStringLiteral("DROP TABLE \"销户资料\""),
          QStringLiteral("ALTER TABLE \"销户资料_\" RENAME TO \"销户资料\"")},
         QStringLiteral("销户资料")},
        {"a charge number the counter cannot go on from",
         {QStringLiteral("UPDATE \"收费资料\" SET \"收费编号\" = 9223372036854775807 WHERE \"收费编号\" = 12")},
         QStringLiteral("收费资料")},
        {"a number that is no number, in the last table",
         {QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"是否完成\") VALUES ('张三', 'abc')")},
         QStringLiteral("上机日志")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString spoilt = QDir(testenv::NewFolder(QStringLiteral("spoilt"))).filePath(QStringLiteral("Tvdata.dat"));
        ASSERT_TRUE(QFile::copy(backup, spoilt));
        RunOn(spoilt, c.spoil);

        Notices notices;
        Import({QStringLiteral("Yes"), spoilt, QStringLiteral("Yes")});

        ExpectLiveUntouched();
        ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
        EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("导入数据表 '") + c.table + QStringLiteral("'时出错")))
            << notices.list.front().text.toStdString();
        EXPECT_EQ(notices.list.front().sound, sndError);
    }
}

// A backup in which a write was cut off (its journal beside it) is read as
// it stood before that write, and is not written itself: neither the file
// nor its journal changes.
TEST_F(DataIn, ABackupWithAJournalBesideItIsImportedAsItWasAndLeftUntouched)
{
    admintest::CutOffWrite(backup);
    const QString journal = backup + QStringLiteral("-journal");
    const QByteArray bytes = admintest::Bytes(backup);
    const QByteArray journalBytes = admintest::Bytes(journal);
    ASSERT_FALSE(journalBytes.isEmpty());

    Notices notices;
    Import({QStringLiteral("Yes"), backup, QStringLiteral("Yes")});

    EXPECT_EQ(admintest::Bytes(backup), bytes);
    EXPECT_EQ(admintest::Bytes(journal), journalBytes);
    EXPECT_TRUE(notices.Has(kDone, sndInfo)) << notices.Texts().join('\n').toStdString();
    const Rows areas = ReadTables(live)[QStringLiteral("区域代码")];
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas[0][0], QVariant(QStringLiteral("Q001")));
}

TEST_F(DataIn, ABackupLackingATableIsRefusedBeforeAnyQuestionOfWriting)
{
    RunOn(backup, {QStringLiteral("DROP TABLE \"PrintRecord\"")});
    Notices notices;
    const auto requests = Import({QStringLiteral("Yes"), backup});

    EXPECT_EQ(requests.size(), 2);
    ExpectLiveUntouched();
    ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
    EXPECT_TRUE(notices.list.front().text.contains(QStringLiteral("'PrintRecord'")));
}

TEST_F(DataIn, EndsWithNothingWrittenWhenTheOperatorStopsOrTheFileCannotServe)
{
    const QString otherKey = QDir(testenv::NewFolder(QStringLiteral("other"))).filePath(QStringLiteral("Tvdata.dat"));
    CreateEmptyDatabase(otherKey, QStringLiteral("another key"));
    struct Case {
        const char* name;
        QStringList answers;
        int asked;
        QString notice;   // the start of the one notice, or none
    };
    const Case cases[] = {
        {"No to the first question", {QStringLiteral("No")}, 1, QString()},
        {"the file dialog cancelled", {QStringLiteral("Yes"), QStringLiteral("<cancel>")}, 2, QString()},
        {"No to the final question", {QStringLiteral("Yes"), backup, QStringLiteral("No")}, 3, QString()},
        {"the live file itself", {QStringLiteral("Yes"), live}, 2,
         QStringLiteral("所选文件就是当前使用的数据库,不能导入!")},
        {"the live file by another spelling", {QStringLiteral("Yes"), QFileInfo(live).absolutePath() + QStringLiteral("/./TVDATA.dat")}, 2,
         QStringLiteral("所选文件就是当前使用的数据库,不能导入!")},
        {"a file of another key", {QStringLiteral("Yes"), otherKey}, 2,
         QStringLiteral("不能用数据库密码打开文件 '") + otherKey + QStringLiteral("',不能导入数据!(")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Notices notices;
        const auto requests = Import(c.answers);
        EXPECT_EQ(requests.size(), c.asked);
        ExpectLiveUntouched();
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
            EXPECT_TRUE(notices.list.front().text.startsWith(c.notice)) << notices.list.front().text.toStdString();
        }
    }
}

TEST_F(DataIn, IsRefusedWhileAnotherSeatIsConnected)
{
    testenv::ForkedSeat seat([this](int in, int out) {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword());
        testenv::ForkedSeat::Tell(out, 'o');
        testenv::ForkedSeat::Hear(in);
        db->Close();
        return 0;
    });
    ASSERT_EQ(seat.Receive(), 'o');

    Notices notices;
    const auto requests = Import({QStringLiteral("Yes"), backup, QStringLiteral("Yes")});
    seat.Send('x');
    EXPECT_EQ(seat.Wait(), 0);

    EXPECT_EQ(requests.size(), 3);
    ExpectLiveUntouched();
    ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
    EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("其它用户正在使用数据 '") + live + QStringLiteral("',")))
        << notices.list.front().text.toStdString();
    EXPECT_EQ(notices.list.front().sound, sndWarning);
}

// The operators' names come in as the grid of operators stores them; a
// backup with a name the login list would show like another's is refused,
// naming the row, and the live file keeps every row.
TEST_F(DataIn, AnOperatorsNameThatLooksLikeAnotherRefusesTheBackupNamingItsRow)
{
    struct Case {
        const char* name;
        QString spoilt;   // the name of a fourth operator, 04
        QString says;     // in the notice, after the table
    };
    const Case cases[] = {
        {"a zero-width space after it", QStringLiteral("管理员\u200B"),
         QStringLiteral("第4行(编号 '04')的姓名含有看不见的字符(U+200B)")},
        {"a direction mark in front", QStringLiteral("\u200E管理员"),
         QStringLiteral("第4行(编号 '04')的姓名含有看不见的字符(U+200E)")},
        {"an accent after it", QStringLiteral("管理员\u0301"),
         QStringLiteral("第4行(编号 '04')的姓名含有单独的附加符号(U+0301)")},
        {"blanks around it", QStringLiteral(" 管理员 "),
         QStringLiteral("第4行(编号 '04')的姓名 '管理员' 与第1行(编号 '01')的 '管理员' 重复")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString spoilt = QDir(testenv::NewFolder(QStringLiteral("names"))).filePath(QStringLiteral("Tvdata.dat"));
        ASSERT_TRUE(QFile::copy(backup, spoilt));
        RunOn(spoilt, {QStringLiteral("INSERT INTO \"SysUser\" (\"编号\", \"权限级别\", \"姓名\", \"Password\") "
                                      "VALUES ('04', '收费员', ?, '')")},
              {{c.spoilt}});

        Notices notices;
        Import({QStringLiteral("Yes"), spoilt, QStringLiteral("Yes")});

        ExpectLiveUntouched();
        ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
        EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("导入数据表 'SysUser'时出错")))
            << notices.list.front().text.toStdString();
        EXPECT_TRUE(notices.list.front().text.contains(c.says)) << notices.list.front().text.toStdString();
        EXPECT_EQ(notices.list.front().sound, sndError);
    }
}

TEST_F(DataIn, OperatorsNamesAreStoredComposedAndTrimmed)
{
    RunOn(backup, {QStringLiteral("UPDATE \"SysUser\" SET \"姓名\" = ? WHERE \"编号\" = '02'"),
                   QStringLiteral("UPDATE \"SysUser\" SET \"姓名\" = ? WHERE \"编号\" = '03'")},
          {{QStringLiteral(" 张三 ")}, {QStringLiteral("Jose\u0301")}});
    Notices notices;
    Import({QStringLiteral("Yes"), backup, QStringLiteral("Yes")});

    EXPECT_TRUE(notices.Has(kDone, sndInfo)) << notices.Texts().join('\n').toStdString();
    const Tables after = ReadTables(live);
    QStringList names;
    for (const QVariantList& user : after[QStringLiteral("SysUser")])
        names << user[2].toString();
    EXPECT_EQ(names, QStringList({QStringLiteral("管理员"), QStringLiteral("张三"), QStringLiteral("Jos\u00E9")}));
}

// An operator whose name the import spells anew takes his rows with him:
// his charges, his log and the discount codes he authorised read the new
// spelling, so the statistics by operator and the undo of his newest charge
// (his own only) find what he took before. A backup refused further on
// leaves every table as it was, renamed rows included.
TEST_F(DataIn, ARenamedOperatorsChargesLogAndDiscountCodesTakeHisNewName)
{
    // The backup's spellings: a blank in front, letters not composed, a Thai
    // name (its marks on its letters) with a blank behind.
    const QString zhang = QStringLiteral(" 张三");
    const QString jose = QStringLiteral("Jose\u0301");
    const QString somsak = QStringLiteral("\u0E2A\u0E21\u0E28\u0E31\u0E01\u0E14\u0E34\u0E4C ");
    RunOn(backup,
          {QStringLiteral("UPDATE \"SysUser\" SET \"姓名\" = ?1 WHERE \"编号\" = '02'"),
           QStringLiteral("UPDATE \"SysUser\" SET \"姓名\" = ?1 WHERE \"编号\" = '03'"),
           QStringLiteral("INSERT INTO \"SysUser\" (\"编号\", \"权限级别\", \"姓名\", \"Password\") VALUES ('04', '收费员', ?1, '')"),
           QStringLiteral("UPDATE \"收费资料\" SET \"操作员\" = ?1"),
           QStringLiteral("INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"实缴合计\", \"收费日期\", \"操作员\") VALUES "
                          "(13, 'A0010001', 30, '2025-03-01', ?1), (14, 'A0010001', 40, '2025-03-02', ?2), "
                          "(15, 'A0010002', 50, '2025-03-03', ?3), (16, 'A0010002', 60, '2025-03-04', ' 老赵')"),
           QStringLiteral("UPDATE \"上机日志\" SET \"操作员\" = ?1"),
           QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"操作\", \"是否完成\", \"时间\") VALUES "
                          "(?1, '电视缴费', 1, '2025-03-01 09:00:00'), (?2, '电视缴费', 1, '2025-03-03 09:00:00')"),
           QStringLiteral("UPDATE \"youhui\" SET \"授权人\" = ?1"),
           QStringLiteral("INSERT INTO \"youhui\" (\"授权码\", \"用户流水号\", \"优惠金额\", \"备注\", \"授权人\") "
                          "VALUES ('54321', '000002', 10, '新用户', ?1)")},
          {{zhang}, {jose}, {somsak}, {zhang}, {QStringLiteral("JOSE\u0301"), jose, somsak}, {zhang}, {jose, somsak},
           {zhang}, {somsak}});

    // Refused in the last table, after every renamed row is written.
    const QString spoilt = QDir(testenv::NewFolder(QStringLiteral("spoilt"))).filePath(QStringLiteral("Tvdata.dat"));
    ASSERT_TRUE(QFile::copy(backup, spoilt));
    RunOn(spoilt, {QStringLiteral("INSERT INTO \"上机日志\" (\"操作员\", \"是否完成\") VALUES (' 张三', 'abc')")});
    {
        Notices notices;
        Import({QStringLiteral("Yes"), spoilt, QStringLiteral("Yes")});
        ExpectLiveUntouched();
        ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
        EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("导入数据表 '上机日志'时出错")))
            << notices.list.front().text.toStdString();
    }

    Notices notices;
    Import({QStringLiteral("Yes"), backup, QStringLiteral("Yes")});
    ASSERT_TRUE(notices.Has(kDone, sndInfo)) << notices.Texts().join('\n').toStdString();

    const QString zhangNow = QStringLiteral("张三");
    const QString joseNow = QStringLiteral("Jos\u00E9");
    const QString somsakNow = somsak.trimmed();
    const Tables after = ReadTables(live);
    QStringList operators, takenBy, loggedBy, authorisedBy;
    for (const QVariantList& row : after[QStringLiteral("SysUser")])
        operators << row[2].toString();
    for (const QVariantList& row : after[QStringLiteral("收费资料")])
        takenBy << row[0].toString() + QLatin1Char(':') + row[18].toString();
    for (const QVariantList& row : after[QStringLiteral("上机日志")])
        loggedBy << row[0].toString();
    for (const QVariantList& row : after[QStringLiteral("youhui")])
        authorisedBy << row[4].toString();
    EXPECT_EQ(operators, QStringList({QStringLiteral("管理员"), zhangNow, joseNow, somsakNow}));
    // The charge under another case of A-Z is his as the statistics counted
    // it; the name of no operator stays as it was.
    EXPECT_EQ(takenBy, QStringList({QStringLiteral("7:") + zhangNow, QStringLiteral("12:") + zhangNow,
                                    QStringLiteral("13:") + joseNow, QStringLiteral("14:") + joseNow,
                                    QStringLiteral("15:") + somsakNow, QStringLiteral("16: 老赵")}));
    EXPECT_EQ(loggedBy, QStringList({zhangNow, zhangNow, joseNow, somsakNow}));
    EXPECT_EQ(authorisedBy, QStringList({zhangNow, somsakNow}));

    // The program has ended: the next run reads the file afresh. 收费统计表
    // of the operators as the login list names them: every charge is in its
    // operator's row, none left over under an old spelling.
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword(), false, true);
    const queries::StatsTable stats =
        queries::OperatorStats(*db, {QDate(2025, 1, 1), QDate(2025, 12, 31)}, operators);
    QStringList rows;
    for (const queries::StatsRow& row : stats.rows)
        rows << QStringLiteral("%1:%2:%3").arg(row.sums.count).arg(row.sums.amounts.back()).arg(row.name);
    EXPECT_EQ(rows, QStringList({QStringLiteral("0:0:管理员"), QStringLiteral("2:234:") + zhangNow,
                                 QStringLiteral("2:70:") + joseNow, QStringLiteral("1:50:") + somsakNow,
                                 QStringLiteral("1:60: 老赵")}));
    // The undo takes back a subscriber's newest charge only for the operator
    // whose name it holds, letter for letter.
    auto newest = db->OpenRecordset(QStringLiteral("SELECT \"操作员\" FROM \"收费资料\" WHERE \"用户编号\" = "
                                                   "'A0010001' ORDER BY \"收费编号\" DESC LIMIT 1"),
                                    dao::dbOpenSnapshot);
    EXPECT_EQ(newest->Value(0).toString(), joseNow);
    newest->Close();
    db->Close();
}

// Another process reading the backup (a copy being made, a second seat
// looking into it) neither stops the import nor is stopped by it, and the
// backup is never written: not a byte of it changes.
TEST_F(DataIn, AReaderOfTheBackupStopsNothingAndTheBackupStaysByteForByte)
{
    const QByteArray bytes = admintest::Bytes(backup);
    testenv::ForkedSeat reader([this](int in, int out) {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(backup, DbPassword(), false, true);
        auto* raw = static_cast<sqlite3*>(db->Handle());
        if (sqlite3_exec(raw, "BEGIN; SELECT count(*) FROM \"SysUser\";", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
        testenv::ForkedSeat::Tell(out, 'r');
        testenv::ForkedSeat::Hear(in);
        // Still reading in the same transaction once the import is through.
        const int read = sqlite3_exec(raw, "SELECT count(*) FROM \"区域代码\"; COMMIT;", nullptr, nullptr, nullptr);
        db->Close();
        return read == SQLITE_OK ? 0 : 2;
    });
    ASSERT_EQ(reader.Receive(), 'r');

    Notices notices;
    Import({QStringLiteral("Yes"), backup, QStringLiteral("Yes")});
    reader.Send('x');
    EXPECT_EQ(reader.Wait(), 0);

    EXPECT_TRUE(notices.Has(kDone, sndInfo)) << notices.Texts().join('\n').toStdString();
    EXPECT_EQ(frame.endedAfterRestore, 1);
    EXPECT_EQ(ReadTables(live)[QStringLiteral("区域代码")], ReadTables(backup)[QStringLiteral("区域代码")]);
    EXPECT_EQ(admintest::Bytes(backup), bytes);
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("-journal")));
}

TEST_F(DataIn, AnOperatorWithoutTheRightOfRightsIsRefusedBeforeAnyQuestion)
{
    RunOn(live, {QStringLiteral("UPDATE \"权限设置\" SET \"权限设置\" = 0 WHERE \"权限级别\" = '管理员'")});
    ConnectAsAdministrator(live);
    before = ReadTables(live);

    Notices notices;
    const auto requests = Import({});
    EXPECT_TRUE(requests.isEmpty());
    ExpectLiveUntouched();
    EXPECT_TRUE(notices.Has(QStringLiteral("对不起，您无'权限设置'权限!请通过管理员为您设置该权限!"), sndError))
        << notices.Texts().join('\n').toStdString();
}

}  // namespace
