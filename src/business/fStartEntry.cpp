// The initial-entry window's boxes and its values: the one place the boxes
// are copied into a StartEntry, and the one place a stored subscriber and his
// TV record are shown in them.
#include "business/fStart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "business/StartEntry.h"
#include "business/StartRules.h"
#include "core/common/Today.h"

namespace {

// A stored level the list does not hold is still shown (the list position
// follows the text where it can).
void ShowInCombo(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    if (combo->isEditable())
        combo->setEditText(text);
}

QString CountText(const std::optional<int>& n)
{
    return n ? QString::number(*n) : QString();
}

}  // namespace

business::StartEntry fStart::Entry() const
{
    business::StartEntry e;
    business::Subscriber& s = e.subscriber;
    s.serial = txtLiuShuiHao->text();
    s.number = txtBanHao->text();
    s.name = txtName->text();
    s.phone = txtDianHua->text();
    s.formerName = txtYuanYongHu->text();
    s.idNumber = txtShenFenZheng->text();
    s.address = txtAddress->text();
    s.area = cboQiYi->currentText();
    s.openedOn = dtpkaihu->date();

    business::TvRecord& tv = e.tv;
    tv.serial = s.serial;
    tv.level = cboDSJiBue->currentText();
    tv.terminals = business::CountFromBox(txtDSzhongduan->text());
    tv.enabled = business::CountFromBox(txtDSxuantong->text());
    tv.paidOn = dtpYWjiaofei->date();
    tv.endDate = dtpDSEnd->date();
    tv.remark = txtBeiZhu->text();

    e.status = cboStatus->currentText();
    const int chosen = e.status.isEmpty() ? -1 : cboStatus->findText(e.status, Qt::MatchExactly);
    e.statusChosen = chosen >= 0 && chosen < 3;
    e.stopDate = dtpBaoTing->date();
    e.arrears = business::ArrearsFromBox(txtQianFei->text());
    e.levelCount = cboDSJiBue->count();
    return e;
}

void fStart::ShowSubscriber(const business::Subscriber& s)
{
    txtBanHao->setText(s.number);
    txtName->setText(s.name);
    txtYuanYongHu->setText(s.formerName);
    txtShenFenZheng->setText(s.idNumber);
    txtAddress->setText(s.address);
    cboQiYi->setCurrentText(s.area);
    txtDianHua->setText(s.phone);
    dtpkaihu->setDate(business::ShownDate(s.openedOn, business::kNoDate));
}

void fStart::ShowTvRecord(const business::TvRecord& tv)
{
    ShowInCombo(cboDSJiBue, tv.level);
    dtpYWjiaofei->setDate(business::ShownDate(tv.paidOn, business::kNoDate));
    dtpDSEnd->setDate(business::ShownDate(tv.endDate, QDate(core::Today().year(), 12, 31)));
    txtQianFei->setText(business::ArrearsText(tv.parked));
    txtBeiZhu->setText(tv.remark);
    txtDSzhongduan->setText(CountText(tv.terminals));
    txtDSxuantong->setText(CountText(tv.enabled));
    const business::ShownState st = business::ShowState(tv);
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
