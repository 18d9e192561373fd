// The statistics menu's list tools from the main window: 用户身份查询 (the
// simple find, which asks 业务查询 itself), 空号查询 with its toolbar button
// 空号 (the right 空号查询) and 自定义查询 with its toolbar button 查询 (the
// right 业务查询). Each opens its one window, brought forward when it is
// open; an operator without the right gets the refusal and no window.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "queries/fDlgFind.h"
#include "queries/fQuery.h"
#include "queries/ffanwei.h"
#include "shell/fMain.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

namespace {

class QueriesMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        sDataPath = testenv::NewFolder(QStringLiteral("queries-menu")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
        w = std::make_unique<fMain>();
        w->show();
    }
    void TearDown() override
    {
        delete fDlgFind::Instance();
        delete ffanwei::Instance();
        delete fQuery::Existing();
        w.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
    }
    // The logged-in operator's level has no right at all.
    void WithoutRights()
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "权限设置" ("编号","权限级别") VALUES ('09','收费员'))"));
        rSysUser->Edit();
        rSysUser->SetValue(QStringLiteral("权限级别"), QStringLiteral("收费员"));
        rSysUser->Update();
        rQuanXian->Close();
        rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
    }
public:
    template <class Window>
    static int Shown()
    {
        int n = 0;
        for (QWidget* top : QApplication::allWidgets())
            if (auto* x = qobject_cast<Window*>(top); x && x->isVisible())
                ++n;
        return n;
    }

protected:
    std::unique_ptr<fMain> w;
};

struct Command {
    const char* item;
    int button;          // the toolbar button that repeats it, 0 none
    const char* right;
    std::function<int()> shown;
};

const Command kCommands[] = {
    {"mnuTjUserFind", 0, "业务查询", [] { return QueriesMenu::Shown<fDlgFind>(); }},
    {"mnuKongHaoChaXun", 8, "空号查询", [] { return QueriesMenu::Shown<ffanwei>(); }},
    {"mnuQuery", 15, "业务查询", [] { return QueriesMenu::Shown<fQuery>(); }},
};

}  // namespace

TEST_F(QueriesMenu, EachCommandOpensItsOneWindow)
{
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        QAction* item = w->Item(QString::fromLatin1(c.item));
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        item->trigger();
        if (c.button) {
            ASSERT_TRUE(w->TbrButton(c.button)->isEnabled());
            w->TbrButton(c.button)->trigger();
        }
        QApplication::processEvents();
        EXPECT_EQ(c.shown(), 1);
    }
    EXPECT_EQ(ffanwei::Instance()->strTable, QStringLiteral("用户资料"));
    EXPECT_EQ(ffanwei::Instance()->strField, QStringLiteral("用户编号"));
}

TEST_F(QueriesMenu, AnOperatorWithoutTheRightGetsNoWindow)
{
    WithoutRights();
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        const QString refusal =
            QStringLiteral("对不起，您无'%1'权限!请通过管理员为您设置该权限!").arg(QString::fromUtf8(c.right));
        testenv::Notices notices;
        w->Item(QString::fromLatin1(c.item))->trigger();
        EXPECT_TRUE(notices.Has(refusal, sndError)) << notices.Texts().join(QLatin1Char('|')).toStdString();
        if (c.button) {
            notices.Restart();
            w->TbrButton(c.button)->trigger();
            EXPECT_TRUE(notices.Has(refusal, sndError));
        }
        QApplication::processEvents();
        EXPECT_EQ(c.shown(), 0);
    }
}
