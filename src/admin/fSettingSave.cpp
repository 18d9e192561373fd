// The settings dialog's writes: OK with SaveSet, Cancel, 保存 of a level's
// suspension fee, and 重设, which sends the system back to the initial entry.
#include "admin/fSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/common/AppError.h"
#include "core/common/basGlobal.h"
#include "core/common/OperationLog.h"
#include "core/common/ShowErr.h"
#include "platform/Dialogs.h"
#include "platform/settings/Settings.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

// Returns false, keeping the dialog open, when the work-order number is refused or the database
// step fails. Otherwise it returns the log write's result.
bool fSetting::SaveSet()
{
    const admin::SeatSettings s = Gather();
    // A number the counter cannot hold is refused before anything is written.
    if (!admin::WorkOrderNumber(s.txtShiGongDan)) {
        Notice(QStringLiteral("下一张施工单号必须是整数!"), sndError);
        SelectTab(3);
        txtShiGongDan->setFocus();
        txtShiGongDan->selectAll();
        return false;
    }

    // This runs before the database step, so a failure below leaves these seat keys already
    // written.
    admin::WriteSeatKeys(s);

    admin::WorkOrderPick pick;
    try {
        if (!dbMain || !rSystem)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("数据库没有打开!"));
        // StoreWorkOrder may store a different number from the typed one; pick.changed tells
        // which.
        pick = admin::StoreWorkOrder(*dbMain, *rSystem, s.txtShiGongDan);
    } catch (...) {
        ShowErr();
        return false;
    }
    // The box then shows the number actually stored.
    txtShiGongDan->setText(pick.text);
    if (pick.changed)
        Notice(QStringLiteral("由于施工单编号存在重号，施工单编号已改变！"), sndWarning);

    return modFunctions::WriteLog(QStringLiteral("系统设置"), true);
}

void fSetting::cmdOk_Click()
{
    // A refused or failed save keeps the dialog open.
    if (!SaveSet())
        return;
    // These two flags take effect in the globals at once; the notice below covers settings that
    // wait for the next start.
    const admin::OptionFlags flags = admin::OptionFlagsOf(Gather());
    bXiaoQiBanHao = flags.xiaoQiBanHao;
    bTongYiYeWuFei = flags.tongYiYeWuFei;
    done(QDialog::Accepted);
    Notice(QStringLiteral("您的有些设置须在下次启动后生效！"), sndInfo);
}

void fSetting::cmdCancel_Click()
{
    reject();
}

void fSetting::cmdSave_Click()
{
    // With no selected row the level is an empty string, which CheckSuspensionKey classifies.
    const QString level = cboBaoTingYeZu->currentIndex() >= 0 ? cboBaoTingYeZu->currentText() : QString();
    switch (admin::CheckSuspensionKey(level)) {
    case admin::SuspensionKey::NoLevel:
        Notice(QStringLiteral("请先选择用户级别!"), sndWarning);
        cboBaoTingYeZu->setFocus();
        return;
    case admin::SuspensionKey::ProgramKey:
        Notice(QStringLiteral("级别名称“") + level + QStringLiteral("”与系统设置项同名，不能在此保存报停月租!"), sndError);
        return;
    case admin::SuspensionKey::Ok:
        break;
    }
    try {
        // The fee is stored under the level's own name in the System section. The ProgramKey case
        // above keeps it from overwriting a program key of the same name.
        SaveSetting(admin::kSettingsApp, QStringLiteral("System"), level, txtBaoTingYeZu->text());
        // Disabled after the fee is written, so a failure of the next write leaves it disabled.
        cmdSave->setEnabled(false);
        SaveSetting(admin::kSettingsApp, QStringLiteral("System"), QStringLiteral("cekBaoTingYeZu"),
                    admin::CheckBoxText(cekBaoTingYeZu->isChecked()));
    } catch (...) {
        ShowErr();
    }
}

void fSetting::cmdStart_Click()
{
    if (!platform::AskYesNo(this, QStringLiteral("真的要重新设置录入用户的资料状态吗?"), platform::MsgIcon::Exclamation))
        return;
    try {
        if (!dbMain || !rSystem)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("数据库没有打开!"));
        admin::ClearStartFlag(*dbMain, *rSystem);
    } catch (...) {
        // Nothing changed: the dialog stays, and the caller shows no initial entry.
        ShowErr();
        return;
    }
    // ResetDone is a result distinct from Accepted, which the caller reads as a reset.
    done(ResetDone);
}
