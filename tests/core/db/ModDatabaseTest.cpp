// The connection: the standing recordsets, the upgrade of an old database in
// one transaction, and the failures an operator sees at start-up.
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "support/FakeFrame.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace dao;

namespace {

const char* const kNewFees[] = {"迁移费", "报停费", "复机费", "过户费", "恢复费", "补卡费", "销户费"};

struct Shown {
    QString text;
    int sound;
};

class Connection : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        path = QDir(testenv::NewFolder(QStringLiteral("conn"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        sDataPath = path;
        oldPause = ModDatabase::SetPauseFunction([this](int ms) { pauses.push_back(ms); });
        cMsg::SetObserver([this](const QString& text, int sound) { shown.push_back({text, sound}); });
    }
    void TearDown() override
    {
        cMsg::SetObserver(nullptr);
        ModDatabase::SetPauseFunction(oldPause);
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
            cols += QStringLiteral(",\"%1\"").arg(k);
            decl += QStringLiteral(", \"%1\" SINGLE").arg(k);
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

    bool sawNotice(const QString& text, int sound) const
    {
        for (const Shown& s : shown)
            if (s.text == text && s.sound == sound)
                return true;
        return false;
    }

    QString path;
    std::vector<int> pauses;
    std::vector<Shown> shown;
    testenv::FakeFrame frame;
    ModDatabase::PauseFunction oldPause;
};

TEST_F(Connection, OpensTheStandingRecordsets)
{
    ASSERT_TRUE(ModDatabase::ConnectDb());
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
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(frame.splashClosed, 0);
}

// The version decides; only a database at 7.35 or lower is upgraded, and the
// upgrade is whole or not at all.
struct VersionCase {
    const char* name;
    const char* ver;
    QStringList keep;      // per-level fees the old table already has
    bool connects;
    bool upgraded;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionCheck : public Connection, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheck, UpgradesOnlyOldDatabasesAndNeverHalfWay)
{
    const VersionCase& c = GetParam();
    const bool current = QString::fromUtf8(c.ver) == QStringLiteral("7.63");
    if (!current)
        makeOld(QString::fromUtf8(c.ver), c.keep);
    const QStringList fieldsBefore = feeFields();

    EXPECT_EQ(ModDatabase::ConnectDb(), c.connects);

    const QString tooOld = QStringLiteral("数据库") + path + QStringLiteral("版本太低，请联系程序开发商提供数据库升级服务！");
    if (c.upgraded) {
        EXPECT_EQ(storedVersion(), QStringLiteral("7.63"));
        EXPECT_TRUE(sawNotice(QStringLiteral("数据库版本已自动升级到7.63"), sndInfo));
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("检测到您的数据库非7.35以上版本")));
        EXPECT_EQ(shown[0].sound, sndWarning);
        EXPECT_EQ(pauses, std::vector<int>{5000});
        // Every existing level holds 0 in each new field; the rest is kept.
        auto rs = dbMain->OpenRecordset(QStringLiteral("电视费用"), dbOpenSnapshot);
        int rows = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++rows) {
            for (const char* f : kNewFees)
                EXPECT_EQ(rs->Value(QString::fromUtf8(f)), QVariant(0.0f)) << f;
            EXPECT_FLOAT_EQ(rs->Value(QStringLiteral("维护费")).toFloat(), 12.5f);
        }
        EXPECT_EQ(rows, 3);
        // The standing System recordset reads the new version.
        EXPECT_EQ(rSystem->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
        EXPECT_EQ(frame.runEnded, 0);
    } else {
        EXPECT_EQ(storedVersion(), QString::fromUtf8(c.ver));
        EXPECT_EQ(feeFields(), fieldsBefore);   // not one field was added
        EXPECT_FALSE(sawNotice(QStringLiteral("数据库版本已自动升级到7.63"), sndInfo));
    }
    if (!c.connects) {
        EXPECT_EQ(frame.runEnded, 1);   // the program is to end (fMain.bUnload)
        EXPECT_GE(frame.splashClosed, 1);
        EXPECT_TRUE(sawNotice(tooOld, sndWarning));
        EXPECT_EQ(pauses.back(), 5000);
    } else {
        EXPECT_FALSE(sawNotice(tooOld, sndWarning));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ver, VersionCheck,
    ::testing::Values(
        VersionCase{"v735", "7.35", {}, true, true},
        VersionCase{"v736", "7.36", {}, true, false},
        VersionCase{"v763", "7.63", {}, true, false},
        VersionCase{"emptyText", "", {}, true, true},
        VersionCase{"notANumber", "V7", {}, true, true},
        // A field of the upgrade is already there: the fields before it must
        // not stay behind, nor may the version change.
        VersionCase{"alreadyHasFirstField", "7.35", {QStringLiteral("迁移费")}, false, false},
        VersionCase{"alreadyHasSixthField", "7.35", {QStringLiteral("补卡费")}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The failures of the open itself are the engine's, reported through the
// error reporter; they do not end the run by themselves.
struct OpenFailure {
    const char* name;
    std::function<void(const QString& path)> spoil;
};

void PrintTo(const OpenFailure& c, std::ostream* os)
{
    *os << c.name;
}

class OpenFails : public Connection, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFails, ReportsTheEnginesErrorAndClosesTheSplash)
{
    GetParam().spoil(path);
    EXPECT_FALSE(ModDatabase::ConnectDb());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("如有问题，请与程序供应商联系!"))) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].sound, sndWarning);
    EXPECT_EQ(frame.splashClosed, 1);
    EXPECT_EQ(frame.runEnded, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Open, OpenFails,
    ::testing::Values(
        OpenFailure{"wrongPassword",
                    [](const QString&) {
                        SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), QStringLiteral("DbPassword"),
                                    QStringLiteral("11112222333344"));
                    }},
        OpenFailure{"missingFile", [](const QString& p) { QFile::remove(p); }},
        OpenFailure{"notADatabase",
                    [](const QString& p) {
                        QFile::remove(p);
                        QFile f(p);
                        f.open(QIODevice::WriteOnly);
                        f.write(QByteArray(4096, 'x'));
                    }},
        OpenFailure{"emptyPath", [](const QString&) { sDataPath.clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// While another seat compacts or restores the database it holds the file
// alone: a seat that starts meanwhile is told so, and may simply try again.
TEST_F(Connection, ASeatRefusedDuringMaintenanceIsToldToTryAgainLater)
{
    {
        ExclusiveFile maintenance(path);
        EXPECT_FALSE(ModDatabase::ConnectDb());
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("数据库") + path
                                         + QStringLiteral("正在由其他站点维护（压缩、修复或恢复数据），请稍后再试！")))
        << shown[0].text.toStdString();
    EXPECT_EQ(frame.splashClosed, 1);
    EXPECT_EQ(frame.runEnded, 0);
    EXPECT_TRUE(ModDatabase::ConnectDb());
}

TEST_F(Connection, ASecondConnectionReplacesEveryObject)
{
    ASSERT_TRUE(ModDatabase::ConnectDb());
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
    ASSERT_TRUE(ModDatabase::ConnectDb());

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
    ASSERT_TRUE(ModDatabase::ConnectDb());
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
