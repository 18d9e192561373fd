// The business menu's TV items and toolbar button 10: each opens the one
// business window, maximised inside the main window, on its transaction's
// tab; the window's own keys work there as on their own.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fYeWu.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "shell/fMain.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

namespace {

// Each test gets a fresh database holding one district row and a connected ModDatabase; teardown
// destroys the main window while still connected, then closes the connection and resets the shared
// recordsets so nothing carries into the next test.
class BusinessMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        sDataPath = testenv::NewFolder(QStringLiteral("menu")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150))"));
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        // Resets the global sngLiuShuiHao so no earlier test's value carries over.
        sngLiuShuiHao = 0;
    }
    void TearDown() override
    {
        w.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
    }
    std::unique_ptr<fMain> w = std::make_unique<fMain>();
    // Collects every notice shown during the test; the empty check after the toolbar button shows
    // that no item or button raised one.
    testenv::Notices notices;
};

}  // namespace

TEST_F(BusinessMenu, EachTvItemOpensTheBusinessWindowOnItsTab)
{
    w->show();
    // Each item maps to its 1-based YeWuOption; the tab control's index is one less, so
    // mnuYWDianShiFuJi, option 4, shows tab index 3.
    const struct {
        const char* item;
        int tab;
    } items[] = {
        {"mnuYWDianShiKaiHu", 1},   {"mnuYWDianShiShouFei", 2}, {"mnuYWDianShiBaoTing", 3},
        {"mnuYWDianShiFuJi", 4},    {"mnuYWDianShiQianYi", 5},  {"mnuYWDianShiGeHu", 6},
        {"mnuYWDianShiBianGeng", 7}, {"mnuYWDianShiZenJi", 8},  {"mnuYWdianShiKaZheng", 9},
        {"mnuYWDianShiXiaoHu", 10}, {"mnuYWDianShiDangAn", 11},
    };
    // A QPointer becomes null once the window is deleted, which lets the test wait on isNull()
    // after Esc instead of holding a dangling pointer.
    QPointer<fYeWu> first;
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        QAction* a = w->Item(QString::fromLatin1(i.item));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        fYeWu* yw = fYeWu::Instance();
        ASSERT_NE(yw, nullptr);
        if (!first)
            first = yw;
        EXPECT_EQ(yw, first.data());   // one window, reused
        EXPECT_EQ(yw->YeWuOption(), i.tab);
        EXPECT_EQ(yw->tbsOptions->currentIndex(), i.tab - 1);
    }
    // After eleven triggers there is still one MDI subwindow, holding the same window.
    ASSERT_EQ(w->MdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = w->MdiArea()->subWindowList().first();
    EXPECT_EQ(sub->widget(), first.data());
    EXPECT_TRUE(sub->isMaximized());

    // Toolbar button 10 is 电视开户.
    w->TbrButton(10)->trigger();
    // Toolbar button 10 switches the open window back to option 1.
    EXPECT_EQ(first->YeWuOption(), 1);
    EXPECT_TRUE(notices.list.empty());

    // Inside the main window the window's keys are its own: F2 and Ctrl+Tab
    // move along the tabs, Esc closes the window and its frame.
    QTest::keyClick(first->txtBanHao, Qt::Key_F2);
    // F2 moves from option 1 to 2 and Ctrl+Tab from 2 to 3, each one tab forward.
    EXPECT_EQ(first->YeWuOption(), 2);
    QTest::keyClick(first->txtLiuShuiHao, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(first->YeWuOption(), 3);
    QTest::keyClick(first->txtLiuShuiHao, Qt::Key_Escape);
    // The window and its frame may be gone only after the key event returns, so the test polls for
    // up to 5000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull() && w->MdiArea()->subWindowList().isEmpty(); }, 5000));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(w->MdiArea()->subWindowList().isEmpty());
    // Settings were cleared in SetUp, so this "1" was written during the run, by the time the
    // window was closed.
    EXPECT_EQ(GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("PrintSet")),
              QStringLiteral("1"));

    // Another item opens it afresh.
    w->mnuYWDianShiShouFei->trigger();
    // With the old window deleted, the item builds a new one on option 2.
    ASSERT_NE(fYeWu::Instance(), nullptr);
    EXPECT_EQ(fYeWu::Instance()->YeWuOption(), 2);
}
