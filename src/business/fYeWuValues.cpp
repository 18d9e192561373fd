// The business window's boxes and its session: Gather copies the boxes into
// the session, the one place where what the cashier typed becomes typed
// values; ShowSubscriber and ShowTvRecord show what was loaded, and the
// Set… routines show the values the labels hold. The fees and the fee result
// are put into the session where they are read or computed (fYeWuPay.cpp).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "business/fYeWu.h"
#include "business/fYeWuPrivate.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "platform/settings/Settings.h"

namespace {

// 小区名称 of the district whose code opens the subscriber number. The number
// checks (GetXiaoQiMaxNo) leave the districts on that row; a row of another
// district is looked up again.
QString districtName(const QString& number)
{
    const QString code = number.left(4);
    if (!rXiaoQi || code.isEmpty())
        return QString();
    const QString kCode = QStringLiteral("小区代码");
    try {
        if (!rXiaoQi->Eof() && !rXiaoQi->Bof()
            && yewu::Text(rXiaoQi->Value(kCode)).compare(code, Qt::CaseInsensitive) == 0)
            return yewu::Text(rXiaoQi->Value(QStringLiteral("小区名称")));
    } catch (...) {
        // No current row: looked up below.
    }
    try {
        rXiaoQi->SetIndex(kCode);
        rXiaoQi->Seek(QStringLiteral("="), {code});
        if (!rXiaoQi->NoMatch())
            return yewu::Text(rXiaoQi->Value(QStringLiteral("小区名称")));
    } catch (...) {
    }
    return QString();
}

}  // namespace

const business::Session& fYeWu::Gather()
{
    CopyBoxes();
    // The district is looked up in the file: only for what is written or
    // printed, not at every run of the fee computation.
    session.district = bXiaoQiBanHao ? districtName(session.entry.number) : QString();
    return session;
}

void fYeWu::CopyBoxes()
{
    business::Session& s = session;
    s.tab = iYeWuOption;
    s.tabCaption = iYeWuOption >= 1 && iYeWuOption <= tbsOptions->count() ? tbsOptions->tabText(iYeWuOption - 1)
                                                                          : QString();
    s.today = core::Today();
    s.now = QDateTime(s.today, QTime::currentTime());
    s.operatorName = sCaoZuoYuan;
    s.loaded = bYongHuLoaded;
    if (!bYongHuLoaded)
        s.subscriber = business::Subscriber();
    if (!bYongHuLoaded || !bHasYeWuZiLiao)
        s.tv = business::TvRecord();

    business::Entry& e = s.entry;
    e.serial = txtLiuShuiHao->text();
    e.number = txtBanHao->text();
    e.name = txtName->text();
    e.phone = txtDianHua->text();
    e.idNumber = txtShenFenZheng->text();
    e.address = txtAddress->text();
    e.area = cboQiYi->currentText();
    e.level = cboDSJiBue->currentText();
    e.terminals = business::Typed::Of(txtDSzhongduan->text());
    e.enabled = business::Typed::Of(txtDSxuantong->text());
    e.months = business::Typed::Of(txtYWMonth->text());
    e.code = txtYWshouCanMa->text();
    e.discount = business::Typed::Of(txtYouHui->text());
    e.received = business::Typed::Of(txtYWjiaolai->text());
    e.remark = txtBeiZhu->text();

    business::RunSettings& set = s.settings;
    set.currentMonth = yewu::SystemSwitch(QStringLiteral("cekMonth"), QStringLiteral("1"));
    set.calcDay = business::Typed::Of(yewu::SystemSetting(QStringLiteral("txtCalcdate"), QStringLiteral("15")));
    set.constructionFee = yewu::SystemSwitch(QStringLiteral("cekJianSheFei"), QStringLiteral("1"));
    set.suspensionBalance = yewu::SystemSwitch(QStringLiteral("cekBaoTingYeZu"), QStringLiteral("0"));
    // The key is the level's name; the settings layer escapes it.
    set.suspendedMonthlyFee = business::Typed::Of(GetSetting(yewu::kApp, QStringLiteral("System"), e.level));
    set.receiptRemark = yewu::SystemSetting(QStringLiteral("BeiZhu"), QString());
    set.districtNumbering = bXiaoQiBanHao;
}

business::YingJiaoInput fYeWu::GatherYingJiao()
{
    CopyBoxes();
    return business::FeeInput(session);
}

void fYeWu::ShowSubscriber()
{
    const business::Subscriber& s = session.subscriber;
    txtBanHao->setText(s.number);
    txtName->setText(s.name);
    txtAddress->setText(s.address);
    SetFormerName(s.formerName);
    lblYuanYongHu->setToolTip(s.formerName);
    // A relocation and a transfer show who and where the subscriber was.
    if (iYeWuOption == 5 || iYeWuOption == 6)
        SetFormerName(s.name + QStringLiteral(" 原址:") + s.address);
    txtShenFenZheng->setText(s.idNumber);
    cboQiYi->setEditText(s.area);
    SetOpenedOn(s.openedOn.value_or(QDate()));
    txtDianHua->setText(s.phone);
}

void fYeWu::ShowTvRecord()
{
    const business::TvRecord& tv = session.tv;
    cboDSJiBue->setEditText(tv.level);
    txtDSzhongduan->setText(tv.terminals ? QString::number(*tv.terminals) : QString());
    txtDSxuantong->setText(tv.enabled ? QString::number(*tv.enabled) : QString());
    dtpYWjiaofei->setText(yewu::DateText(tv.paidOn.value_or(QDate())));
    dtpDSEnd->setText(yewu::DateText(tv.endDate.value_or(QDate())));
    SetWorkOrder(tv.workOrder);
    txtBeiZhu->setText(tv.remark);
}

void fYeWu::SetWorkOrder(const QString& number)
{
    session.workOrder = number;
    lblShiGongDan->setText(number);
}

void fYeWu::SetOpenedOn(const QDate& date)
{
    session.openedOn = date;
    lblkaihu->setText(yewu::DateText(date));
}

void fYeWu::SetFormerName(const QString& text)
{
    session.formerName = text;
    lblYuanYongHu->setText(text);
}
