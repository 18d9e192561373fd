// The confirmation of each tab of the initial-entry window (Enter, F12 and
// 确认): the first tab stores a new subscriber and goes on to its TV data,
// the TV tab stores the TV record and goes back for the next subscriber, the
// edit tab corrects a stored one. On any tab but the first, with nobody
// loaded, the press searches instead.
#include "business/fStart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "business/StartRules.h"
#include "core/common/AppError.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "core/db/Numbering.h"
#include "platform/Dialogs.h"
#include "widgets/cMsg.h"

void fStart::cmdOk_Click()
{
    try {
        NeedRecordsets();
        const int tab = CurrentTab();
        if (tab != TabBase && !bFind) {
            SearchChain();
            return;
        }
        switch (tab) {
        case TabBase:
            ConfirmBase();
            break;
        case TabTv:
            ConfirmTv();
            break;
        case TabEdit:
            ConfirmEdit();
            break;
        default:
            break;
        }
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fStart::ConfirmBase()
{
    if (!cmdOkTag.isEmpty()) {
        // The press after a stored TV record starts the next subscriber.
        cmdOkTag.clear();
        tbsOptions_Click();
        txtBanHao->setFocus();
        return;
    }
    if (!CheckYongHu())
        return;
    if (!dbMain)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量未设置"));
    if (ModDatabase::NumberTaken(*dbMain, Entry().subscriber.number)) {
        ShowMessage(QStringLiteral("用户编号重复！请重设用户编号！"), sndInfo);
        return;
    }
    // Other seats may have taken serials since this one counted.
    sngLiuShuiHao = ModDatabase::FreeSerial(*dbMain, sngLiuShuiHao);
    txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
    OpenYongHu(true);
    if (!doUpdateYongHuZiLiao())
        return;
    bFind = true;
    sngLiuShuiHao += 1;
    SelectTab(TabTv);
    // On the empty TV record this proposes the last level and leads the
    // operator to it; its answer is of no use here.
    CheckYeWu();
}

void fStart::ConfirmTv()
{
    if (!CheckYeWu())
        return;
    const business::StartEntry typed = Entry();
    if (typed.stopDate != business::kNotStopped) {
        const QString question = QStringLiteral("该用户的") + typed.status + QStringLiteral(",操作时间为'")
                                 + typed.stopDate.toString(QStringLiteral("yyyy-MM-dd"))
                                 + QStringLiteral("' (如果未停请将报停设置为默认2049年12月31日) ");
        if (!platform::AskYesNo(this, question, platform::MsgIcon::None)) {
            dtpBaoTing->setDate(business::kNotStopped);
            return;
        }
    }
    // The record goes under the subscriber that was looked up, whatever
    // the serial box was given since.
    const QString serial = ShownSerial();
    txtLiuShuiHao->setText(serial);
    OpenYeWu(serial);
    if (!DoUpdateYeWu())
        return;
    ShowMessage(QStringLiteral("成功新增资料! 回车继续新增！ "), sndInfo);
    // What was stored is the next subscriber's proposal.
    const business::StartEntry stored = Entry();
    if (const int level = cboDSJiBue->findText(stored.tv.level, Qt::MatchFixedString);
        !stored.tv.level.isEmpty() && level >= 0)
        iJiBue = level;
    if (!stored.subscriber.address.isEmpty())
        sDiZhi = stored.subscriber.address;
    if (!stored.subscriber.area.isEmpty())
        sQiYi = stored.subscriber.area;
    ShowPanel(QStringLiteral("成功新增,回车继续!"));
    cmdOkTag = QStringLiteral("New");
    SelectTab(TabBase);
    ShowCount(true);
    cmdOk->setFocus();
}

void fStart::ConfirmEdit()
{
    if (!CheckEdit())
        return;
    const QString gap = business::SerialGapQuestion(Entry().subscriber.serial, sngLiuShuiHao);
    if (!gap.isEmpty() && !platform::AskYesNoDefaultNo(this, gap, platform::MsgIcon::Exclamation))
        return;
    OpenYongHu(false);
    if (!doUpdateYongHuZiLiao())
        return;
    // The serial box holds the serial stored, the new one after a change.
    if (!SeekYeWu(txtLiuShuiHao->text())) {
        ShowMessage(QStringLiteral("该用户仍未设置业务资料！"), sndWarning);
        SelectTab(TabTv);
        return;
    }
    OpenYeWu(txtLiuShuiHao->text());
    if (DoUpdateYeWu()) {
        bFind = false;
        NoteShown();
        ShowMessage(QStringLiteral("成功更新资料!  "), sndInfo);
    }
}
