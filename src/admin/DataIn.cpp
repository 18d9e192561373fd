// 设置 > 导入数据: the command with its questions, its file dialog and its
// progress; the rows themselves are written by datain::ImportTables.
#include "admin/AdminCommands.h"

#include "widgets/Cursors.h"

#include <QApplication>
#include <QProgressBar>

#include <optional>

#include "admin/DataInPlan.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "core/Frame.h"
#include "core/common/basGlobal.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "widgets/cMsg.h"

namespace admin {

namespace {

using modFunctions::ShowErr;

const QString kRight = QStringLiteral("权限设置");
const QString kWarning =
    QStringLiteral("此操作将导入原备份数据中的所有数据，此次录入的现数据将被删除，请确认是否继续。");
const QString kDialogTitle = QStringLiteral("打开要导入备份数据文件");
const QString kFilter = QStringLiteral("备份数据文件|Tvdata.dat|数据文件|*.dat;*.dat|所有文件|*.*");
const QString kConfirm = QStringLiteral("已输入要导入的数据，确定吗？注：确认后此操作将不可撤消！");
const QString kDone = QStringLiteral("成功导入数据，请退出系统重新登陆！");

void Notice(QWidget* owner, const QString& text, int sound)
{
    objMsg()->DisplayAlert(owner, text, 3000, sound);
}

// The main window's bar and panel 2 follow the copy. The import runs
// without the event loop, so the bar is painted as its value changes.
class Progress {
public:
    Progress() : frame(core::TheFrame()), bar(frame ? frame->ProgressBar() : nullptr)
    {
        if (bar) {
            bar->setValue(bar->minimum());
            bar->setVisible(true);
        }
    }
    ~Progress()
    {
        if (bar)
            bar->setVisible(false);
    }
    void Row(const QString& table, long done, long total)
    {
        if (table != shownTable) {
            shownTable = table;
            if (frame)
                frame->SetPanelText(2, QStringLiteral("-->") + table);
            Paint(bar ? bar->minimum() : 0);
        }
        if (bar && total > 0)
            Paint(bar->minimum() + int(qint64(bar->maximum() - bar->minimum()) * done / total));
    }

private:
    void Paint(int value)
    {
        if (!bar || value == bar->value())
            return;
        bar->setValue(value);
        if (bar->isVisible() && bar->parentWidget())
            bar->parentWidget()->repaint();
    }
    core::Frame* frame;
    QProgressBar* bar;
    QString shownTable;
};

// The main connection again, as it was before the import let go of it.
void Reconnect()
{
    const ModDatabase::Outcome connected = ModDatabase::ConnectDb();
    if (connected.state != ModDatabase::DbState::Ready) {
        ShowErr(connected.error);
        return;
    }
    if (!sCaoZuoYuan.isEmpty() && rSysUser)
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {sCaoZuoYuan});
}

// Holds the live file alone and writes the import into it: the outcome, or
// an error before the first write (the file could not be held).
datain::ImportOutcome HoldAndImport(QWidget* owner, dao::Database& source, bool* held)
{
    WaitCursor wait;
    dao::Workspace ws;
    dao::DatabasePtr live;
    *held = false;
    try {
        live = ws.OpenDatabase(sDataPath, DbPassword(), /*exclusive*/ true);
    } catch (const dao::DaoError& e) {
        if (e.Number() != dao::errInUse)
            throw;
        Notice(owner,
               QStringLiteral("其它用户正在使用数据 '") + sDataPath
                   + QStringLiteral("',不能导入数据!请确认网络中其它联机的系统都已退出后再试。"),
               sndWarning);
        return {};
    }
    *held = true;
    datain::ImportOutcome outcome;
    {
        Progress progress;
        outcome = datain::ImportTables(ws, *live, source, [&progress](const QString& table, long done, long total) {
            progress.Row(table, done, total);
        });
    }
    live->Close();
    ws.Close();
    return outcome;
}

// This seat's own connection would count as another seat for the hold, so
// it is let go first, and made again whenever the import did not go
// through.
void WriteImport(QWidget* owner, dao::Database& source)
{
    ModDatabase::CloseDb();
    datain::ImportOutcome outcome;
    bool held = false;
    try {
        outcome = HoldAndImport(owner, source, &held);
    } catch (...) {
        Reconnect();
        throw;
    }
    if (!held) {
        Reconnect();
        return;
    }
    if (!outcome.ok) {
        Reconnect();
        Notice(owner,
               QStringLiteral("导入数据表 '") + outcome.table + QStringLiteral("'时出错，没有导入任何数据，现有数据未被改动：")
                   + outcome.description,
               sndError);
        return;
    }
    Notice(owner, kDone, sndInfo);
    // The run ends as after a restore: no exit question, no backup on exit.
    if (core::Frame* frame = core::TheFrame())
        frame->EndAfterRestore();
}

}  // namespace

void ImportFromBackup(QWidget* owner)
{
    try {
        if (modFunctions::NoRight(kRight))
            return;
        if (!platform::AskYesNo(owner, kWarning, platform::MsgIcon::Exclamation))
            return;
        const QString file = platform::GetOpenFileName(owner, kDialogTitle, QString(), kFilter);
        if (file.isEmpty())
            return;
        if (SamePath(file, sDataPath)) {
            Notice(owner, QStringLiteral("所选文件就是当前使用的数据库,不能导入!"), sndWarning);
            return;
        }

        // The backup is only read, never written: a backup with a journal
        // beside it is read through a copy (see SourceToRead).
        std::optional<SourceToRead> readable;
        try {
            WaitCursor wait;
            readable.emplace(file);
        } catch (const dao::DaoError& e) {
            Notice(owner,
                   QStringLiteral("不能读取文件 '") + file + QStringLiteral("',不能导入数据!(") + e.Description()
                       + QStringLiteral(")"),
                   sndError);
            return;
        }
        dao::Workspace sourceWs;
        dao::DatabasePtr source;
        try {
            source = sourceWs.OpenDatabase(readable->Path(), DbPassword(), false, /*readOnly*/ true);
        } catch (const dao::DaoError& e) {
            Notice(owner,
                   QStringLiteral("不能用数据库密码打开文件 '") + file + QStringLiteral("',不能导入数据!(")
                       + e.Description() + QStringLiteral(")"),
                   sndError);
            return;
        }
        // Every table is looked for before anything is written.
        const QStringList missing = datain::MissingTables(*source);
        if (!missing.isEmpty()) {
            ShowErr(dao::errNoSuchTable, QStringLiteral("备份数据中没有数据表 '")
                                             + missing.join(QStringLiteral("', '"))
                                             + QStringLiteral("',不能导入数据!"));
            return;
        }
        // Asked before the first write: no seat waits on a question.
        if (!platform::AskYesNo(owner, kConfirm, platform::MsgIcon::Question))
            return;
        WriteImport(owner, *source);
        source->Close();
    } catch (...) {
        ShowErr();
    }
}

}  // namespace admin
