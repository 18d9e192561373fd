// The business window's values as the confirmation and its documents see them
// at the moment of the press: the boxes and labels as shown, the fees of the
// chosen level and area, the last run of the fee computation, the settings
// that bear on the records and documents, and the subscriber and TV record as
// the window loaded them. Reading them never stops a press: a record that
// cannot be read is taken as not there.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "business/fYeWu.h"
#include "business/fYeWuPrivate.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"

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

business::YeWuValues fYeWu::GatherValues() const
{
    business::YeWuValues v;
    v.tab = iYeWuOption;
    if (iYeWuOption >= 1 && iYeWuOption <= tbsOptions->count())
        v.tabCaption = tbsOptions->tabText(iYeWuOption - 1);
    v.today = core::Today();
    v.now = QDateTime(v.today, QTime::currentTime());
    v.sCaoZuoYuan = sCaoZuoYuan;

    v.txtLiuShuiHao = txtLiuShuiHao->text();
    v.txtBanHao = txtBanHao->text();
    v.txtName = txtName->text();
    v.txtDianHua = txtDianHua->text();
    v.txtShenFenZheng = txtShenFenZheng->text();
    v.txtAddress = txtAddress->text();
    v.cboQiYi = cboQiYi->currentText();
    v.cboDSJiBue = cboDSJiBue->currentText();
    v.txtDSzhongduan = txtDSzhongduan->text();
    v.txtDSxuantong = txtDSxuantong->text();
    v.txtYWMonth = txtYWMonth->text();
    v.txtYouHui = txtYouHui->text();
    v.txtBeiZhu = txtBeiZhu->text();
    v.lblkaihu = lblkaihu->text();
    v.lblYuanYongHu = lblYuanYongHu->text();
    v.lblShiGongDan = lblShiGongDan->text();
    v.lblYWjifeiSUM = lblYWjifeiSUM->text();
    v.dtpDSEnd = dtpDSEnd->text();

    v.sngWeiHuFei = sngWeiHuFei;
    v.sngChuZhangFei = sngChuZhangFei;
    v.sngZengJiFei = sngZengJiFei;
    v.sngFuWeiHuFei = sngFuWeiHuFei;
    v.sngJianSheFei = sngJianSheFei;
    v.sngOldJianSheFei = iYeWuOption == 5 ? sngOldJianSheFei : 0;
    v.fees = yingJiao;

    v.cekJianSheFei = yewu::SystemSetting(QStringLiteral("cekJianSheFei"), QStringLiteral("1"));
    v.cekBaoTingYeZu = yewu::SystemSetting(QStringLiteral("cekBaoTingYeZu"), QStringLiteral("0"));
    v.BeiZhu = yewu::SystemSetting(QStringLiteral("BeiZhu"), QString());

    v.bXiaoQiBanHao = bXiaoQiBanHao;
    if (bXiaoQiBanHao)
        v.xiaoQiMingCheng = districtName(v.txtBanHao);

    v.sYuanDiZhi = sOldAddress;
    if (bYongHuLoaded && rYongHu) {
        try {
            v.loadedNumber = yewu::Text(rYongHu->Value(QStringLiteral("用户编号")));
            v.loadedName = yewu::Text(rYongHu->Value(QStringLiteral("用户名称")));
        } catch (...) {
            v.loadedNumber.clear();
            v.loadedName.clear();
        }
    }
    if (bYongHuLoaded && bHasYeWuZiLiao && rDianShi) {
        try {
            business::LoadedTv tv;
            tv.serial = yewu::Text(rDianShi->Value(QStringLiteral("流水号")));
            tv.levelName = rDianShi->Value(QStringLiteral("级别名称"));
            tv.terminals = rDianShi->Value(QStringLiteral("终端数量"));
            tv.enabled = rDianShi->Value(QStringLiteral("选通数量"));
            tv.paidOn = rDianShi->Value(QStringLiteral("缴费日期"));
            tv.endDate = rDianShi->Value(QStringLiteral("终止日期"));
            tv.months = rDianShi->Value(QStringLiteral("缴费月数"));
            tv.businessType = rDianShi->Value(QStringLiteral("业务类型"));
            tv.stopped = rDianShi->Value(QStringLiteral("报停状态"));
            tv.parked = rDianShi->Value(QStringLiteral("暂挂费用"));
            tv.workOrder = rDianShi->Value(QStringLiteral("施工单号"));
            tv.exists = true;
            v.tv = tv;
        } catch (...) {
            // The record went away under the window: taken as not there.
        }
    }
    v.sShouFeiBianHao = sShouFeiBianHao;
    return v;
}
