/*
 * Checks the rights check NoRight, the operation log writer WriteLog and the combo filler
 * FillCombo against a fresh database built by the schema code. The fixture sets the program's
 * global connection state as a login would: the workspace, the database, the logged-in operator's
 * SysUser row, the rights snapshot, the log dynaset and the operator name. TearDown releases the
 * recordsets before closing the database and then clears each global. Every notice shown is
 * recorded, so tests compare both its text and its sound number. Some tests open a second
 * workspace on the same file to act as another seat.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>

#include "support/Notices.h"
#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/AppError.h"
#include "core/common/OperationLog.h"
#include "core/common/Rights.h"
#include "core/db/Schema.h"
#include "support/TestEnv.h"

using namespace modFunctions;

namespace {

// One key serves for creating the file, for this seat's connection and for the other seats'
// connections.
const QString kPassword = QStringLiteral("test-key");

// The notice NoRight shows with sound 101 when the operator's level lacks the right or no level
// can be read at all; a level name with no rights row gets another text, with sound 102.
QString refusal(const QString& right)
{
    return QStringLiteral("对不起，您无'") + right + QStringLiteral("'权限!请通过管理员为您设置该权限!");
}

// A new database made by the schema code, connected as the program connects,
// with the administrator logged in.
class ConnectedDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testenv::NewFolder("db") + "/tvdata.Dat";
        CreateEmptyDatabase(path, kPassword);
        wsMain = std::make_shared<dao::Workspace>();
        dbMain = wsMain->OpenDatabase(path, kPassword);
        rSysUser = dbMain->OpenRecordset("SysUser", dao::dbOpenDynaset);
        // The schema's built-in 管理员 row becomes the logged-in operator, and every test relies on
        // it being there.
        rSysUser->FindFirst("\"姓名\" = ?", {QStringLiteral("管理员")});
        ASSERT_FALSE(rSysUser->NoMatch());
        rQuanXian = dbMain->OpenRecordset("权限设置", dao::dbOpenSnapshot);
        rRiZhi = dbMain->OpenRecordset("上机日志", dao::dbOpenDynaset);
        sCaoZuoYuan = QStringLiteral("管理员");
    }

    void TearDown() override
    {
        // Recordsets are released before the database closes, and every global is cleared so the
        // next test cannot reach this test's file.
        rSysUser.reset();
        rQuanXian.reset();
        rRiZhi.reset();
        if (dbMain)
            dbMain->Close();
        dbMain.reset();
        wsMain.reset();
        sCaoZuoYuan.clear();
    }

    // What the rights grid does: a level with some rights, then the menu
    // reopens the snapshot.
    void addLevel(const QString& code, const QString& level, const QString& assignments)
    {
        dbMain->Execute(QStringLiteral("INSERT INTO \"权限设置\" (\"编号\", \"权限级别\") VALUES (?, ?)"),
                        {code, level});
        // assignments is SQL text put in with arg while the level is bound; an empty one skips the
        // update, and every right of the new level stays Null.
        if (!assignments.isEmpty())
            dbMain->Execute(QStringLiteral("UPDATE \"权限设置\" SET %1 WHERE \"权限级别\" = ?").arg(assignments),
                            {level});
        // Reopens the rights snapshot as the rights menu does after saving, so the checks that
        // follow run on a fresh recordset.
        reopenRights();
    }

    void reopenRights()
    {
        if (rQuanXian)
            rQuanXian->Close();
        rQuanXian = dbMain->OpenRecordset("权限设置", dao::dbOpenSnapshot);
    }

    // Edits the logged-in operator's row in place; a default QVariant stores Null, the case of an
    // operator with no level at all.
    void setOperatorLevel(const QVariant& level)
    {
        rSysUser->Edit();
        rSysUser->SetValue("权限级别", level);
        rSysUser->Update();
    }

    // Counts by walking a fresh snapshot to Eof rather than through the log dynaset that WriteLog
    // writes with.
    long logRows()
    {
        auto rs = dbMain->OpenRecordset("SELECT * FROM \"上机日志\"", dao::dbOpenSnapshot);
        long n = 0;
        for (; !rs->Eof(); rs->MoveNext())
            ++n;
        return n;
    }

    QString path;
    testenv::Notices rec;
};

TEST_F(ConnectedDb, NoRightByTheOperatorsLevel)
{
    // Rights 1, 0 and Null, with every other right column left Null by the insert, so among these
    // only 缴费业务 is granted.
    addLevel("02", "收费员", "\"缴费业务\" = 1, \"开户业务\" = 0, \"销户业务\" = NULL");
    addLevel("03", "O'Brien", "\"业务查询\" = 1");

    struct Case {
        QVariant level;
        QString right;
        bool refused;
        QString notice;   // empty: none
        int sound;
    } cases[] = {
        {"管理员", "缴费业务", false, "", 0},
        {"管理员", "人员设置", false, "", 0},
        {"收费员", "缴费业务", false, "", 0},
        {"收费员", "开户业务", true, refusal("开户业务"), 101},   // False
        {"收费员", "销户业务", true, refusal("销户业务"), 101},   // Null
        {"收费员", "空号查询", true, refusal("空号查询"), 101},   // never set: Null
        {"收费员", "没有这一列", true, refusal("没有这一列"), 101},
        {"收费员", "\"; DROP TABLE 权限设置; --", true, refusal("\"; DROP TABLE 权限设置; --"), 101},
        {"O'Brien", "业务查询", false, "", 0},                    // a quote in the level finds its row
        {"O'Brien", "缴费业务", true, refusal("缴费业务"), 101},
        {"无此级别", "缴费业务", true, "没有权限为 '无此级别", 102},
        {"x' OR '1'='1", "缴费业务", true, "没有权限为 'x' OR '1'='1", 102},
        {QVariant(), "业务查询", true, "没有权限为 '", 102},      // no level at all
    };
    // The level is set again before each check; texts shaped like SQL must come back refused like
    // any other unknown right or level.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.level.toString() + "/" + c.right).toStdString());
        setOperatorLevel(c.level);
        EXPECT_EQ(NoRight(c.right), c.refused);
        const auto got = rec.Take();
        if (c.notice.isEmpty()) {
            // The streamed text is built only when the check fails, and then got holds a notice,
            // so front() has an element to read.
            EXPECT_TRUE(got.empty()) << got.front().text.toStdString();
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].text, c.notice);
            EXPECT_EQ(got[0].sound, c.sound);
        }
    }
    // Nothing was dropped or changed by the texts above.
    EXPECT_EQ(dbMain->OpenRecordset("SELECT * FROM \"权限设置\"", dao::dbOpenSnapshot)->Eof(), false);
}

TEST_F(ConnectedDb, ChangedRightsCountAtTheNextCheck)
{
    addLevel("02", "收费员", "\"缴费业务\" = 0");
    setOperatorLevel("收费员");
    EXPECT_TRUE(NoRight("缴费业务"));
    EXPECT_TRUE(NoRight("缴费业务"));   // each check reads the table anew

    dbMain->Execute("UPDATE \"权限设置\" SET \"缴费业务\" = 1 WHERE \"权限级别\" = ?", {"收费员"});
    reopenRights();
    EXPECT_FALSE(NoRight("缴费业务"));

    dbMain->Execute("DELETE FROM \"权限设置\" WHERE \"权限级别\" = ?", {"收费员"});
    reopenRights();
    // Drops any notices left over from the checks above, so only the next check's notices are
    // counted.
    rec.Take();
    // The level no longer has a row, which gives the no-level text rather than the refusal.
    EXPECT_TRUE(NoRight("缴费业务"));
    const auto got = rec.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, QStringLiteral("没有权限为 '收费员"));
}

TEST_F(ConnectedDb, NoRightFailsClosed)
{
    // No logged-in operator row.
    auto user = rSysUser;
    rSysUser.reset();
    EXPECT_TRUE(NoRight("业务查询"));
    auto got = rec.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, refusal("业务查询"));
    EXPECT_EQ(got[0].sound, 101);

    // The operator's row deleted meanwhile: no level can be read for it.
    rSysUser = user;
    // Row '01' is the logged-in 管理员; rSysUser is the same recordset as before, standing on a row
    // that is now deleted.
    dbMain->Execute("DELETE FROM \"SysUser\" WHERE \"编号\" = '01'");
    EXPECT_TRUE(NoRight("空号查询"));
    got = rec.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, refusal("空号查询"));

    // The connection is not open: refused with the refusal notice.
    dbMain->Close();
    // A closed database and then a null one each give the plain refusal with sound 101, one notice
    // per check.
    EXPECT_TRUE(NoRight("缴费业务"));
    dbMain.reset();
    EXPECT_TRUE(NoRight("开户业务"));
    got = rec.Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, refusal("缴费业务"));
    EXPECT_EQ(got[0].sound, 101);
    EXPECT_EQ(got[1].text, refusal("开户业务"));
}

// Another seat saves rights or moves the operator to another level: the very
// next check of this seat counts it, with nothing reopened here.
TEST_F(ConnectedDb, ChangesSavedAtAnotherSeatCountAtTheNextCheck)
{
    addLevel("02", "收费员", "\"缴费业务\" = 1");
    // A second workspace on the same file plays the other seat; only it writes the changes below.
    dao::Workspace otherWs;
    dao::DatabasePtr other = otherWs.OpenDatabase(path, kPassword);
    struct Step {
        const char* name;
        const char* sql;
        const char* right;
        bool refused;
        const char* notice;
    } steps[] = {
        {"administrator", nullptr, "人员设置", false, ""},
        {"moved to 收费员", "UPDATE \"SysUser\" SET \"权限级别\" = '收费员' WHERE \"编号\" = '01'", "人员设置", true,
         "对不起，您无'人员设置'权限!请通过管理员为您设置该权限!"},
        {"收费员 may take payments", nullptr, "缴费业务", false, ""},
        {"payments taken away", "UPDATE \"权限设置\" SET \"缴费业务\" = 0 WHERE \"权限级别\" = '收费员'", "缴费业务", true,
         "对不起，您无'缴费业务'权限!请通过管理员为您设置该权限!"},
        {"given back", "UPDATE \"权限设置\" SET \"缴费业务\" = 1 WHERE \"权限级别\" = '收费员'", "缴费业务", false, ""},
        {"level deleted", "DELETE FROM \"权限设置\" WHERE \"权限级别\" = '收费员'", "缴费业务", true, "没有权限为 '收费员"},
        {"back to the administrator", "UPDATE \"SysUser\" SET \"权限级别\" = '管理员' WHERE \"编号\" = '01'", "人员设置",
         false, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.sql) {
            // The standing recordsets let go of the file once the event
            // loop is idle, as it is between two commands.
            QCoreApplication::processEvents();
            other->Execute(QString::fromUtf8(s.sql));
        }
        // Nothing is reopened here, so each expected outcome depends on NoRight seeing the other
        // seat's latest write.
        EXPECT_EQ(NoRight(QString::fromUtf8(s.right)), s.refused);
        const auto got = rec.Take();
        if (QString::fromUtf8(s.notice).isEmpty()) {
            EXPECT_TRUE(got.empty());
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].text, QString::fromUtf8(s.notice));
        }
    }
    other->Close();
}

TEST_F(ConnectedDb, WriteLogStoresOneRow)
{
    sCaoZuoYuan = QStringLiteral("张三");
    // A second of margin on either side of the two calls bounds the stored 时间.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(WriteLog("交接班", true));
    EXPECT_TRUE(WriteLog("系统设置", false));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_TRUE(rec.Take().empty());

    // rowid order follows insertion, so the 交接班 row comes first.
    auto rs = dbMain->OpenRecordset("SELECT * FROM \"上机日志\" ORDER BY rowid", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value("操作员").toString(), QStringLiteral("张三"));
    EXPECT_EQ(rs->Value("操作").toString(), QStringLiteral("交接班"));
    EXPECT_EQ(rs->Value("是否完成").toBool(), true);
    const QDateTime at = rs->Value("时间").toDateTime();
    EXPECT_TRUE(at >= before && at <= after) << at.toString().toStdString();
    rs->MoveNext();
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value("操作").toString(), QStringLiteral("系统设置"));
    EXPECT_EQ(rs->Value("是否完成").toBool(), false);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
}

TEST_F(ConnectedDb, WriteLogAfterAFailureStoresExactlyOneRow)
{
    // An operator name longer than its column: the row cannot be stored.
    sCaoZuoYuan = QString(60, QChar(u'长'));
    EXPECT_FALSE(WriteLog("系统设置", false));
    auto got = rec.Take();
    // The failure gives two notices in this order: the length notice with sound 102, then the log
    // notice with sound 101.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, QStringLiteral("记录内容太多!"));
    EXPECT_EQ(got[0].sound, 102);
    EXPECT_EQ(got[1].text, QStringLiteral("不能更新日志文件!"));
    EXPECT_EQ(got[1].sound, 101);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(rRiZhi->EditMode(), dao::dbEditAdd);   // the row waits for the next call

    sCaoZuoYuan = QStringLiteral("李四");
    // The retried call stores its own row alone: one row afterwards, holding 李四's values, and not
    // the failed long row as well.
    EXPECT_TRUE(WriteLog("交接班", true));
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(logRows(), 1);
    auto rs = dbMain->OpenRecordset("SELECT * FROM \"上机日志\"", dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Value("操作员").toString(), QStringLiteral("李四"));
    EXPECT_EQ(rs->Value("操作").toString(), QStringLiteral("交接班"));
    EXPECT_EQ(rs->Value("是否完成").toBool(), true);
}

TEST_F(ConnectedDb, WriteLogWithoutTheLogRecordset)
{
    rRiZhi.reset();
    // Without the log recordset the call returns false; other notices may come first, so only the
    // last one is checked.
    EXPECT_FALSE(WriteLog("交接班", true));
    const auto got = rec.Take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().text, QStringLiteral("不能更新日志文件!"));
    EXPECT_EQ(got.back().sound, 101);
}

TEST_F(ConnectedDb, FillComboSkipsNullAndTheBuiltInRows)
{
    dbMain->Execute("CREATE TABLE \"级别\" (\"名称\" TEXT(20), \"序\" LONG)");
    // The built-in rows 终端 and 付终端 and the Null name must be skipped, while the repeated 城区 and
    // the empty text are kept in order.
    const QVariant rows[] = {"城区", "终端", QVariant(), "郊区", "付终端", "城区", "", "增机"};
    int i = 0;
    // 序 numbers the rows 1 to 8 in list order, so the ORDER BY reproduces that order.
    for (const QVariant& v : rows)
        dbMain->Execute("INSERT INTO \"级别\" (\"名称\", \"序\") VALUES (?, ?)", {v, ++i});

    QComboBox combo;
    // An item already in the combo must be removed by the fill.
    combo.addItem("旧的");
    auto rs = dbMain->OpenRecordset("SELECT * FROM \"级别\" ORDER BY \"序\"", dao::dbOpenSnapshot);
    rs->MoveLast();   // wherever it stands, filling starts at the first record
    FillCombo(rs, &combo, "名称");
    QStringList items;
    for (int k = 0; k < combo.count(); ++k)
        items << combo.itemText(k);
    EXPECT_EQ(items, QStringList({"城区", "郊区", "城区", "", "增机"}));
    // The fill leaves the recordset at Eof.
    EXPECT_TRUE(rs->Eof());

    // An empty recordset leaves the combo empty.
    auto none = dbMain->OpenRecordset("SELECT * FROM \"级别\" WHERE \"序\" > 100", dao::dbOpenSnapshot);
    FillCombo(none, &combo, "名称");
    EXPECT_EQ(combo.count(), 0);

    // A field the recordset lacks goes to the caller.
    auto again = dbMain->OpenRecordset("级别", dao::dbOpenSnapshot);
    EXPECT_THROW(FillCombo(again, &combo, "没有"), dao::DaoError);

    // So does a recordset that was never opened: an error, not a crash.
    combo.addItem("旧的");
    try {
        FillCombo(std::shared_ptr<dao::Recordset>(), &combo, "名称");
        ADD_FAILURE() << "no error for a missing recordset";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 91);
        EXPECT_FALSE(e.Description().isEmpty());
    }
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(ConnectedDb, FillComboListsWhatTheTableHoldsWhenItFills)
{
    // A recordset opened on an empty table, as the standing area recordset
    // is opened before the wizard sets the areas; rows are then added by
    // this seat (as the grid editor's commit writes them) and by another.
    struct Case {
        const char* name;
        dao::RecordsetType type;
    } const cases[] = {
        {"table", dao::dbOpenTable},
        {"dynaset", dao::dbOpenDynaset},
        {"snapshot", dao::dbOpenSnapshot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied first, so each case starts with a recordset opened on no rows.
        dbMain->Execute("DELETE FROM \"区域代码\"");
        auto rs = dbMain->OpenRecordset("区域代码", c.type);
        ASSERT_TRUE(rs->Bof() && rs->Eof());
        QComboBox combo;
        FillCombo(rs, &combo, "区域名称");
        EXPECT_EQ(combo.count(), 0);

        dbMain->Execute("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('01', '城东'), ('02', '城西')");
        {
            dao::Workspace ws;
            dao::DatabasePtr other = ws.OpenDatabase(path, kPassword);
            other->Execute("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('03', '城南')");
            other->Close();
        }
        // The second fill on the same recordset lists this seat's two rows and then the other
        // seat's one.
        FillCombo(rs, &combo, "区域名称");
        QStringList items;
        for (int k = 0; k < combo.count(); ++k)
            items << combo.itemText(k);
        EXPECT_EQ(items, QStringList({"城东", "城西", "城南"}));
    }
}

} // namespace
