// The business window's confirmation: one press of 确认 carries the selected
// transaction out for the loaded subscriber (or the new one on tab 1).
//
// The checks run first (fYeWuCheck.cpp) and write nothing. Then the plan of
// what the transaction writes is built from the window's values, the numbers
// that go on paper are reserved, the documents print, and the operator's
// final answer either writes the whole plan in one short transaction or
// leaves nothing behind. No write lock is ever held while a question or a
// print dialog waits: other seats share the file.
//
// Tabs 1 and 13 store their new record at once and print afterwards; tab 9
// reprints the card and writes only its own short record.
//
// A document the printer cannot take ends the printing with a message that
// waits for the cashier and says what became of the transaction: before the
// write nothing is recorded, and the entry stays with its reserved numbers
// as after a No, for the next press; after the write of tabs 1 and 13 the
// record stands and the window is cleared as after any stored record, so
// that the subscriber cannot be stored twice.
#include "business/fYeWu.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "business/DocContent.h"
#include "business/fYeWuPrivate.h"
#include "core/Frame.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "business/NumberBox.h"
#include "business/PrintFailure.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "printing/basPrintTv.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {

// The plan the documents fill while they print, for as long as they print.
class PendingPlan {
public:
    PendingPlan(business::ConfirmPlan*& slot, business::ConfirmPlan& plan) : slot_(slot) { slot_ = &plan; }
    ~PendingPlan() { slot_ = nullptr; }
    PendingPlan(const PendingPlan&) = delete;
    PendingPlan& operator=(const PendingPlan&) = delete;

private:
    business::ConfirmPlan*& slot_;
};

}  // namespace

void fYeWu::cmdOk_Click()
{
    // The receipt prints the number of the charge this press writes, never
    // one of an earlier press.
    session.chargeNumber.clear();
    if (iYeWuOption != 1 && !bYongHuLoaded) {
        DoJianSuoYongHu();
        return;
    }
    try {
        if (!StateChecks())
            return;
        // The relocation's new number is taken from its district before
        // anything else is written, so that no other seat is offered it
        // meanwhile; the counter stays raised whatever the answer.
        if (iYeWuOption == 5 && bXiaoQiBanHao)
            business::RaiseRelocationDistrict(*dbMain, txtBanHao->text());
        if (iYeWuOption == 9) {
            ConfirmCardReplacement();
            return;
        }
        if (ConfirmWithPlan())
            AfterConfirm();
    } catch (...) {
        ShowErr();
    }
}

bool fYeWu::ConfirmWithPlan()
{
    const int tab = iYeWuOption;
    const business::Session& v = Gather();
    // Every value is converted here: a date or number that cannot be read
    // ends the press before anything is written.
    business::ConfirmPlan plan = business::BuildPlan(v);
    const bool owed = v.result.sngWeiHuFeiSUM != 0;

    const bool charged = !plan.charges.empty() || tab == 10;

    if (tab == 1 || tab == 13) {
        // A new record is stored at once; its documents then print with the
        // numbers it was given.
        if (!WriteConfirmed(plan))
            return false;
        PrintTelling([&] { PrintConfirmDocuments(owed); }, true, charged);
        return true;
    }

    // The numbers that go on paper. A press answered No keeps them for the
    // next press on the same subscriber and tab, so a document printed and
    // voided is never numbered again for another charge.
    const QString serial = txtLiuShuiHao->text();
    if (reserved.serial != serial || reserved.tab != tab || serial.isEmpty())
        reserved = Reserved{serial, tab, 0, QString()};
    if (charged) {
        if (reserved.chargeNumber == 0)
            reserved.chargeNumber = business::ReserveChargeNumber(*dbMain);
        plan.chargeNumber = reserved.chargeNumber;
        session.chargeNumber = QString::number(plan.chargeNumber);
    }
    if (!reserved.workOrder.isEmpty() && plan.workOrder != business::WorkOrderOp::None) {
        plan.reservedWorkOrder = reserved.workOrder;
        SetWorkOrder(reserved.workOrder);
    }

    // The work order keeps the number it reserves in `reserved` as soon as
    // it takes one, so a press that fails after it keeps it too.
    if (!PrintTelling(
            [&] {
                PendingPlan pending(pendingPlan, plan);
                PrintConfirmDocuments(owed);
            },
            false, charged))
        return false;

    if (tab == 10) {
        const QString name = v.subscriber.name.isEmpty() ? v.entry.name : v.subscriber.name;
        const QString question = QStringLiteral("删掉用户'") + name + QStringLiteral("'及其收费记录吗？") + QStringLiteral("\r\r")
                                 + QStringLiteral("如果您现在不删除此用户，可以通过点击菜单‘统计’-‘电视已销户查询’找到已销户，"
                                                  "并且同时将其删除！");
        if (platform::AskYesNo(this, question, platform::MsgIcon::Exclamation)) {
            business::ConfirmPlan removal = business::BuildPlan(v, true);
            removal.deleteSubscriber = true;
            removal.chargeNumber = plan.chargeNumber;
            removal.reservedWorkOrder = plan.reservedWorkOrder;
            removal.yeWuDaYin = plan.yeWuDaYin;
            removal.jiaoFeiDaYin = plan.jiaoFeiDaYin;
            plan = std::move(removal);
        }
    }

    const QString caption = tbsOptions->tabText(tab - 1);
    if (!platform::AskYesNo(this,
                            QStringLiteral("系统将记录此次您的'") + caption
                                + QStringLiteral("'操作， 按下‘是’确认您的操作，‘否’允许您修改或放弃操作(刚才操作将无效)。"
                                                 "完成后继续下一位"),
                            platform::MsgIcon::Exclamation))
        return false;
    return WriteConfirmed(plan);
}

// Writes the plan in its one transaction and shows what came of it. True
// when it was written.
bool fYeWu::WriteConfirmed(const business::ConfirmPlan& plan)
{
    using business::WriteOutcome;
    const int tab = iYeWuOption;
    const WriteOutcome out = business::WritePlan(*dbMain, plan);
    switch (out.result) {
    case WriteOutcome::Written:
        break;
    case WriteOutcome::TvChanged:
        // The subscriber's fields stay on screen and count as not loaded,
        // so that F3 (or the next press) reads the record as it now stands;
        // the amounts reckoned from the old record go, to be reckoned again.
        bYongHuLoaded = false;
        Clear();
        ShowMessage(QStringLiteral("该用户的电视资料刚被其他操作员修改过，本次操作没有记录！请按F3重新读取该用户后再操作。"),
                    sndWarning);
        return false;
    case WriteOutcome::NumberTaken:
        ShowMessage(QStringLiteral("用户编号重复！"), sndWarning);
        txtBanHao->setSelection(0, txtBanHao->text().size());
        txtBanHao->setFocus();
        return false;
    case WriteOutcome::DistrictMissing:
        // The district of the number is gone: its own warning says so and
        // puts the focus back on the number.
        if (NumberBox::GetXiaoQiMaxNo(txtBanHao) != -1)
            ShowErr(dao::errDuplicateKey, QStringLiteral("由于号码重复等原因,导致不能更新记录!"));
        return false;
    case WriteOutcome::GaveUp:
    case WriteOutcome::SubscriberExists:
        ShowErr(dao::errDuplicateKey, QStringLiteral("由于号码重复等原因,导致不能更新记录!"));
        return false;
    }

    reserved = Reserved();
    if (out.chargeNumber != 0)
        session.chargeNumber = QString::number(out.chargeNumber);
    if (!out.workOrder.isEmpty())
        SetWorkOrder(out.workOrder);
    if (tab == 1) {
        // The numbers the subscriber was stored under, after any
        // renumbering another seat forced.
        txtLiuShuiHao->setText(out.serial);
        txtBanHao->setText(out.number);
        sngLiuShuiHao = float(yewu::Read(out.serial) + 1);
        if (out.serialMoved)
            ShowMessage(QStringLiteral("联机操作导致编号重新分配！"), sndInfo);
    }
    if (tab == 1 || tab == 13) {
        // The window stands on the TV record it has just stored, as after
        // loading a subscriber who has one: what reads the record next (the
        // next tab switch) finds it.
        bHasYeWuZiLiao = false;
        if (rDianShi) {
            rDianShi->SetIndex(QStringLiteral("流水号"));
            rDianShi->Seek(QStringLiteral("="), {out.serial});
            bHasYeWuZiLiao = !rDianShi->NoMatch();
            session.tv = bHasYeWuZiLiao ? business::ReadTvRecord(*rDianShi) : business::TvRecord();
        }
    } else if (tab == 10)
        bHasYeWuZiLiao = false;
    // The card counters of a new subscriber are reset after the commit; the
    // subscriber stays stored when that fails.
    if (!out.cardResetError.isEmpty())
        ShowErr(0, out.cardResetError);
    return true;
}

bool fYeWu::PrintTelling(const std::function<void()>& print, bool stored, bool charged)
{
    QString reason;
    try {
        print();
        return true;
    } catch (const platform::NumberedError& e) {
        if (e.Number() != business::kPrinterError)
            throw;
        reason = e.Description();
    }
    // Not a notice that slides away: a cashier who has taken the money must
    // not miss that the charge is not on record.
    business::PrintFailure failure;
    failure.caption = tbsOptions->tabText(iYeWuOption - 1);
    failure.stored = stored;
    failure.charged = charged;
    // Tab 3 offers its work order and tab 9 its card whatever the box says.
    failure.untickable = cekPrint->isChecked() && iYeWuOption != 3 && iYeWuOption != 9;
    failure.reason = reason;
    platform::MsgBox(this, business::PrintFailureText(failure),
                     stored ? platform::MsgIcon::Exclamation : platform::MsgIcon::Critical);
    return false;
}

void fYeWu::PrintConfirmDocuments(bool owed)
{
    const bool ticked = cekPrint->isChecked();
    // A confirmation always prints; it never opens the print settings.
    bDoSetup = false;
    const auto paymentAndVoucher = [this] {
        DoPrintJiaoFeiJiLu(false, QVariantList());
        DoPrintJiaoFeiPengJu();
    };
    switch (iYeWuOption) {
    case 1:
    case 13:
        if (ticked) {
            DoPrintYongHu(false);
            paymentAndVoucher();
            DoPrintPaiGongDan();
        }
        break;
    case 2:
        if (ticked)
            paymentAndVoucher();
        break;
    case 3:
        if (ticked) {
            DoPrintYeWuJiLu(QStringLiteral("报停"));
            if (owed)
                paymentAndVoucher();
        }
        // The work order goes to the fitters whether or not the subscriber
        // takes papers home.
        DoPrintPaiGongDan();
        break;
    case 4:
    case 12:
        if (ticked) {
            DoPrintYeWuJiLu(QStringLiteral("复机"));
            if (owed)
                paymentAndVoucher();
            DoPrintPaiGongDan();
        }
        break;
    case 5:
        if (ticked) {
            DoPrintYongHu(false);
            DoPrintYeWuJiLu(QStringLiteral("迁移"));
            if (owed)
                paymentAndVoucher();
            DoPrintPaiGongDan();
        }
        break;
    case 6:
        if (ticked) {
            DoPrintYongHu(false);
            DoPrintYeWuJiLu(QStringLiteral("过户"));
            if (owed)
                paymentAndVoucher();
        }
        break;
    case 7:
        if (ticked)
            DoPrintYongHu(false);
        break;
    case 8:
        if (ticked) {
            DoPrintYongHu(false);
            if (owed) {
                DoPrintYeWuJiLu(QStringLiteral("增机"));
                paymentAndVoucher();
            }
            DoPrintPaiGongDan();
        }
        break;
    case 10:
        if (ticked) {
            if (owed)
                paymentAndVoucher();
            DoPrintPaiGongDan();
        }
        break;
    case 11:
        if (ticked)
            DoPrintPaiGongDan();
        break;
    default:
        break;
    }
}

// Tab 9: the registration form in card mode, then the newest payment line
// (the newest row of a kind that prints one: by 收费日期, then 收费编号)
// printed again on the new card; the card fee and the card's next line are
// written when the operator has the line reprinted.
void fYeWu::ConfirmCardReplacement()
{
    bDoSetup = false;
    // A card or line the printer did not take is not handed over: the card
    // fee is not written, and the press may be made again.
    if (!PrintTelling([this] { DoPrintYongHu(true); }, false, true))
        return;

    dao::RecordsetPtr rs = dbMain->OpenRecordset(
        QStringLiteral("SELECT * FROM \"收费资料\" WHERE \"用户编号\" = ? ORDER BY \"收费日期\", \"收费编号\""),
        dao::dbOpenSnapshot, {txtBanHao->text()});
    bool found = false;
    if (!rs->Eof()) {
        for (rs->MoveLast(); !rs->Bof(); rs->MovePrevious()) {
            if (business::ReprintsAsPayment(yewu::Text(rs->Value(QStringLiteral("业务类型"))),
                                            yewu::Text(rs->Value(QStringLiteral("备注"))))) {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        rs->Close();
        return;
    }
    business::ChargeRow row;
    row.date = rs->Value(QStringLiteral("收费日期"));
    row.period = rs->Value(QStringLiteral("服务期限"));
    row.item = rs->Value(QStringLiteral("服务项目"));
    row.maintenance = rs->Value(QStringLiteral("维护费"));
    row.secondary = rs->Value(QStringLiteral("付终端费"));
    row.lateFee = rs->Value(QStringLiteral("滞纳金"));
    row.chargeOperator = rs->Value(QStringLiteral("操作员"));
    rs->Close();

    // Without the payment line's layout there is nothing to hand over, and
    // so no card fee to take.
    if (basPrintTv::LayoutBuilt(3)) {
        if (!platform::AskYesNo(this, QStringLiteral("请准备用户证,以补打上次的缴费记录,按下‘是’立即打印!"),
                                platform::MsgIcon::Exclamation))
            return;
    } else {
        AfterConfirm();
        return;
    }
    if (!PrintTelling([&] { DoPrintJiaoFeiJiLu(true, business::ReprintLineContent(row)); }, false, true))
        return;
    // The card fee is recorded whether or not the line came out (the card
    // itself was handed over); the card's next line moves on only when the
    // reprint was confirmed.
    const int line = reprintJiaoFeiLine ? *reprintJiaoFeiLine : CardLine(true);
    business::WriteReprint(*dbMain, Gather(), line);
    AfterConfirm();
}

void fYeWu::AfterConfirm()
{
    const int tab = iYeWuOption;
    if (tab == 1 || tab == 9 || tab == 13) {
        if (core::Frame* frame = core::TheFrame())
            frame->SetPanelText(1, QStringLiteral("成功新增记录:") + txtName->text());
    } else if (tab == 6 || tab == 7) {
        ShowMessage(QStringLiteral("成功更新用户信息！"), sndInfo);
    }
    clearAllCtltag();
    ClearAllCtl();
    txtBanHao->clear();
    cmdOk->setEnabled(false);
    cmdCancel->setEnabled(false);
    NoteShown();
}
