#include "shell/Startup.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include "admin/fWizFistRun.h"
#include "admin/SettingRules.h"
#include "business/fStart.h"
#include "business/fYeWu.h"
#include "platform/AppPath.h"
#include "platform/settings/Settings.h"
#include "shell/ClockGuard.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "shell/fSplash.h"
#include "widgets/cMsg.h"

namespace {

const QString kApp = QStringLiteral("Kestrune");

std::function<void()>& endProgram()
{
    static std::function<void()> end = [] { QCoreApplication::quit(); };
    return end;
}

void closeSplash()
{
    if (fSplash* s = fSplash::Instance())
        s->close();
}

// A switch of the settings window ("1"/"0", or "True"/"False").
bool settingOn(const QString& section, const QString& key, const QString& def)
{
    return vb::SwitchOn(GetSetting(kApp, section, key, def));
}

void endHere(fMain& w)
{
    w.bUnload = true;
    w.close();
    EndProgram();
}

}  // namespace

void EndProgram()
{
    if (endProgram())
        endProgram()();
}

std::function<void()> SetEndProgram(std::function<void()> end)
{
    std::function<void()> old = std::move(endProgram());
    endProgram() = std::move(end);
    return old;
}

namespace {

// The start-up once the database is located: the login, the clock guard and
// the option flags.
void afterLocation(const QPointer<fMain>& self, const QPointer<fEnter>& dlg)
{
    closeSplash();
    if (!self) {
        EndProgram();
        return;
    }
    fMain& w = *self;
    if (w.bUnload || !dlg) {
        endHere(w);
        return;
    }

    dlg->exec();
    if (!self) {
        EndProgram();
        return;
    }
    if (w.bUnload) {
        if (dlg)
            dlg->close();
        endHere(w);
        return;
    }

    // The status line (objPanel) is panel 1 of the status bar: fMain::Panel(1).

    bool goOn = true;
    try {
        goOn = RunClockGuard(&w);
    } catch (...) {
        modFunctions::ShowErr();
    }
    if (!goOn) {
        endHere(w);
        return;
    }

    const admin::OptionFlags flags = admin::StoredOptionFlags();
    bXiaoQiBanHao = flags.xiaoQiBanHao;
    // The statistics menu follows a later change of the setting when it opens.
    w.FollowNumbering();
    bTongYiYeWuFei = flags.tongYiYeWuFei;

    // Once the initial entry is finished the day starts in the business
    // window, on the open-account tab; before that, in the initial-entry
    // window, with no business offered.
    bool started = false;
    try {
        started = rSystem && rSystem->Value(QStringLiteral("Start")).toBool();
    } catch (...) {
        modFunctions::ShowErr();
    }
    if (started) {
        fYeWu::doSetOptions(1);
    } else {
        fStart::Show();
        w.SetBusinessMenuShown(false);
    }
}

}  // namespace

void RunStartup(fMain& w)
{
    ModDatabase::RegisterSqlFunctions();
    // The main window is let go once it is closed, and the login dialog with
    // it: the location (the registry path refused) and the login (a restore)
    // close it while their own windows still run.
    const QPointer<fMain> self(&w);
    const QPointer<fEnter> dlg = fEnter::Instance();

    if (settingOn(QStringLiteral("System"), QStringLiteral("FistStart"), QStringLiteral("1"))) {
        closeSplash();
        objMsg()->DisplayAlert(&w, QStringLiteral("欢迎使用Kestrune,第一次运行系统请设置系统参数!"), 3000, sndInfo);
        // The wizard locates the database itself.
        fWizFistRun::Show(&w);
        afterLocation(self, dlg);
    } else {
        // The location may end after a notice's pause (an upgrade, a database
        // too old): the start-up goes on from there.
        dlg->doLoadDATA([self, dlg] { afterLocation(self, dlg); });
    }
}

void RunShutdown(fMain& w)
{
    if (w.bUnload)
        return;
    if (!settingOn(QStringLiteral("System"), QStringLiteral("AutoBackUp"), QStringLiteral("0")) || !w.bEnter)
        return;
    BackUpOnExit(&w);
}

void BackUpOnExit(QWidget* owner, const QDate& today)
{
    auto notice = [owner](const QString& text, int sound) { objMsg()->DisplayAlert(owner, text, 3000, sound); };
    try {
        QString folder = GetSetting(kApp, QStringLiteral("System"), QStringLiteral("BackUpPath"));
        if (folder.isEmpty())
            folder = platform::AppPath();
        if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('/');
        const QString target = folder + QStringLiteral("tvdata.dat");

        ModDatabase::CloseDb();

        // Compacting the database onto itself at the end of every run would
        // put the shared file at risk for a copy that is no backup at all.
        if (SamePath(target, sDataPath)) {
            notice(QStringLiteral("当前账套数据与备份数据存放目录相同!"), sndWarning);
            return;
        }
        try {
            CompactInto(sDataPath, target, DbPassword());
        } catch (...) {
            notice(QStringLiteral("取消备份操作到：") + target, sndWarning);
            throw;
        }
        // No day's copy is left behind by the backup on exit, unless that
        // copy is the database this seat works on.
        if (!SamePath(DatedCopyPath(today), sDataPath))
            QFile::remove(DatedCopyPath(today));
        notice(QStringLiteral("备份数据到：") + target + QStringLiteral("完成。按确定后您可以退出了。"), sndInfo);
    } catch (const platform::NumberedError& e) {
        notice(e.Description(), sndError);
    } catch (const std::exception& e) {
        notice(QString::fromUtf8(e.what()), sndError);
    }
}
