// Loading and checking a subscriber and the TV record in the initial-entry
// window (the boxes and the values they show are fStartEntry.cpp, the writes
// fStartWrite.cpp).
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

namespace {

int Sound(business::StartSound sound)
{
    return sound == business::StartSound::Warning ? int(sndWarning) : 0;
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
// Loading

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
        NoteShown();
        return;
    }
    const business::Subscriber shown = business::ReadSubscriber(rs);
    ShowSubscriber(shown);

    if (SeekYeWu(shown.serial)) {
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
    NoteShown();
}

void fStart::DoSplashYeWuZiLiao()
{
    ShowTvRecord(business::ReadTvRecord(Need(rYeWu)));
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
        const auto f = business::Check(check, Entry(), today);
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
    // The last area stored is offered in an empty box only (an area the
    // operator typed before reaching the box is his, and stays), selected
    // as every value the walk offers: what he types replaces it.
    if (FocusOnce(cboQiYi, sQiYi))
        return false;
    // An empty address takes the last one stored, for the operator to keep.
    return !modFunctions::FocusIfEmpty(txtAddress, sDiZhi);
}

bool fStart::CheckYeWu()
{
    if (!bFind && CurrentTab() != TabBase)
        return false;
    const QDate today = core::Today();
    const auto stop = [&](StartCheck check) {
        const auto f = business::Check(check, Entry(), today);
        if (f)
            StopAt(Control(*this, f->field), f->alert, Sound(f->sound), f->panel);
        return f;
    };

    if (business::Check(StartCheck::Level, Entry(), today)) {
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
    if (business::Check(StartCheck::Status, Entry(), today)) {
        cboStatus->setCurrentIndex(0);
        cboStatus->setFocus();
        return false;
    }

    const business::StartEntry entry = Entry();
    const QString& status = entry.status;
    const QDate serviceEnd = entry.tv.endDate.value_or(QDate());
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
    } else if (status == business::kRunning && !Visited(cboStatus) && serviceEnd < today) {
        // Asked once per subscriber: a running subscriber whose service
        // ended is one who owes, or a date typed wrong.
        MarkVisited(cboStatus);
        const QString question = QStringLiteral("未停机用户的最后服务期限确实是") + DateText(serviceEnd)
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
    const auto f = business::EditFault(Entry(), hasTv, today);
    if (!f)
        return true;
    if (f->field == StartField::Level && cboDSJiBue->count() > 0)
        cboDSJiBue->setCurrentIndex(iJiBue >= 0 && iJiBue < cboDSJiBue->count() ? iJiBue : 0);
    else if (f->field == StartField::Status)
        cboStatus->setCurrentIndex(0);
    StopAt(Control(*this, f->field), f->alert, Sound(f->sound), f->panel);
    return false;
}
