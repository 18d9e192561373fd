#pragma once
// The business window's values at a confirmation, made the way the window
// makes them: the boxes as typed, the fee computation run over them, its
// results put back in the labels (new end, total, a forced month count, the
// discount box). Cases change a Form and read the plan or the rows written.
//
// The level 普通: 维护费 20, 付终端维护费 5, 初装费 300, 付终端初装费 50;
// business fees 报停 10, 复机 15, 迁移 30, 过户 20, 补卡 10, 销户 5, 恢复 25;
// the area 城东 with construction fee 100. Today is Friday 2024-05-10. The
// subscriber 000123 / 01010005 张三, one terminal, one 选通, paid until
// 2024-05-31, last business "缴费", running, nothing pending.
#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "business/ConfirmPlan.h"
#include "business/FeeCalc.h"
#include "business/YeWuValues.h"

namespace confirmtest {

inline const QDate kToday(2024, 5, 10);

struct Form {
    int tab = 2;
    QString months = QStringLiteral("0");
    QString terminals = QStringLiteral("1");
    QString xuantong = QStringLiteral("1");
    QString discount;
    QString remark;
    QString area = QStringLiteral("城东");
    QString number = QStringLiteral("01010005");
    double weiHu = 20, fuWeiHu = 5, chuZhang = 300, zengJi = 50, jianShe = 100, oldJianShe = 0;
    double baoTing = 10, fuJi = 15, qianYi = 30, guoHu = 20, buKa = 10, xiaoHu = 5, huiFu = 25;
    QString lateFormula;
    QString cekJianSheFei = QStringLiteral("1");
    QString cekBaoTingYeZu = QStringLiteral("0");
    QString suspendedMonthlyFee;
    bool district = false;
    // The TV record as loaded (tabs 1 and 13: none).
    int oldTerminals = 1, oldXuanTong = 1;
    QVariant end = QDate(2024, 5, 31);
    QVariant parked;                      // 暂挂费用
    QVariant stopped = false;             // 报停状态
    QString businessType = QStringLiteral("缴费");
};

inline business::YeWuValues Make(const Form& f)
{
    using namespace business;
    const bool opening = f.tab == 1 || f.tab == 13;
    YingJiaoInput in;
    in.tab = f.tab;
    in.today = kToday;
    in.cekJianSheFei = f.cekJianSheFei;
    in.cekBaoTingYeZu = f.cekBaoTingYeZu;
    in.suspendedMonthlyFee = f.suspendedMonthlyFee;
    in.sngWeiHuFei = f.weiHu;
    in.sngChuZhangFei = f.chuZhang;
    in.sngZengJiFei = f.zengJi;
    in.sngFuWeiHuFei = f.fuWeiHu;
    in.sZhiNaJinFangShi = f.lateFormula;
    in.sngBaoTingFei = f.baoTing;
    in.sngFuJiFei = f.fuJi;
    in.sngQianYiFei = f.qianYi;
    in.sngGuoHuFei = f.guoHu;
    in.sngBuKaFei = f.buKa;
    in.sngXiaoHuFei = f.xiaoHu;
    in.sngHuiFuFei = f.huiFu;
    in.sngJianSheFei = f.jianShe;
    in.sngOldJianSheFei = f.oldJianShe;
    in.hasTvRecord = !opening;
    if (!opening && f.end.isValid()) {
        in.dateEnd = f.end.toDate();
        in.storedEnd = f.end.toDate();
    } else {
        in.dateEnd = kToday;
    }
    in.iOldZhongDuan = f.oldTerminals;
    in.iOldXuanTong = f.oldXuanTong;
    if (f.parked.isValid())
        in.zanGuaFei = f.parked.toDouble();
    in.txtDSzhongduan = f.terminals;
    in.txtDSxuantong = f.xuantong;
    in.txtYWMonth = f.months;
    in.txtYouHui = f.discount;
    in.txtYWjiaolai = QStringLiteral("0");

    YeWuValues v;
    v.tab = f.tab;
    v.today = kToday;
    v.now = QDateTime(kToday, QTime(9, 30));
    v.sCaoZuoYuan = QStringLiteral("王芳");
    v.txtLiuShuiHao = QStringLiteral("000123");
    v.txtBanHao = f.number;
    v.txtName = QStringLiteral("张三");
    v.txtDianHua = QStringLiteral("5551234");
    v.txtShenFenZheng = QStringLiteral("110101199001011234");
    v.txtAddress = QStringLiteral("一街1号");
    v.cboQiYi = f.area;
    v.cboDSJiBue = QStringLiteral("普通");
    v.txtDSzhongduan = f.terminals;
    v.txtDSxuantong = f.xuantong;
    v.txtYWMonth = f.months;
    v.txtYouHui = f.discount;
    v.txtBeiZhu = f.remark;
    v.lblkaihu = opening ? QStringLiteral("2024-05-10") : QStringLiteral("2020-03-01");
    v.lblYuanYongHu = QStringLiteral("前户主");
    v.sngWeiHuFei = f.weiHu;
    v.sngChuZhangFei = f.chuZhang;
    v.sngZengJiFei = f.zengJi;
    v.sngFuWeiHuFei = f.fuWeiHu;
    v.sngJianSheFei = f.jianShe;
    v.sngOldJianSheFei = f.oldJianShe;
    v.cekJianSheFei = f.cekJianSheFei;
    v.cekBaoTingYeZu = f.cekBaoTingYeZu;
    v.bXiaoQiBanHao = f.district;
    v.xiaoQiMingCheng = f.district ? QStringLiteral("幸福小区") : QString();
    if (!opening) {
        v.loadedNumber = QStringLiteral("01010005");
        v.loadedName = QStringLiteral("张三");
        v.sYuanDiZhi = QStringLiteral("一街1号");
        v.tv.exists = true;
        v.tv.serial = QStringLiteral("000123");
        v.tv.levelName = QStringLiteral("普通");
        v.tv.terminals = f.oldTerminals;
        v.tv.enabled = f.oldXuanTong;
        v.tv.paidOn = QDate(2024, 2, 3);
        v.tv.endDate = f.end;
        v.tv.months = 3;
        v.tv.businessType = f.businessType;
        v.tv.stopped = f.stopped;
        v.tv.parked = f.parked.isValid() ? QVariant(float(f.parked.toDouble())) : QVariant();
        v.tv.workOrder = QStringLiteral("77");
    }

    // What the window shows after the run.
    v.fees = CalcYingJiao(in);
    EXPECT_TRUE(v.fees.valid) << v.fees.reason.toStdString();
    v.dtpDSEnd = v.fees.newEnd.toString(QStringLiteral("yyyy-MM-dd"));
    v.lblYWjifeiSUM = v.fees.totalText;
    if (v.fees.forcedMonths)
        v.txtYWMonth = QString::number(*v.fees.forcedMonths);
    if (v.fees.discountText)
        v.txtYouHui = *v.fees.discountText;
    return v;
}

// A row as name → text, so a case lists every field it expects: dates
// "yyyy-MM-dd", amounts as their general number, Booleans "True"/"False".
using Row = std::map<std::string, std::string>;

inline std::string Text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return "Null";
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    case QMetaType::Bool:
        return value.toBool() ? "True" : "False";
    case QMetaType::Float:
    case QMetaType::Double:
        return QString::number(double(float(value.toDouble())), 'g', 7).toStdString();
    default:
        return value.toString().toStdString();
    }
}

inline Row Dump(const business::Fields& fields)
{
    Row row;
    for (const auto& [name, value] : fields)
        row[name.toStdString()] = Text(value);
    return row;
}

}  // namespace confirmtest
