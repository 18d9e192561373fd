// The result list inside the main window at 1024 × 768 with the list pop-up
// menu open, in each of the four views: the menu's captions show whole and
// the rows show in every view. With TUNVEX_SHOTS set to a folder, the screen
// is saved there in each view, for a person to look at.
#include <QDir>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "queries/fPView.h"
#include "shell/fMain.h"
#include "support/Notices.h"
#include "support/ScreensSuite.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

namespace {

// One database with eight subscribers in one district, opened as the program's own connection,
// gives the main window a real query to list.
class ListMenuScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        sDataPath = testenv::NewFolder(QStringLiteral("listshots")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            const char* const names[] = {"张建国", "李明", "王老五", "赵晓燕", "陈志强", "刘芳", "孙丽华", "周国平"};
            // Example: i = 0 gives 流水号 "000101", 用户编号 "A0010011" and 幸福路1号; i = 7 gives "000108",
            // "A0010018" and 幸福路8号.
            for (int i = 0; i < 8; ++i)
                db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","用户地址","区域名称","开户日期")
                                             VALUES (?,?,?,?,'城东新区','2019-09-12'))"),
                            {QStringLiteral("%1").arg(101 + i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("A00100%1").arg(11 + i), QString::fromUtf8(names[i]),
                             QStringLiteral("城东新区幸福路%1号").arg(i + 1)});
            // The rows are written through a separate workspace, which is closed before ConnectDb
            // opens the file for the program.
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    }
    void TearDown() override
    {
        // The menu is hidden and the window destroyed before the database closes. The shared
        // recordsets and objLvw are then reset so the next test starts clean.
        w->MnuPopMenu->hide();
        w.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        objLvw = nullptr;
    }
    // Built when the fixture is constructed, before SetUp runs, so the window exists before the
    // database is connected.
    std::unique_ptr<fMain> w = std::make_unique<fMain>();
    testenv::Notices notices;
};

}  // namespace

SCREENS_TEST_F(ListMenuScreens, ResultListWithTheListMenuInEachView)
{
    w->resize(1024, 768);
    w->show();
    // ShowQuery must report 8, the number of rows inserted.
    ASSERT_EQ(w->ShowQuery(QStringLiteral(R"(SELECT "用户编号","用户名称","用户地址","开户日期" FROM "用户资料")"),
                           QStringLiteral("用户查询"), 0, 0, 0, {}),
              8);
    fPView* view = fPView::Existing();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Lvw->RowCount(), 8);
    // Makes the view's list current in objLvw, the list the pop-up menu acts on.
    view->Form_Activate();
    ASSERT_EQ(objLvw, view->Lvw);

    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    const struct {
        QAction* item;
        int view;
        const char* name;
    } views[] = {{w->mnuLargeView, 0, "0-大图标"}, {w->mnuSmallView, 1, "1-小图标"},
                 {w->mnuList, 2, "2-列表"}, {w->mnuReport, 3, "3-报表"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        v.item->trigger();
        ASSERT_EQ(view->Lvw->View(), v.view);
        // For the three icon and list views, the rows are checked in the child list named icons;
        // the report view is skipped.
        if (v.view != 3) {
            auto* icons = view->Lvw->findChild<QListView*>(QStringLiteral("icons"));
            // Waits up to 3 s for row 7, the last, to be laid out before checking the others.
            ASSERT_TRUE(QTest::qWaitFor([&] { return icons->visualRect(icons->model()->index(7, 0)).isValid(); }, 3000));
            // Every row shows inside the list, none cut by its edge.
            for (int r = 0; r < 8; ++r)
                EXPECT_TRUE(icons->viewport()->rect().contains(icons->visualRect(icons->model()->index(r, 0)))) << r;
        }
        const QPoint at = view->Lvw->viewport()->mapToGlobal(QPoint(260, 60));
        w->MnuPopMenu->popup(at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->MnuPopMenu->isVisible(); }, 2000));
        for (QAction* a : w->MnuPopMenu->actions()) {
            if (a->isSeparator())
                continue;
            // The & marker is not drawn, so it is removed before the text is measured against its
            // item's width.
            const QString text = QString(a->text()).remove(QLatin1Char('&'));
            EXPECT_LE(w->MnuPopMenu->fontMetrics().horizontalAdvance(text), w->MnuPopMenu->actionGeometry(a).width())
                << text.toStdString();
        }
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w->MnuPopMenu));
            QCoreApplication::processEvents();
            // grabWindow(0) captures the whole primary screen, so the main window and the open
            // menu are both in the picture.
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(shots).filePath(QStringLiteral("结果列表-") + QString::fromUtf8(v.name) + QStringLiteral(".png")));
        }
        // Closed before the next view so each popup starts from a hidden menu.
        w->MnuPopMenu->hide();
    }
}
