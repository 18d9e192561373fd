// The first-run wizard: the location of the database, the way through the
// steps, and what finishing or cancelling leaves in the settings.
#include "admin/fWizFistRun.h"

#include "admin/fSetting.h"
#include "core/db/OperatorPassword.h"
#include "support/ModalHand.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QCheckBox>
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

// The application name under which every GetSetting and SaveSetting call here is filed.
const QString kApp = QStringLiteral("Kestrune");
// GetSetting returns this when a key is absent, so comparing with it proves that nothing was
// written.
const QString kUnset = QStringLiteral("<unset>");
// The line written into data.ini after the database path, as
// OpenLocatesTheDatabaseAndLogsTheAdministratorIn checks.
const QString kIniComment = QStringLiteral("上面第一行是系统共享数据库的路径！");

QString Setting(const QString& section, const QString& key)
{
    return GetSetting(kApp, section, key, kUnset);
}

class Wizard : public ::testing::Test {
protected:
    // Each test starts with no stored settings and no data.ini. main is created before the wizard
    // because the wizard takes it as parent and the tests read its panel text.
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
        // The wizard is destroyed before its parent main. dbMain is closed only if a test opened
        // it.
        wizard.reset();
        if (dbMain)
            dbMain->Close();
        main.reset();
    }

    // 打开 with the database chosen (and, without data.ini, the registry path accepted).
    void Open()
    {
        // The scripted answers are used in order: the file for the open dialog, then Yes for the
        // question that follows. They end with this scope, so later dialogs get none of them.
        platform::ScriptedDialogs dialogs({file, QStringLiteral("Yes")});
        wizard->cmdOpen->click();
    }

    // PointerTop() is in pixels; the tests compare it with twips through TwipsToPixelsY.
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
    // cmdNav[0..3] are previous, next, finish and cancel. Next is the default button yet stays off
    // until 打开 has run.
    EXPECT_FALSE(wizard->cmdNav[0]->isEnabled());
    EXPECT_FALSE(wizard->cmdNav[1]->isEnabled());
    EXPECT_FALSE(wizard->cmdNav[2]->isEnabled());
    EXPECT_TRUE(wizard->cmdNav[3]->isEnabled());
    EXPECT_TRUE(wizard->cmdNav[1]->isDefault());
    // On opening the pointer stands at 1380 twips. Coming back to step 1 later puts it at 1395
    // (see the navigation test).
    EXPECT_EQ(PointerTop(), platform::TwipsToPixelsY(1380));
    EXPECT_FALSE(wizard->cmdKD->isEnabled());
}

TEST_F(Wizard, OpenLocatesTheDatabaseAndLogsTheAdministratorIn)
{
    struct Case {
        bool iniExists;
    };
    // Each pass clears the settings and data.ini and builds its own wizard, so the two cases do
    // not share state.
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

        // Only the first request, the open-file dialog, is checked: its filter and the proposed
        // folder.
        ASSERT_GE(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests().first().kind, platform::DialogKind::OpenFile);
        EXPECT_EQ(dialogs.Requests().first().filter, QStringLiteral("数据文件|Tvdata.dat|所有文件|*.*"));
        EXPECT_EQ(dialogs.Requests().first().proposed, platform::AppPath());
        // DataPath is written whether or not data.ini exists.
        EXPECT_EQ(Setting(QStringLiteral("App"), QStringLiteral("DataPath")), file);
        if (c.iniExists) {
            EXPECT_EQ(QString::fromUtf8(Bytes(ini)), file + QStringLiteral("\n") + kIniComment + QStringLiteral("\n"));
            EXPECT_TRUE(notices.Has(QStringLiteral("成功设置数据库的路径为‘") + file + QStringLiteral("'！"), sndInfo));
        } else {
            // Without data.ini none is created; only the stored path changes.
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
        // 打开 never writes FistStart; only 完成 does (see FinishWritesFistStartAndNothingElseDoes).
        EXPECT_EQ(Setting(QStringLiteral("System"), QStringLiteral("FistStart")), kUnset);
        // dbMain is closed each pass so the next pass can open the file again.
        dbMain->Close();
    }
}

// An old file chosen in the wizard is upgraded on the way: the administrator
// is logged in only once the warning has been read and the upgrade is done.
TEST_F(Wizard, AnOldFileIsUpgradedBeforeTheAdministratorIsLoggedIn)
{
    {
        // The file is made old: the fee table loses its fee columns and Ver is set to 7.35.
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(file, DbPassword());
        db->Execute(QStringLiteral("DROP TABLE \"电视费用\""));
        db->Execute(QStringLiteral("CREATE TABLE \"电视费用\" (\"级别代码\" TEXT(10), \"级别名称\" TEXT(50))"));
        db->Execute(QStringLiteral("UPDATE \"System\" SET \"Ver\" = '7.35'"));
        db->Close();
    }
    std::vector<int> pauses;
    // The replacement pause records the milliseconds asked for and runs the continuation from a
    // zero timer instead of waiting. The old pause is restored afterwards.
    const DbConnect::Pause oldPause = DbConnect::SetPause([&](int ms, std::function<void()> then) {
        pauses.push_back(ms);
        QTimer::singleShot(0, qApp, std::move(then));
    });
    Notices notices;
    Open();
    // The warning is on screen; the rest waits for its pause.
    EXPECT_TRUE(notices.HasStart(QStringLiteral("检测到您的数据库非7.35以上版本")));
    // Right after the click the administrator is not logged in yet; the login runs only after the
    // pause.
    EXPECT_NE(main->PanelText(3), QStringLiteral("管理员"));
    // qWaitFor processes events for up to 10 s until panel 3 shows the administrator.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->PanelText(3) == QStringLiteral("管理员"); }, 10000));
    DbConnect::SetPause(oldPause);

    // Exactly one pause is taken, of kNoticePauseMs.
    EXPECT_EQ(pauses, std::vector<int>{DbConnect::kNoticePauseMs});
    EXPECT_TRUE(notices.Has(QStringLiteral("数据库版本已自动升级到7.63"), sndInfo)) << notices.Texts().join('\n').toStdString();
    ASSERT_TRUE(rSysUser && rRiZhi);
    EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), QStringLiteral("管理员"));
    EXPECT_EQ(rSystem->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
}

TEST_F(Wizard, NextStaysOffOnStepOneUntilOpenHasRun)
{
    {
        // Cancelling the file dialog stores no DataPath and leaves 下一步 off.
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
    // A seat whose settings were confirmed before: step 3 does not wait.
    SaveSetting(kApp, QStringLiteral("System"), QStringLiteral("Title"), QStringLiteral("有线电视"));
    Open();
    struct Move {
        int button;  // 0 上一步, 1 下一步
        int step;
        bool previous, next, finish;
        int pointer;  // twips
    };
    // Trace: Next moves the pointer through 1905, 2490 and 3000 twips. At step 4 Next is off and
    // Finish on. Previous comes back down to step 1 at 1395, where Previous turns off, and Next
    // returns to 1905.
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

TEST_F(Wizard, StepThreeWaitsForTheSettingsDialogsOk)
{
    struct Case {
        const char* name;
        bool titleBefore;
        bool dialogConfirms;  // OK in the settings dialog, which writes System\Title
        bool nextAfterDialog;
    };
    // Next at step 3 starts on only if Title was stored. OK in the dialog writes Title and turns
    // it on, Cancel leaves it off, and a Title stored earlier keeps it on.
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
        // A new wizard per case starts again at step 1 with the settings just cleared.
        wizard = std::make_unique<fWizFistRun>(main.get());
        wizard->show();
        Open();
        wizard->cmdNav[1]->click();
        wizard->cmdNav[1]->click();
        ASSERT_EQ(wizard->Step(), 3);
        EXPECT_EQ(wizard->cmdNav[1]->isEnabled(), c.titleBefore);
        ASSERT_TRUE(wizard->cmdSetting->isEnabled());
        int shown = 0;
        testenv::ModalHand hand([&](QWidget* modal) {
            auto* settings = qobject_cast<fSetting*>(modal);
            if (!settings)
                return;
            ++shown;
            EXPECT_EQ(settings->parentWidget(), wizard.get());
            // The wizard's way in: no way back to the initial entry.
            EXPECT_FALSE(settings->cmdStart->isEnabled());
            EXPECT_FALSE(settings->lblStartTip->isEnabled());
            // The answer is posted through a zero timer so it runs inside the dialog's modal loop.
            QTimer::singleShot(0, settings, [settings, confirm = c.dialogConfirms] {
                if (confirm)
                    settings->cmdOk->click();
                else
                    settings->cmdCancel->click();
            });
        });
        wizard->cmdSetting->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(wizard->cmdNav[1]->isEnabled(), c.nextAfterDialog);
        // dbMain is closed so the next case opens the file afresh.
        dbMain->Close();
    }
}

// The administrator is logged in by the login's own password test: a new
// database's empty password passes; another is asked for, hidden as it is
// typed. Without it nobody is current, and the settings of step 3 refuse.
TEST_F(Wizard, StepOneLogsTheAdministratorInAfterThePasswordTest)
{
    struct Case {
        const char* name;
        const char* stored;   // the administrator's password, as typed
        const char* answer;   // the answer to the password box, or null for Cancel
        bool asked;
        bool loggedIn;
        bool wrongTold;
    };
    const Case cases[] = {
        {"empty password", "", nullptr, false, true, false},
        {"right password", "秘密123", "秘密123", true, true, false},
        {"wrong password", "秘密123", "秘密12", true, false, true},
        {"cancelled", "秘密123", nullptr, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ClearSettings();
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(file, DbPassword());
            // An empty password is stored as an empty string, and any other as
            // OperatorPassword::Hash of the typed text.
            const QString stored = *c.stored ? OperatorPassword::Hash(QString::fromUtf8(c.stored)) : QString(QLatin1String(""));
            db->Execute(QStringLiteral(R"(UPDATE "SysUser" SET "Password" = ? WHERE "姓名" = '管理员')"), {stored});
            db->Close();
        }
        sCaoZuoYuan.clear();
        wizard = std::make_unique<fWizFistRun>(main.get());
        wizard->show();
        QList<platform::DialogRequest> inputs;
        // The answerer gives the file to the open dialog and accepts each yes/no question. It
        // records each input request and answers it with c.answer, or cancels when that is null.
        // The previous answerer is restored right after the click.
        const platform::DialogAnswerer previous = platform::SetDialogAnswerer([&](const platform::DialogRequest& r) {
            platform::DialogAnswer a;
            if (r.kind == platform::DialogKind::OpenFile) {
                a.accepted = true;
                a.text = file;
            } else if (r.kind == platform::DialogKind::YesNo) {
                a.accepted = true;
            } else if (r.kind == platform::DialogKind::Input) {
                inputs.append(r);
                a.accepted = c.answer != nullptr;
                a.text = c.answer ? QString::fromUtf8(c.answer) : QString();
            }
            return a;
        });
        Notices notices;
        wizard->cmdOpen->click();
        platform::SetDialogAnswerer(previous);

        ASSERT_TRUE(dbMain && dbMain->IsOpen());
        // The password box is shown only when the stored password is not empty.
        EXPECT_EQ(inputs.size(), c.asked ? 1 : 0);
        if (!inputs.isEmpty()) {
            EXPECT_TRUE(inputs[0].masked);
        }
        EXPECT_EQ(sCaoZuoYuan, c.loggedIn ? QStringLiteral("管理员") : QString());
        EXPECT_EQ(main->PanelText(3) == QStringLiteral("管理员"), c.loggedIn);
        EXPECT_EQ(notices.Has(QStringLiteral("密码错误!"), sndError), c.wrongTold);
        // 下一步 turns on even when the login failed: locating the database is enough.
        EXPECT_TRUE(wizard->cmdNav[1]->isEnabled());

        // Step 3 opens the settings only for the administrator.
        wizard->cmdNav[1]->click();
        wizard->cmdNav[1]->click();
        ASSERT_EQ(wizard->Step(), 3);
        int shown = 0;
        // Every modal window is closed at once. Settings dialogs are also counted, so a refusal
        // shows as zero.
        testenv::ModalHand hand([&](QWidget* modal) {
            if (qobject_cast<fSetting*>(modal))
                ++shown;
            testenv::ModalHand::Closing(nullptr)(modal);
        });
        notices.Restart();
        wizard->cmdSetting->click();
        EXPECT_EQ(shown, c.loggedIn ? 1 : 0);
        EXPECT_EQ(notices.Has(QStringLiteral("对不起，您无'权限设置'权限!请通过管理员为您设置该权限!"), sndError),
                  !c.loggedIn);
        dbMain->Close();
        // Panel 3 is cleared so the next case's panel check cannot pass on this case's login.
        main->SetPanelText(3, QString());
    }
}

// The option flags are read as the start-up reads them once the database is
// open, so the tables of step 2 open as this seat has them.
TEST_F(Wizard, TheOptionFlagsAreReadOnceTheDatabaseIsOpen)
{
    struct Case {
        const char* name;
        const char* xiaoQi;   // stored cekXiaoQiBanHao, or null for none
        const char* yeWuFei;  // stored cekYeWuFei, or null for none
        bool bXiaoQi, bTongYi;
    };
    // Trace: with no keys both flags are true. cekXiaoQiBanHao "0" gives false and "1" gives true.
    // cekYeWuFei works the other way round: "1" gives false and "0" gives true.
    const Case cases[] = {
        {"no keys", nullptr, nullptr, true, true},
        {"manual numbers, fees by level", "0", "1", false, false},
        {"district numbers, one fee table", "1", "0", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ClearSettings();
        if (c.xiaoQi)
            SaveSetting(kApp, QStringLiteral("System"), QStringLiteral("cekXiaoQiBanHao"), QString::fromUtf8(c.xiaoQi));
        if (c.yeWuFei)
            SaveSetting(kApp, QStringLiteral("System"), QStringLiteral("cekYeWuFei"), QString::fromUtf8(c.yeWuFei));
        // The globals are first set to the opposite of the expected values, so the checks prove
        // that 打开 set them.
        bXiaoQiBanHao = !c.bXiaoQi;
        bTongYiYeWuFei = !c.bTongYi;
        wizard = std::make_unique<fWizFistRun>(main.get());
        wizard->show();
        Open();
        EXPECT_EQ(bXiaoQiBanHao, c.bXiaoQi);
        EXPECT_EQ(bTongYiYeWuFei, c.bTongYi);
        dbMain->Close();
    }
}

TEST_F(Wizard, StepTwoOffersTheFeeAndCodeTables)
{
    Open();
    wizard->cmdNav[1]->click();
    ASSERT_EQ(wizard->Step(), 2);
    for (QPushButton* b : {wizard->cmdQiYi, wizard->cmdDS, wizard->cmdYeWu, wizard->cmdXiaoQi})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The broadband line is off for good.
    EXPECT_FALSE(wizard->cmdKD->isEnabled());
    // Each runs the settings menu's command and comes back to the same step.
    int opened = 0;
    // Closing(&opened) closes each window the buttons open and counts them, so each command
    // returns to step 2.
    testenv::ModalHand hand(testenv::ModalHand::Closing(&opened));
    for (QPushButton* b : {wizard->cmdQiYi, wizard->cmdDS, wizard->cmdYeWu, wizard->cmdXiaoQi}) {
        b->click();
        EXPECT_EQ(wizard->Step(), 2);
        EXPECT_TRUE(wizard->fraStep[2]->isVisible());
    }
}

TEST_F(Wizard, FinishWritesFistStartAndNothingElseDoes)
{
    // Every way of leaving before 完成, on every step, writes nothing.
    SaveSetting(kApp, QStringLiteral("System"), QStringLiteral("Title"), QStringLiteral("有线电视"));
    enum How { Cancel, CloseBox, Escape };
    // Each way of leaving is tried on each of the four steps, with a new wizard every time.
    for (const How how : {Cancel, CloseBox, Escape}) {
        for (int step = 1; step <= 4; ++step) {
            SCOPED_TRACE(step);
            wizard = std::make_unique<fWizFistRun>(main.get());
            wizard->show();
            // Step 1 is left without opening the database. Later steps need 打开 before 下一步 can
            // reach them.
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
            // Leaving resets the wizard to step 1 and leaves FistStart unwritten.
            EXPECT_EQ(wizard->Step(), 1);
            EXPECT_EQ(Setting(QStringLiteral("System"), QStringLiteral("FistStart")), kUnset) << how;
            // At step 1 no database was opened, so dbMain may be absent.
            if (dbMain)
                dbMain->Close();
        }
    }

    wizard = std::make_unique<fWizFistRun>(main.get());
    wizard->show();
    Open();
    // Three Next clicks reach step 4, where 完成 (cmdNav[2]) stores FistStart as "0" and hides the
    // wizard.
    for (int i = 1; i < 4; ++i)
        wizard->cmdNav[1]->click();
    wizard->cmdNav[2]->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(Setting(QStringLiteral("System"), QStringLiteral("FistStart")), QStringLiteral("0"));
}

}  // namespace
