// The connection: the standing recordsets, the upgrade of an old database in
// one transaction, and what each step returns. The steps show nothing and
// ask nothing of the frame: the login shows the notices (tests/shell).
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace dao;

namespace {

const char* const kNewFees[] = {"迁移费", "报停费", "复机费", "过户费", "恢复费", "补卡费", "销户费"};

class Connection : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        path = QDir(testenv::NewFolder(QStringLiteral("conn"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        sDataPath = path;
    }
    void TearDown() override
    {
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
        if (wsMain)
            wsMain->Close();
    }

    // Turns the fresh file into one of an older version: 电视费用 without the
    // per-level business fees (except those in `keep`), and Ver as given.
    // Every level gets 维护费 12.5 so the rows can be followed.
    void makeOld(const QString& ver, const QStringList& keep = {})
    {
        Workspace ws;
        DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        QString cols = QStringLiteral(R"("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费","优惠额计算方式","滞纳金计算方式","说明")");
        QString decl = QStringLiteral(R"("级别代码" TEXT(10) NOT NULL COLLATE NOCASE, "级别名称" TEXT(50) NOT NULL COLLATE NOCASE,
            "初装费" SINGLE, "维护费" SINGLE, "付终端初装费" SINGLE, "付终端维护费" SINGLE,
            "优惠额计算方式" TEXT(255), "滞纳金计算方式" TEXT(255), "说明" TEXT(100))");
        for (const QString& k : keep) {
            cols += QLatin1Char(',') + QuoteIdent(k);
            decl += QStringLiteral(", %1 SINGLE").arg(QuoteIdent(k));
        }
        db->Execute(QStringLiteral("CREATE TABLE \"电视费用_旧\" (%1)").arg(decl));
        db->Execute(QStringLiteral("INSERT INTO \"电视费用_旧\" (%1) SELECT %1 FROM \"电视费用\"").arg(cols));
        db->Execute(QStringLiteral("DROP TABLE \"电视费用\""));
        db->Execute(QStringLiteral("ALTER TABLE \"电视费用_旧\" RENAME TO \"电视费用\""));
        db->Execute(QStringLiteral("UPDATE \"电视费用\" SET \"维护费\" = 12.5"));
        db->Execute(QStringLiteral("UPDATE \"System\" SET \"Ver\" = ?"), {ver});
        db->Close();
    }

    // What the file holds, read through a connection of its own.
    QString storedVersion()
    {
        Workspace ws;
        DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
        return db->OpenRecordset(QStringLiteral("System"), dbOpenSnapshot)->Value(QStringLiteral("Ver")).toString();
    }
    QStringList feeFields()
    {
        Workspace ws;
        DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
        QStringList names;
        const std::optional<TableDef> def = db->GetTableDef(QStringLiteral("电视费用"));
        for (const FieldDef& f : def->Fields)
            names << f.Name;
        return names;
    }

    // Nothing of the connection reaches the screen or the frame.
    void expectNothingShown() const
    {
        EXPECT_TRUE(notices.list.empty()) << notices.list.front().text.toStdString();
        EXPECT_EQ(frame.splashClosed, 0);
        EXPECT_EQ(frame.runEnded, 0);
    }

    QString path;
    testenv::Notices notices;
    testenv::FakeFrame frame;
};

using ModDatabase::DbState;

int errorNumber(const ModDatabase::Outcome& o)
{
    return o.ErrorNumber();
}

TEST_F(Connection, OpensTheStandingRecordsets)
{
    ASSERT_EQ(ModDatabase::ConnectDb().state, DbState::Ready);
    for (const auto& rs : {rSystem, rSysUser, rQuanXian, rRiZhi, rPrintSetup, rQiYi, rXiaoQi})
        ASSERT_TRUE(rs);
    EXPECT_EQ(rSystem->Type(), dbOpenTable);
    EXPECT_EQ(rSysUser->Type(), dbOpenDynaset);
    EXPECT_EQ(rQuanXian->Type(), dbOpenSnapshot);
    EXPECT_EQ(rRiZhi->Type(), dbOpenDynaset);
    EXPECT_EQ(rPrintSetup->Type(), dbOpenDynaset);
    EXPECT_EQ(rQiYi->Type(), dbOpenTable);
    EXPECT_EQ(rXiaoQi->Type(), dbOpenTable);
    // The districts are searched by their code.
    rXiaoQi->SetIndex(QStringLiteral("小区代码"));
    EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), QStringLiteral("管理员"));
    EXPECT_EQ(rSystem->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
    expectNothingShown();
}

// The version decides; only a database at 7.35 or lower is upgraded, and the
// upgrade is whole or not at all.
struct VersionCase {
    const char* name;
    const char* ver;
    QStringList keep;      // per-level fees the old table already has
    DbState connect;       // what ConnectDb returns
    DbState upgrade;       // then what UpgradeDbVersion returns (NeedsUpgrade: not run)
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionCheck : public Connection, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheck, UpgradesOnlyOldDatabasesAndNeverHalfWay)
{
    const VersionCase& c = GetParam();
    const QString ver = QString::fromUtf8(c.ver);
    if (ver != QStringLiteral("7.63"))
        makeOld(ver, c.keep);
    const QStringList fieldsBefore = feeFields();

    EXPECT_EQ(ModDatabase::ConnectDb().state, c.connect);
    if (c.connect == DbState::Ready) {
        EXPECT_TRUE(rSysUser && rXiaoQi);
    }
    if (c.connect == DbState::NeedsUpgrade) {
        // Until the upgrade only the database and rSystem are open.
        EXPECT_TRUE(dbMain->IsOpen());
        EXPECT_EQ(ModDatabase::CheckDbVersion().state, DbState::NeedsUpgrade);
        EXPECT_EQ(ModDatabase::UpgradeDbVersion().state, c.upgrade);
    }

    if (c.upgrade == DbState::Upgraded) {
        EXPECT_EQ(storedVersion(), QStringLiteral("7.63"));
        // Every existing level holds 0 in each new field; the rest is kept.
        auto rs = dbMain->OpenRecordset(QStringLiteral("电视费用"), dbOpenSnapshot);
        int rows = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++rows) {
            for (const char* f : kNewFees)
                EXPECT_EQ(rs->Value(QString::fromUtf8(f)), QVariant(0.0f)) << f;
            EXPECT_FLOAT_EQ(rs->Value(QStringLiteral("维护费")).toFloat(), 12.5f);
        }
        EXPECT_EQ(rows, 3);
        // The System recordset is open again and reads the new version.
        EXPECT_EQ(rSystem->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
        EXPECT_EQ(ModDatabase::CheckDbVersion().state, DbState::Ready);
        EXPECT_EQ(ModDatabase::OpenStandingRecordsets().state, DbState::Ready);
        EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), QStringLiteral("管理员"));
    } else {
        EXPECT_EQ(storedVersion(), ver);
        EXPECT_EQ(feeFields(), fieldsBefore);   // not one field was added
    }
    expectNothingShown();
}

INSTANTIATE_TEST_SUITE_P(
    Ver, VersionCheck,
    ::testing::Values(
        VersionCase{"v735", "7.35", {}, DbState::NeedsUpgrade, DbState::Upgraded},
        VersionCase{"v736", "7.36", {}, DbState::Ready, DbState::NeedsUpgrade},
        VersionCase{"v763", "7.63", {}, DbState::Ready, DbState::NeedsUpgrade},
        VersionCase{"emptyText", "", {}, DbState::NeedsUpgrade, DbState::Upgraded},
        VersionCase{"notANumber", "V7", {}, DbState::NeedsUpgrade, DbState::Upgraded},
        // A field of the upgrade is already there: the fields before it must
        // not stay behind, nor may the version change.
        VersionCase{"alreadyHasFirstField", "7.35", {QStringLiteral("迁移费")}, DbState::NeedsUpgrade, DbState::TooOld},
        VersionCase{"alreadyHasSixthField", "7.35", {QStringLiteral("补卡费")}, DbState::NeedsUpgrade, DbState::TooOld}),
    [](const auto& info) { return std::string(info.param.name); });

// Another seat holding the write lock while the upgrade runs is a lock, not
// an old version: the error comes back as 3260, the file is untouched, and
// the upgrade goes through once the other seat is done.
TEST_F(Connection, ALockDuringTheUpgradeIsALockNotAnOldVersion)
{
    makeOld(QStringLiteral("7.35"));
    ASSERT_EQ(ModDatabase::ConnectDb().state, DbState::NeedsUpgrade);
    wsMain->SetBusyTimeout(50);

    Workspace other;
    DatabasePtr otherDb = other.OpenDatabase(path, DbPassword());
    other.BeginTrans();
    otherDb->Execute(QStringLiteral("UPDATE \"System\" SET \"ShiGongDan\" = 1"));   // holds the write lock

    const ModDatabase::Outcome locked = ModDatabase::UpgradeDbVersion();
    EXPECT_EQ(locked.state, DbState::Failed);
    EXPECT_EQ(errorNumber(locked), errLocked);
    EXPECT_FALSE(wsMain->InTransaction());
    other.Rollback();
    otherDb->Close();
    EXPECT_EQ(storedVersion(), QStringLiteral("7.35"));

    // rSystem was left open by the failed attempt: the next one works.
    EXPECT_EQ(ModDatabase::UpgradeDbVersion().state, DbState::Upgraded);
    EXPECT_EQ(storedVersion(), QStringLiteral("7.63"));
    expectNothingShown();
}

// The failures of the open itself are the engine's, handed back with their
// numbers for the error reporter.
struct OpenFailure {
    const char* name;
    std::function<void(const QString& path)> spoil;
    int number;   // 0: any DaoError
};

void PrintTo(const OpenFailure& c, std::ostream* os)
{
    *os << c.name;
}

class OpenFails : public Connection, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFails, ReturnsTheEnginesError)
{
    GetParam().spoil(path);
    const ModDatabase::Outcome o = ModDatabase::ConnectDb();
    EXPECT_EQ(o.state, DbState::Failed);
    const int number = errorNumber(o);
    EXPECT_GT(number, 0);
    if (GetParam().number) {
        EXPECT_EQ(number, GetParam().number);
    }
    expectNothingShown();
}

INSTANTIATE_TEST_SUITE_P(
    Open, OpenFails,
    ::testing::Values(
        OpenFailure{"wrongPassword",
                    [](const QString&) {
                        SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), QStringLiteral("DbPassword"),
                                    QStringLiteral("11112222333344"));
                    },
                    errWrongPassword},
        OpenFailure{"missingFile", [](const QString& p) { QFile::remove(p); }, errFileNotFound},
        // A database of another program: reported as such, not as a wrong password.
        OpenFailure{"plainSqliteFile",
                    [](const QString& p) {
                        QFile::remove(p);
                        CreateEmptyDatabase(p, QString());
                    },
                    errNotOurDatabase},
        OpenFailure{"notADatabase",
                    [](const QString& p) {
                        QFile::remove(p);
                        QFile f(p);
                        f.open(QIODevice::WriteOnly);
                        f.write(QByteArray(4096, 'x'));
                    },
                    0},   // to a keyed open, garbage may as well be a wrong password
        OpenFailure{"emptyPath", [](const QString&) { sDataPath.clear(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// While another seat compacts or restores the database it holds the file
// alone: a seat that starts meanwhile is refused as "in use" and may simply
// try again.
TEST_F(Connection, ASeatRefusedDuringMaintenanceMayTryAgain)
{
    {
        ExclusiveFile maintenance(path);
        const ModDatabase::Outcome o = ModDatabase::ConnectDb();
        EXPECT_EQ(o.state, DbState::Failed);
        EXPECT_EQ(errorNumber(o), errInUse);
    }
    expectNothingShown();
    EXPECT_EQ(ModDatabase::ConnectDb().state, DbState::Ready);
}

TEST_F(Connection, ASecondConnectionReplacesEveryObject)
{
    ASSERT_EQ(ModDatabase::ConnectDb().state, DbState::Ready);
    rSysUser->MoveLast();
    const RecordsetPtr oldUser = rSysUser;
    const DatabasePtr oldDb = dbMain;

    // Another database, told apart by its work-order counter.
    const QString other = QDir(testenv::NewFolder()).filePath(QStringLiteral("other.Dat"));
    CreateEmptyDatabase(other, DbPassword());
    {
        Workspace ws;
        DatabasePtr db = ws.OpenDatabase(other, DbPassword());
        db->Execute(QStringLiteral("UPDATE \"System\" SET \"ShiGongDan\" = 4242"));
        db->Execute(QStringLiteral(R"(INSERT INTO "SysUser" ("编号","姓名","Password") VALUES ('00','甲','x'))"));
        db->Close();
    }
    sDataPath = other;
    ASSERT_EQ(ModDatabase::ConnectDb().state, DbState::Ready);

    EXPECT_NE(dbMain, oldDb);
    EXPECT_EQ(dbMain->Name(), other);
    EXPECT_EQ(rSystem->Value(QStringLiteral("ShiGongDan")).toInt(), 4242);
    // On the first row of the new table.
    EXPECT_EQ(rSysUser->Value(QStringLiteral("编号")).toString(), QStringLiteral("01"));
    EXPECT_EQ(rSysUser->AbsolutePosition(), 0);
    // The old objects are no longer valid.
    try {
        oldUser->Value(QStringLiteral("姓名"));
        ADD_FAILURE() << "an old recordset still reads";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), errObjectInvalid);
    }
}

TEST_F(Connection, StatementsCanUseVal)
{
    ASSERT_EQ(ModDatabase::ConnectDb().state, DbState::Ready);
    auto rs = dbMain->OpenRecordset(
        QStringLiteral("SELECT Val(' 12.5元'), Val('abc'), Val(NULL), Val(7), Val(\"Ver\") FROM \"System\""),
        dbOpenSnapshot);
    EXPECT_DOUBLE_EQ(rs->Value(0).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(rs->Value(1).toDouble(), 0.0);
    EXPECT_FALSE(rs->Value(2).isValid());
    EXPECT_DOUBLE_EQ(rs->Value(3).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(rs->Value(4).toDouble(), 7.63);
}

}  // namespace
