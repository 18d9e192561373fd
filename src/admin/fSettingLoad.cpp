// The settings dialog's loading and showing: the level list, GetSet, the
// values copied in and out of the controls in one place each, and the rules
// by which one control enables or corrects another.
#include "admin/fSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/common/basGlobal.h"
#include "core/db/ModDatabase.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "platform/AppPath.h"
#include "platform/settings/Settings.h"
#include "widgets/cMsg.h"

using admin::SeatSettings;

void fSetting::Notice(const QString& text, int sound)
{
    objMsg()->DisplayAlert(this, text, 3000, sound);
}

void fSetting::FillLevels()
{
    try {
        const QSignalBlocker quiet(cboBaoTingYeZu);
        cboBaoTingYeZu->clear();
        cboBaoTingYeZu->addItems(admin::SuspensionLevels(ModDatabase::Db()));
        cboBaoTingYeZu->setCurrentIndex(-1);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fSetting::GetSet()
{
    // What cannot be applied leaves the control as it stands.
    SeatSettings s = Gather();
    admin::ReadSeatSettings(s, platform::AppPath());
    try {
        if (rSystem) {
            rSystem->MoveFirst();
            const QVariant next = rSystem->Value(QStringLiteral("ShiGongDan"));
            if (next.isValid() && !next.isNull())
                s.txtShiGongDan = next.toString();
        }
    } catch (...) {
        // No number to show: the box stays as it is.
    }
    ShowValues(s);
}

SeatSettings fSetting::Gather() const
{
    SeatSettings s;
    s.Title = txtTitle->text();
    s.PicPath = txtPicPath->text();
    s.AutoBackUp = cekAutoBackUp->isChecked();
    s.BackUpPath = txtPath->text();
    s.cekXiaoQiBanHao = cekXiaoQiBanHao->isChecked();
    s.cekJianSheFei = cekJianSheFei->isChecked();
    s.CancelYouhui = cekCanCelYouHui->isChecked();
    s.MoneyEdit = cekMoneyEdit->isChecked();
    s.cekMonth = cekMonth->isChecked();
    s.txtCalcdate = txtCalcdate->text();
    s.cekYeWuFei = cekYeWuFei->isChecked();
    s.cekPrintYongHu = cekPrintYongHu->isChecked();
    s.cekPrintPengJu = cekPrintPengJu->isChecked();
    s.cekPrintJiLu = cekPrintJiLu->isChecked();
    s.cekPrintPaiGongDan = cekPrintPaiGongDan->isChecked();
    s.cboFaPiao = cboFaPiao->currentIndex();
    s.BeiZhu = txtBeiZhu->text();
    s.txtShiGongDan = txtShiGongDan->text();
    s.cekBaoTingYeZu = cekBaoTingYeZu->isChecked();
    return s;
}

void fSetting::ShowValues(const SeatSettings& s)
{
    txtTitle->setText(s.Title);
    txtPicPath->setText(s.PicPath);
    cekAutoBackUp->setChecked(s.AutoBackUp);
    txtPath->setText(s.BackUpPath);
    cekXiaoQiBanHao->setChecked(s.cekXiaoQiBanHao);
    cekJianSheFei->setChecked(s.cekJianSheFei);
    cekCanCelYouHui->setChecked(s.CancelYouhui);
    cekMoneyEdit->setChecked(s.MoneyEdit);
    cekMonth->setChecked(s.cekMonth);
    txtCalcdate->setText(s.txtCalcdate);
    cekYeWuFei->setChecked(s.cekYeWuFei);
    cekPrintYongHu->setChecked(s.cekPrintYongHu);
    cekPrintPengJu->setChecked(s.cekPrintPengJu);
    cekPrintJiLu->setChecked(s.cekPrintJiLu);
    cekPrintPaiGongDan->setChecked(s.cekPrintPaiGongDan);
    cboFaPiao->setCurrentIndex(s.cboFaPiao);
    txtBeiZhu->setText(s.BeiZhu);
    txtShiGongDan->setText(s.txtShiGongDan);
    cekBaoTingYeZu->setChecked(s.cekBaoTingYeZu);
    // The enabled states follow the values shown, changed or not.
    cekCanCelYouHui_Click();
    cekBaoTingYeZu_Click();
    cboFaPiao_Click();
}

void fSetting::cekCanCelYouHui_Click()
{
    // Without discounts there is nothing for the cashier to type; the box
    // keeps its state for when discounts come back.
    cekMoneyEdit->setEnabled(!cekCanCelYouHui->isChecked());
}

void fSetting::cekBaoTingYeZu_Click()
{
    const bool on = cekBaoTingYeZu->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblBaoTing), static_cast<QWidget*>(lblBaoTing2),
                       static_cast<QWidget*>(cboBaoTingYeZu), static_cast<QWidget*>(txtBaoTingYeZu)})
        w->setEnabled(on);
}

void fSetting::cboFaPiao_Click()
{
    // Format 2 prints no remark.
    const bool remark = cboFaPiao->currentIndex() != 2;
    lblBeiZhu->setEnabled(remark);
    txtBeiZhu->setEnabled(remark);
    modFunctions::SetBackColor(txtBeiZhu, remark ? QColor(Qt::white) : palette().color(QPalette::Window));
}

void fSetting::txtCalcdate_Change()
{
    if (admin::CalcDateTooLate(txtCalcdate->text())) {
        txtCalcdate->setText(admin::kCalcDateReplacement);
        Notice(QStringLiteral("输入无效!"), sndError);
    }
}

void fSetting::cboBaoTingYeZu_Click()
{
    if (cboBaoTingYeZu->currentIndex() < 0)
        return;
    txtBaoTingYeZu->setText(GetSetting(admin::kSettingsApp, QStringLiteral("System"), cboBaoTingYeZu->currentText()));
}
