// Showing and checking a subscriber and the TV record in the initial-entry
// window (the writes are fStartWrite.cpp).
//
// The checks walk the fields as every entry form of the program does: a
// required field stops each press while it is empty, an optional one stops
// the first press that reaches it (its visit mark), and the rules no press
// may pass (business/StartRules.h) stop with their own texts. The edit tab
// runs those rules alone, without the walk.
#include "business/fStart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "business/NumberBox.h"
#include "business/StartRules.h"
#include "business/fStartPrivate.h"
#include "core/common/AppError.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/db/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/sound/AlertSound.h"

using business::StartCheck;
using business::StartField;
using modFunctions::FocusOnce;

using startwin::Need;
using startwin::Text;

namespace {

const QString kSerial = QStringLiteral("流水号");
const QString kNumber = QStringLiteral("用户编号");

int Sound(business::StartSound sound)
{
    return sound == business::StartSound::Warning ? int(sndWarning) : 0;
}

// A stored level the list does not hold is still shown (the list position
// follows the text where it can).
void ShowInCombo(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    if (combo->isEditable())
        combo->setEditText(text);
}

business::StartValues Values(const fStart& w)
{
    business::StartValues v;
    v.serial = w.txtLiuShuiHao->text();
    v.number = w.txtBanHao->text();
    v.name = w.txtName->text();
    v.address = w.txtAddress->text();
    v.level = w.cboDSJiBue->currentText();
    v.levelCount = w.cboDSJiBue->count();
    v.terminals = w.txtDSzhongduan->text();
    v.xuantong = w.txtDSxuantong->text();
    v.status = w.cboStatus->currentText();
    const int chosen = v.status.isEmpty() ? -1 : w.cboStatus->findText(v.status, Qt::MatchExactly);
    v.statusChosen = chosen >= 0 && chosen < 3;
    v.stopDate = w.dtpBaoTing->date();
    v.lastPayment = w.dtpYWjiaofei->date();
    v.serviceEnd = w.dtpDSEnd->date();
    return v;
}

QWidget* Control(const fStart& w, StartField field)
{
    switch (field) {
    case StartField::Serial: return w.txtLiuShuiHao;
    case StartField::Number: return w.txtBanHao;
    case StartField::Name: return w.txtName;
    case StartField::Address: return w.txtAddress;
    case StartField::Level: return w.cboDSJiBue;
    case StartField::Terminals: return w.txtDSzhongduan;
    case StartField::XuanTong: return w.txtDSxuantong;
    case StartField::Status: return w.cboStatus;
    case StartField::StopDate: return w.dtpBaoTing;
    case StartField::ServiceEnd: return w.dtpDSEnd;
    case StartField::LastPayment: return w.dtpYWjiaofei;
    }
    return w.txtBanHao;
}

void MarkVisited(QWidget* ctl)
{
    ctl->setProperty("Tag", QStringLiteral("T"));
}

bool Visited(const QWidget* ctl)
{
    return !ctl->property("Tag").toString().isEmpty();
}

QString DateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// ---------------------------------------------------------------------------
// Showing

void fStart::DoSplashYongHu()
{
    dao::Recordset& rs = Need(rYongHu);
    const QVariantList serial{txtLiuShuiHao->text()};
    rs.FindFirst(QStringLiteral(R"("流水号" = ?)"), serial);
    if (rs.NoMatch()
        && !Need(dbMain).OpenRecordset(QStringLiteral(R"(SELECT 1 FROM "用户资料" WHERE "流水号" = ?)"),
                                       dao::dbOpenSnapshot, serial)->Eof()) {
        // A subscriber another seat stored after this window read its
        // subscribers: read them again (all of them, for the count).
        rs.Requery();
        if (!rs.Eof())
            rs.MoveLast();
        rs.FindFirst(QStringLiteral(R"("流水号" = ?)"), serial);
    }
    if (rs.NoMatch()) {
        bFind = false;
        ClearAllCtl();
        return;
    }
    txtBanHao->setText(Text(rs.Value(kNumber)));
    txtName->setText(Text(rs.Value(QStringLiteral("用户名称"))));
    txtYuanYongHu->setText(Text(rs.Value(QStringLiteral("原用户名"))));
    txtShenFenZheng->setText(Text(rs.Value(QStringLiteral("身份证号"))));
    txtAddress->setText(Text(rs.Value(QStringLiteral("用户地址"))));
    cboQiYi->setCurrentText(Text(rs.Value(QStringLiteral("区域名称"))));
    txtDianHua->setText(Text(rs.Value(QStringLiteral("电话号码"))));
    dtpkaihu->setDate(business::ShownDate(rs.Value(QStringLiteral("开户日期")), business::kNoDate));

    if (SeekYeWu(Text(rs.Value(kSerial)))) {
        DoSplashYeWuZiLiao();
        ShowPanel(QStringLiteral("该用户已设置该项业务资料!"));
    } else {
        ShowPanel(QStringLiteral("该用户仍未设置该项业务资料!"));
        clearYeWu();
    }
    // A stored subscriber is not added again from the first tab.
    const bool other = CurrentTab() != TabBase;
    cmdOk->setEnabled(other);
    cmdCanCel->setEnabled(other);
    bFind = true;
}

void fStart::DoSplashYeWuZiLiao()
{
    dao::Recordset& rs = Need(rYeWu);
    ShowInCombo(cboDSJiBue, Text(rs.Value(QStringLiteral("级别名称"))));
    dtpYWjiaofei->setDate(business::ShownDate(rs.Value(QStringLiteral("缴费日期")), business::kNoDate));
    dtpDSEnd->setDate(business::ShownDate(rs.Value(QStringLiteral("终止日期")), QDate(core::Today().year(), 12, 31)));
    txtQianFei->setText(business::ArrearsText(rs.Value(QStringLiteral("暂挂费用"))));
    txtBeiZhu->setText(Text(rs.Value(QStringLiteral("备注"))));
    txtDSzhongduan->setText(Text(rs.Value(QStringLiteral("终端数量"))));
    txtDSxuantong->setText(Text(rs.Value(QStringLiteral("选通数量"))));
    const business::ShownState st = business::ShowState(rs.Value(QStringLiteral("报停状态")),
                                                        rs.Value(QStringLiteral("业务类型")),
                                                        rs.Value(QStringLiteral("操作时间")), txtQianFei->text());
    dtpBaoTing->setDate(st.stopDate);
    cboStatus->setCurrentIndex(cboStatus->findText(st.status, Qt::MatchExactly));
    // The stop date and the arrears box follow the status shown, so that a
    // stopped subscriber's date can be corrected without choosing the
    // status again.
    cboStatus_Click();
    // The end date was set while the previous subscriber's status stood:
    // the remaining months are counted again under the status shown.
    dtpDSEnd_Change();
}

// ---------------------------------------------------------------------------
// Checking

void fStart::StopAt(QWidget* field, const QString& alert, int sound, const QString& panel)
{
    if (!panel.isEmpty())
        ShowPanel(panel);
    if (!alert.isEmpty())
        ShowMessage(alert, sound);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* date = qobject_cast<QDateEdit*>(field))
        date->selectAll();
    field->setFocus();
}

bool fStart::CheckYongHu()
{
    txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
    const QDate today = core::Today();
    const auto stop = [&](StartCheck check) {
        const auto f = business::Check(check, Values(*this), today);
        if (f)
            StopAt(Control(*this, f->field), f->alert, Sound(f->sound), f->panel);
        return bool(f);
    };
    if (stop(StartCheck::Number))
        return false;
    // The district warns and takes the focus itself; the district it finds
    // stays current in rXiaoQi for the write.
    if (bXiaoQiBanHao && NumberBox::GetXiaoQiMaxNo(txtBanHao) == -1)
        return false;
    if (stop(StartCheck::Name))
        return false;
    for (QWidget* ctl : {static_cast<QWidget*>(txtDianHua), static_cast<QWidget*>(txtShenFenZheng),
                         static_cast<QWidget*>(txtYuanYongHu), static_cast<QWidget*>(dtpkaihu)})
        if (FocusOnce(ctl))
            return false;
    if (FocusOnce(cboQiYi)) {
        // The last area stored is offered in an empty box only: an area the
        // operator typed before reaching the box is his, and stays.
        if (!sQiYi.isEmpty() && cboQiYi->currentText().isEmpty())
            cboQiYi->setCurrentText(sQiYi);
        return false;
    }
    // An empty address takes the last one stored, for the operator to keep.
    return !modFunctions::FocusIfEmpty(txtAddress, sDiZhi);
}

bool fStart::CheckYeWu()
{
    if (!bFind && CurrentTab() != TabBase)
        return false;
    const QDate today = core::Today();
    const auto stop = [&](StartCheck check) {
        const auto f = business::Check(check, Values(*this), today);
        if (f)
            StopAt(Control(*this, f->field), f->alert, Sound(f->sound), f->panel);
        return f;
    };

    if (business::Check(StartCheck::Level, Values(*this), today)) {
        // The level of the last subscriber stored is the likeliest one.
        if (cboDSJiBue->count() > 0)
            cboDSJiBue->setCurrentIndex(iJiBue >= 0 && iJiBue < cboDSJiBue->count() ? iJiBue : 0);
        else
            stop(StartCheck::Level);
        cboDSJiBue->setFocus();
        return false;
    }
    if (FocusOnce(txtDSzhongduan, QStringLiteral("1")) || FocusOnce(txtDSxuantong, QStringLiteral("1")))
        return false;
    if (stop(StartCheck::XuanTong))
        return false;
    if (business::Check(StartCheck::Status, Values(*this), today)) {
        cboStatus->setCurrentIndex(0);
        cboStatus->setFocus();
        return false;
    }

    const QString status = cboStatus->currentText();
    if (status == business::kRunning) {
        dtpDSEnd_Change();
    } else {
        if (FocusOnce(dtpBaoTing))
            return false;
        if (auto f = stop(StartCheck::StopDates)) {
            MarkVisited(Control(*this, f->field));
            return false;
        }
    }
    if (FocusOnce(dtpYWjiaofei) || FocusOnce(dtpDSEnd))
        return false;
    if (stop(StartCheck::Payment))
        return false;

    if (status == business::kForcedStop) {
        if (FocusOnce(txtQianFei))
            return false;
    } else if (status == business::kRunning && !Visited(cboStatus) && dtpDSEnd->date() < today) {
        // Asked once per subscriber: a running subscriber whose service
        // ended is one who owes, or a date typed wrong.
        MarkVisited(cboStatus);
        const QString question = QStringLiteral("未停机用户的最后服务期限确实是") + DateText(dtpDSEnd->date())
                                 + QStringLiteral(" 吗？ 注意：如果是，您输入的服务期限内容表明此用户尚未交费，"
                                                  "如果否，请重设设服务期限！");
        if (!platform::AskYesNo(this, question, platform::MsgIcon::Exclamation)) {
            dtpDSEnd->setFocus();
            return false;
        }
    }
    return !FocusOnce(txtBeiZhu);
}

bool fStart::CheckEdit()
{
    const QDate today = core::Today();
    const bool hasTv = SeekYeWu(ShownSerial());
    const auto f = business::EditFault(Values(*this), hasTv, today);
    if (!f)
        return true;
    if (f->field == StartField::Level && cboDSJiBue->count() > 0)
        cboDSJiBue->setCurrentIndex(iJiBue >= 0 && iJiBue < cboDSJiBue->count() ? iJiBue : 0);
    else if (f->field == StartField::Status)
        cboStatus->setCurrentIndex(0);
    StopAt(Control(*this, f->field), f->alert, Sound(f->sound), f->panel);
    return false;
}
