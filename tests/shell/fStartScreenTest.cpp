// The initial-entry window inside the main window at 1024 × 768, maximised
// in its MDI area: every caption, tip, button and tab shows whole on each
// tab. With TUNVEX_SHOTS set to a folder the tabs are saved there as
// pictures: the first tab with a subscriber being typed, the TV tab with a
// forcibly stopped subscriber, the edit tab with its tips.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fStart.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "shell/fMain.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "support/TestEnv.h"

namespace {

class StartScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2024, 5, 10));
        sDataPath = testenv::NewFolder(QStringLiteral("shots")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东新区',150),('02','开发区管委会宿舍片区',80))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                                         VALUES ('A','普通用户',300,20,80,5),('B','机关事业单位用户',300,30,80,8))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('0101','幸福小区',37))"));
            // Three subscribers, one of them still without TV data: the
            // count shows its longest, red text and the 查看 button.
            for (int i = 1; i <= 3; ++i)
                db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","身份证号","用户地址","区域名称","开户日期","原用户名")
                                             VALUES (?,?,?,'0731-88661234','430102198001011234',?,'城东新区','2019-09-12','王老五'))"),
                            {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("0101%1").arg(i, 4, 10, QLatin1Char('0')),
                             QStringLiteral("张建国%1").arg(i), QStringLiteral("城东新区幸福路%1号三单元502室").arg(i)});
            db->Execute(QStringLiteral(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期","操作时间","业务类型","报停状态","暂挂费用","备注")
                                         VALUES ('000001','机关事业单位用户',2,2,'2023-09-01','2023-12-31','2024-01-15','强停',1,35.5,'欠费三个月'),
                                                ('000002','普通用户',1,1,'2024-01-05','2024-12-31','2024-01-05','开户',0,0,NULL))"));
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        sngLiuShuiHao = 0;
        bXiaoQiBanHao = true;
    }
    void TearDown() override
    {
        w.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        core::SetTodayForTests(QDate());
    }
    std::string clipped(QWidget* window) { return screencheck::Clipped(window).join(QLatin1Char('|')).toStdString(); }

    std::unique_ptr<fMain> w = std::make_unique<fMain>();
};

}  // namespace

SCREENS_TEST_F(StartScreens, InitialEntryWindow)
{
    w->resize(1024, 768);
    w->show();
    fStart::Show();
    fStart* s = fStart::Instance();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->isVisible() && s->width() > 600; }, 5000));
    EXPECT_TRUE(s->cmdView->isVisible());
    // Nothing pushes the main window beyond the screen.
    EXPECT_EQ(w->size(), QSize(1024, 768));

    // First tab: a new subscriber being typed, the district bringing the number.
    s->SelectTab(fStart::TabBase);
    s->txtBanHao->setFocus();
    s->txtBanHao->clear();
    QTest::keyClicks(s->txtBanHao, QStringLiteral("0101"));
    EXPECT_EQ(s->txtBanHao->text(), QStringLiteral("01010037"));
    s->txtName->setText(QStringLiteral("李明"));
    s->txtDianHua->setText(QStringLiteral("13907310000"));
    s->txtShenFenZheng->setText(QStringLiteral("430102199001011234"));
    s->cboQiYi->setEditText(QStringLiteral("开发区管委会宿舍片区"));
    s->txtAddress->setText(QStringLiteral("城东新区幸福路12号二单元301室"));
    s->txtYuanYongHu->setFocus();
    EXPECT_EQ(clipped(s), "");
    screencheck::Shot(w.get(), QStringLiteral("initial-1-基本资料"));

    // A whole opening date being typed over the date shown: the box shows it
    // as typed, whole; Escape leaves the date it had.
    s->dtpkaihu->setFocus();
    QTest::keyClick(s->dtpkaihu, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s->dtpkaihu, QStringLiteral("2019-9-1"));
    EXPECT_EQ(s->dtpkaihu->text(), QStringLiteral("2019-9-1"));
    EXPECT_EQ(clipped(s), "");
    screencheck::Shot(w.get(), QStringLiteral("initial-1-开户日期键入"));
    const QDate opened = s->dtpkaihu->date();
    QTest::keyClick(s->dtpkaihu, Qt::Key_Escape);
    EXPECT_EQ(s->dtpkaihu->date(), opened);
    EXPECT_EQ(fStart::Instance(), s);

    // TV tab: the forcibly stopped subscriber looked up by its serial, its
    // fields as its record shows them.
    s->SelectTab(fStart::TabTv);
    s->txtLiuShuiHao->selectAll();
    QTest::keyClicks(s->txtLiuShuiHao, QStringLiteral("000001"));
    EXPECT_TRUE(s->bFind);
    // Shown as stored.
    EXPECT_EQ(s->txtName->text(), QStringLiteral("张建国1"));
    EXPECT_EQ(s->cboDSJiBue->currentText(), QStringLiteral("机关事业单位用户"));
    EXPECT_EQ(s->cboStatus->currentText(), QStringLiteral("已强停"));
    EXPECT_EQ(s->dtpBaoTing->date(), QDate(2024, 1, 15));
    EXPECT_EQ(s->txtQianFei->text(), QStringLiteral("35.5"));
    EXPECT_EQ(s->txtBeiZhu->text(), QStringLiteral("欠费三个月"));
    EXPECT_EQ(s->lblStatus->text(), QStringLiteral("强停时间"));
    EXPECT_TRUE(s->txtQianFei->isEnabled());
    EXPECT_EQ(clipped(s), "");
    screencheck::Shot(w.get(), QStringLiteral("initial-2-电视资料"));

    // The broadband and other tabs hand over to the TV and the first tab.
    s->SelectTab(fStart::TabKuanDai);
    EXPECT_EQ(s->CurrentTab(), int(fStart::TabTv));
    EXPECT_EQ(clipped(s), "");
    s->SelectTab(fStart::TabOther);
    EXPECT_EQ(s->CurrentTab(), int(fStart::TabBase));
    EXPECT_EQ(clipped(s), "");

    // Edit tab: its own tips, and a running subscriber looked up by serial.
    s->SelectTab(fStart::TabEdit);
    EXPECT_TRUE(s->lblTipEdit->isVisible());
    s->ClearAllCtl();
    s->txtLiuShuiHao->setFocus();
    s->txtLiuShuiHao->selectAll();
    QTest::keyClicks(s->txtLiuShuiHao, QStringLiteral("000002"));
    EXPECT_TRUE(s->bFind);
    EXPECT_EQ(s->txtName->text(), QStringLiteral("张建国2"));
    EXPECT_EQ(s->cboStatus->currentText(), QStringLiteral("未报停"));
    s->txtDianHua->setFocus();
    EXPECT_EQ(clipped(s), "");
    screencheck::Shot(w.get(), QStringLiteral("initial-5-资料修改"));

    s->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return fStart::Instance() == nullptr; }, 5000));
}
