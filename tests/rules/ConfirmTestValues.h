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
#include "business/Session.h"
#include "core/common/VbConv.h"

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

inline business::Session Make(const Form& f)
{
    using namespace business;
    const bool opening = f.tab == 1 || f.tab == 13;
    Session v;
    v.tab = f.tab;
    v.today = kToday;
    v.now = QDateTime(kToday, QTime(9, 30));
    v.operatorName = QStringLiteral("王芳");
    v.settings.constructionFee = vb::SwitchOn(f.cekJianSheFei);
    v.settings.suspensionBalance = vb::SwitchOn(f.cekBaoTingYeZu);
    v.settings.suspendedMonthlyFee = Typed::Of(f.suspendedMonthlyFee);
    v.settings.districtNumbering = f.district;
    v.district = f.district ? QStringLiteral("幸福小区") : QString();

    v.fees.weiHuFei = ToFen(f.weiHu);
    v.fees.chuZhangFei = ToFen(f.chuZhang);
    v.fees.zengJiFei = ToFen(f.zengJi);
    v.fees.fuWeiHuFei = ToFen(f.fuWeiHu);
    v.fees.lateFeeFormula = f.lateFormula;
    v.fees.baoTingFei = ToFen(f.baoTing);
    v.fees.fuJiFei = ToFen(f.fuJi);
    v.fees.qianYiFei = ToFen(f.qianYi);
    v.fees.guoHuFei = ToFen(f.guoHu);
    v.fees.buKaFei = ToFen(f.buKa);
    v.fees.xiaoHuFei = ToFen(f.xiaoHu);
    v.fees.huiFuFei = ToFen(f.huiFu);
    v.construction = ToFen(f.jianShe);
    v.oldConstruction = ToFen(f.oldJianShe);

    Entry& e = v.entry;
    e.serial = QStringLiteral("000123");
    e.number = f.number;
    e.name = QStringLiteral("张三");
    e.phone = QStringLiteral("5551234");
    e.idNumber = QStringLiteral("110101199001011234");
    e.address = QStringLiteral("一街1号");
    e.area = f.area;
    e.level = QStringLiteral("普通");
    e.terminals = Typed::Of(f.terminals);
    e.enabled = Typed::Of(f.xuantong);
    e.months = Typed::Of(f.months);
    e.discount = Typed::Of(f.discount);
    e.discountSource = f.discount.isEmpty() ? DiscountSource::None : DiscountSource::Typed;
    e.received = Typed::Of(QStringLiteral("0"));
    e.remark = f.remark;
    v.openedOn = opening ? QDate(2024, 5, 10) : QDate(2020, 3, 1);
    v.formerName = QStringLiteral("前户主");

    v.dateEnd = kToday;
    if (!opening) {
        v.loaded = true;
        v.oldTerminals = f.oldTerminals;
        if (f.end.isValid())
            v.dateEnd = f.end.toDate();
        v.subscriber.serial = QStringLiteral("000123");
        v.subscriber.number = QStringLiteral("01010005");
        v.subscriber.name = QStringLiteral("张三");
        v.subscriber.address = QStringLiteral("一街1号");
        v.oldAddress = QStringLiteral("一街1号");
        v.tv.exists = true;
        v.tv.serial = QStringLiteral("000123");
        v.tv.level = QStringLiteral("普通");
        v.tv.terminals = f.oldTerminals;
        v.tv.enabled = f.oldXuanTong;
        v.tv.paidOn = QDate(2024, 2, 3);
        if (f.end.isValid())
            v.tv.endDate = f.end.toDate();
        v.tv.months = 3;
        v.tv.businessType = f.businessType;
        if (f.stopped.isValid())
            v.tv.stopped = f.stopped.toBool();
        if (f.parked.isValid())
            v.tv.parked = ToFen(double(float(f.parked.toDouble())));
        v.tv.workOrder = QStringLiteral("77");
    }

    // What the window shows after the run.
    v.result = CalcYingJiao(FeeInput(v));
    EXPECT_TRUE(v.result.valid) << v.result.reason.toStdString();
    if (v.result.forcedMonths)
        e.months = Typed::Of(QString::number(*v.result.forcedMonths));
    if (v.result.discountText)
        e.discount = Typed::Of(*v.result.discountText);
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
