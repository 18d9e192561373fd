// The first-run wizard: the location of the database, the way through the
// steps, and what finishing or cancelling leaves in the settings.
#include "admin/fWizFistRun.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "admin/AdminTestSupport.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/settings/Settings.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "shell/DbConnect.h"
#include "shell/fMain.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

using namespace admintest;
using testenv::Notices;

namespace {

const QString kApp = QStringLiteral("Kestrune");
const QString kUnset = QStringLiteral("<unset>");
const QString kIniComment = QStringLiteral("上面第一行是系统共享数据库的路径！");

QString Setting(const QString& section, const QString& key)
{
    return GetSetting(kApp, section, key, kUnset);
}

class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        ini = QDir(platform::AppPath()).filePath(QStringLiteral("data.ini"));
        QFile::remove(ini);
        file = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
        MakeDatabase(file, 1);
        main = std::make_unique<fMain>();
        wizard = std::make_unique<fWizFistRun>(main.get());
        wizard->show();
    }
    void TearDown() override
    {
        fWizFistRun::SetSettingsCommand(nullptr);
        wizard.reset();
        if (dbMain)
            dbMain->Close();
        main.reset();
    }

    // 打开 with the database chosen (and, without data.ini, the registry path accepted).
    void Open()
    {
        platform::ScriptedDialogs dialogs({file, QStringLiteral("Yes")});
        wizard->cmdOpen->click();
    }

    int PointerTop() const { return wizard->imgTip->y(); }

    QString ini, file;
    std::unique_ptr<fMain> main;
    std::unique_ptr<fWizFistRun> wizard;
};

TEST_F(Wizard, OpensOnStepOneWithOnlyCancel)
{
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("系统首次运行向导"));
    EXPECT_EQ(wizard->Step(), 1);
    EXPECT_TRUE(wizard->fraStep[1]->isVisible());
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(wizard->fraStep[i]->isVisible()) << i;
    EXPECT_FALSE(wizard->cmdNav[0]->isEnabled());
    EXPECT_FALSE(wizard->cmdNav[1]->isEnabled());
    EXPECT_FALSE(wizard->cmdNav[2]->isEnabled());
    EXPECT_TRUE(wizard->cmdNav[3]->isEnabled());
    EXPECT_TRUE(wizard->cmdNav[1]->isDefault());
    EXPECT_EQ(PointerTop(), platform::TwipsToPixelsY(1380));
    EXPECT_FALSE(wizard->cmdKD->isEnabled());
}

TEST_F(Wizard, OpenLocatesTheDatabaseAndLogsTheAdministratorIn)
{
    struct Case {
        bool iniExists;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.iniExists ? "data.ini present" : "no data.ini");
        testenv::ClearSettings();
        QFile::remove(ini);
        if (c.iniExists)
            WriteBytes(ini, "/somewhere/else/tvdata.Dat\n");
        Notices notices;
        auto w = std::make_unique<fWizFistRun>(main.get());
        w->show();
        platform::ScriptedDialogs dialogs({file, QStringLiteral("Yes")});
        w->cmdOpen->click();

        ASSERT_GE(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests().first().kind, platform::DialogKind::OpenFile);
        EXPECT_EQ(dialogs.Requests().first().filter, QStringLiteral("数据文件|Tvdata.dat|所有文件|*.*"));
        EXPECT_EQ(dialogs.Requests().first().proposed, platform::AppPath());
        EXPECT_EQ(Setting(QStringLiteral("App"), QStringLiteral("DataPath")), file);
        if (c.iniExists) {
            EXPECT_EQ(QString::fromUtf8(Bytes(ini)), file + QStringLiteral("\n") + kIniComment + QStringLiteral("\n"));
            EXPECT_TRUE(notices.Has(QStringLiteral("成功设置数据库的路径为‘") + file + QStringLiteral("'！"), sndInfo));
        } else {
            EXPECT_FALSE(QFile::exists(ini));
        }
        EXPECT_TRUE(w->cmdNav[1]->isEnabled());
        EXPECT_EQ(sDataPath, file);
        EXPECT_EQ(sCaoZuoYuan, QStringLiteral("管理员"));
        ASSERT_TRUE(dbMain && dbMain->IsOpen());
        ASSERT_TRUE(rSysUser);
        EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), QStringLiteral("管理员"));
        ASSERT_TRUE(rRiZhi);
        EXPECT_EQ(main->PanelText(3), QStringLiteral("管理员"));
        EXPECT_EQ(Setting(QStringLiteral("System"), QStringLiteral("FistStart")), kUnset);
        dbMain->Close();
    }
}

// An old file chosen in the wizard is upgraded on the way: the administrator
// is logged in only once the warning has been read and the upgrade is done.
TEST_F(Wizard, AnOldFileIsUpgradedBeforeTheAdministratorIsLoggedIn)
{
    {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(file, DbPassword());
        db->Execute(QStringLiteral("DROP TABLE \"电视费用\""));
        db->Execute(QStringLiteral("CREATE TABLE \"电视费用\" (\"级别代码\" TEXT(10), \"级别名称\" TEXT(50))"));
        db->Execute(QStringLiteral("UPDATE \"System\" SET \"Ver\" = '7.35'"));
        db->Close();
    }
    std::vector<int> pauses;
    const DbConnect::Pause oldPause = DbConnect::SetPause([&](int ms, std::function<void()> then) {
        pauses.push_back(ms);
        QTimer::singleShot(0, qApp, std::move(then));
    });
    Notices notices;
    Open();
    // The warning is on screen; the rest waits for its pause.
    EXPECT_TRUE(notices.HasStart(QStringLiteral("检测到您的数据库非7.35以上版本")));
    EXPECT_NE(main->PanelText(3), QStringLiteral("管理员"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->PanelText(3) == QStringLiteral("管理员"); }, 10000));
    DbConnect::SetPause(oldPause);

    EXPECT_EQ(pauses, std::vector<int>{DbConnect::kNoticePauseMs});
    EXPECT_TRUE(notices.Has(QStringLiteral("数据库版本已自动升级到7.63"), sndInfo)) << notices.Texts().join('\n').toStdString();
    ASSERT_TRUE(rSysUser && rRiZhi);
    EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), QStringLiteral("管理员"));
    EXPECT_EQ(rSystem->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
}

TEST_F(Wizard, NextStaysOffOnStepOneUntilOpenHasRun)
{
    {
        platform::ScriptedDialogs dialogs({QStringLiteral("<cancel>")});
        wizard->cmdOpen->click();
    }
    EXPECT_FALSE(wizard->cmdNav[1]->isEnabled());
    EXPECT_EQ(Setting(QStringLiteral("App"), QStringLiteral("DataPath")), kUnset);
    Open();
    EXPECT_TRUE(wizard->cmdNav[1]->isEnabled());
}

TEST_F(Wizard, NavigationMovesThePointerAndGatesTheButtons)
{
    Open();
    struct Move {
        int button;  // 0 上一步, 1 下一步
        int step;
        bool previous, next, finish;
        int pointer;  // twips
    };
    const Move moves[] = {
        {1, 2, true, true, false, 1905}, {1, 3, true, true, false, 2490}, {1, 4, true, false, true, 3000},
        {0, 3, true, true, false, 2490}, {0, 2, true, true, false, 1905}, {0, 1, false, true, false, 1395},
        {1, 2, true, true, false, 1905},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.step);
        wizard->cmdNav[m.button]->click();
        EXPECT_EQ(wizard->Step(), m.step);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(wizard->fraStep[i]->isVisible(), i == m.step) << i;
        EXPECT_EQ(wizard->cmdNav[0]->isEnabled(), m.previous);
        EXPECT_EQ(wizard->cmdNav[1]->isEnabled(), m.next);
        EXPECT_EQ(wizard->cmdNav[2]->isEnabled(), m.finish);
        EXPECT_EQ(PointerTop(), platform::TwipsToPixelsY(m.pointer));
    }
}

TEST_F(Wizard, StepThreeWaitsForTheSettingsOnceThereIsASettingsDialog)
{
    struct Case {
        const char* name;
        bool titleBefore;
        bool dialogConfirms;  // the settings dialog's OK writes System\Title
        bool nextAfterDialog;
    };
    const Case cases[] = {
        {"never set, cancelled", false, false, false},
        {"never set, confirmed", false, true, true},
        {"set before", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ClearSettings();
        if (c.titleBefore)
            SaveSetting(kApp, QStringLiteral("System"), QStringLiteral("Title"), QStringLiteral("有线电视"));
        int shown = 0;
        fWizFistRun::SetSettingsCommand([&](QWidget* owner) {
            ++shown;
            EXPECT_EQ(owner, wizard.get());
            if (c.dialogConfirms)
                SaveSetting(kApp, QStringLiteral("System"), QStringLiteral("Title"), QStringLiteral("有线电视"));
        });
        wizard = std::make_unique<fWizFistRun>(main.get());
        wizard->show();
        Open();
        wizard->cmdNav[1]->click();
        wizard->cmdNav[1]->click();
        ASSERT_EQ(wizard->Step(), 3);
        EXPECT_EQ(wizard->cmdNav[1]->isEnabled(), c.titleBefore);
        ASSERT_TRUE(wizard->cmdSetting->isEnabled());
        wizard->cmdSetting->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(wizard->cmdNav[1]->isEnabled(), c.nextAfterDialog);
        dbMain->Close();
    }
}

TEST_F(Wizard, WithoutASettingsDialogStepThreeDoesNotHoldTheWayUp)
{
    Open();
    wizard->cmdNav[1]->click();
    wizard->cmdNav[1]->click();
    EXPECT_FALSE(wizard->cmdSetting->isEnabled());
    EXPECT_TRUE(wizard->cmdNav[1]->isEnabled());
}

TEST_F(Wizard, FinishWritesFistStartAndNothingElseDoes)
{
    // Every way of leaving before 完成, on every step, writes nothing.
    enum How { Cancel, CloseBox, Escape };
    for (const How how : {Cancel, CloseBox, Escape}) {
        for (int step = 1; step <= 4; ++step) {
            SCOPED_TRACE(step);
            wizard = std::make_unique<fWizFistRun>(main.get());
            wizard->show();
            if (step > 1)
                Open();
            for (int i = 1; i < step; ++i)
                wizard->cmdNav[1]->click();
            ASSERT_EQ(wizard->Step(), step);
            if (how == Cancel)
                wizard->cmdNav[3]->click();
            else if (how == CloseBox)
                wizard->close();
            else
                QTest::keyClick(wizard.get(), Qt::Key_Escape);
            EXPECT_FALSE(wizard->isVisible()) << how;
            EXPECT_EQ(wizard->Step(), 1);
            EXPECT_EQ(Setting(QStringLiteral("System"), QStringLiteral("FistStart")), kUnset) << how;
            if (dbMain)
                dbMain->Close();
        }
    }

    wizard = std::make_unique<fWizFistRun>(main.get());
    wizard->show();
    Open();
    for (int i = 1; i < 4; ++i)
        wizard->cmdNav[1]->click();
    wizard->cmdNav[2]->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(Setting(QStringLiteral("System"), QStringLiteral("FistStart")), QStringLiteral("0"));
}

}  // namespace
