// The status table's dialog over the main window at 1024 × 768, then the
// table of districts and the merged table inside it: every caption of the
// dialog whole, the lists maximised in the main window. With TUNVEX_SHOTS
// set to a folder, the dialog and the screen with each list are saved there.
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "queries/fLvw.h"
#include "queries/fYunYingZhangTai.h"
#include "shell/fMain.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

namespace {

// The fixture builds six districts. District d gets 3 + 2d subscribers (3, 5, 7, 9, 11, 13), each
// with one TV record and one charge.
class StatusScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        // Today is pinned so that which end dates count as past is the same on every run.
        core::SetTodayForTests(QDate(2026, 5, 20));
        sDataPath = testenv::NewFolder(QStringLiteral("statusshots")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            const char* const keepers[] = {"张建国", "李明", "王老五", "赵晓燕", "陈志强", "刘芳"};
            const char* const codes[] = {"1101", "1102", "1103", "2201", "2202", "3301"};
            for (int d = 0; d < 6; ++d) {
                const QString code = QString::fromLatin1(codes[d]);
                db->Execute(QStringLiteral(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号","责任人") VALUES (?,?,0,?))"),
                            {code, QStringLiteral("小区") + code, QString::fromUtf8(keepers[d])});
                for (int i = 0; i < 3 + d * 2; ++i) {
                    // For example, d = 2 and i = 4 give serial "200004" and number "1103" +
                    // "0005", that is "11030005".
                    const QString serial = QStringLiteral("%1%2").arg(d).arg(i, 5, 10, QLatin1Char('0'));
                    const QString number = code + QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
                    db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","开户日期") VALUES (?,?,'用户',?))"),
                                {serial, number, QStringLiteral("2025-0%1-15").arg(1 + i % 9)});
                    db->Execute(QStringLiteral(R"(INSERT INTO "电视资料" ("流水号","终止日期","报停状态","业务类型","操作时间") VALUES (?,?,?,?,?))"),
                                {serial, i % 3 ? QStringLiteral("2027-01-31") : QStringLiteral("2026-03-31"), i % 4 == 3 ? 1 : 0,
                                 i % 5 ? QStringLiteral("缴费") : QStringLiteral("开户"), QStringLiteral("2026-02-01")});
                    // For example, i = 1 is due 192.5, gets a discount of -20 and pays 172.5. With
                    // i = 0 the subscriber is due and pays 180.
                    db->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("用户编号","应收合计","优惠金额","实缴合计","收费日期") VALUES (?,?,?,?,'2026-02-01'))"),
                                {number, 180 + 12.5 * i, i % 4 == 1 ? -20 : 0, 180 + 12.5 * i - (i % 4 == 1 ? 20 : 0)});
                }
            }
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    }
    void TearDown() override
    {
        // The kept dialog and both list windows are deleted before the main window, then the
        // connection and the global recordsets.
        delete fYunYingZhangTai::Kept();
        delete fLvw::Existing();
        delete fLvw2::Existing();
        w.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        // objLvw is cleared so it does not keep pointing at a deleted list.
        objLvw = nullptr;
        core::SetTodayForTests(QDate());
    }

    std::unique_ptr<fMain> w = std::make_unique<fMain>();
    testenv::Notices notices;
};

}  // namespace

SCREENS_TEST_F(StatusScreens, StatusTableDialogAndLists)
{
    w->resize(1024, 768);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    auto* d = new fYunYingZhangTai(w.get());
    // Closing the first dialog frees it. The second dialog has no such attribute and is deleted at
    // the end of the test.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(screencheck::Clipped(d).join(QLatin1Char('|')).toStdString(), "");
    // The whole frame, title bar included, must fit on the primary screen.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(d->frameGeometry()));
    screencheck::Shot(d, QStringLiteral("运营状态表"));
    screencheck::ShotScreen(QStringLiteral("运营状态表-主窗口"));

    d->txtQiYi->setText(QStringLiteral("*"));
    // "*" in the district box gives one row per district, six in all.
    d->cmdOk->click();
    fLvw* districts = fLvw::Existing();
    ASSERT_NE(districts, nullptr);
    ASSERT_EQ(districts->Lvw->RowCount(), 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return districts->isVisible(); }, 2000));
    // The list must sit in an MDI sub-window, and that sub-window must be maximised.
    auto* sub = qobject_cast<QMdiSubWindow*>(districts->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    screencheck::ShotScreen(QStringLiteral("运营状态表-小区"));

    auto* m = new fYunYingZhangTai(w.get());
    m->show();
    m->optXiaoQi[0]->setChecked(true);
    // The six codes begin with three distinct two-digit prefixes (11, 22, 33), which match the
    // three rows expected.
    m->txtXiaoQi->setText(QStringLiteral("2"));
    m->cmdOk->click();
    fLvw2* groups = fLvw2::Existing();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->Lvw->RowCount(), 3);
    // The district list must be gone once the merged list shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups->isVisible() && !fLvw::Existing(); }, 2000));
    screencheck::ShotScreen(QStringLiteral("运营状态表-小区统计"));
    delete m;
}
