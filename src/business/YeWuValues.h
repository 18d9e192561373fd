#pragma once
// The business window's values as a confirmation and its documents see them
// at the moment of the press: the boxes and labels as shown, the fees of the
// chosen level and area, the outcome of the last fee computation, the
// settings that bear on the records and documents, and the subscriber and TV
// record as loaded. The window gathers them (fYeWu::GatherValues); the rules
// of ConfirmPlan.h and DocContent.h read nothing else, so tests build them by
// hand.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "business/FeeCalc.h"

namespace business {

// The 备注 of the rows a confirmation writes by itself to book a balance (a
// refund kept as pending fees, the rent of a suspension): no payment of the
// cashier's, so a replaced card never reprints them.
inline const QString kBalanceRemarkPending = QStringLiteral("记入暂挂费用的系统自动记录");
inline const QString kBalanceRemarkSuspension = QStringLiteral("记入报停期间月租费用的系统自动记录");

// The TV record (电视资料) as the window loaded it; every field as stored
// (Null = invalid QVariant). The confirmation compares the fields the fee was
// computed from with the stored row under the write lock.
struct LoadedTv {
    bool exists = false;
    QString serial;              // 流水号
    QVariant levelName;          // 级别名称
    QVariant terminals;          // 终端数量
    QVariant enabled;            // 选通数量
    QVariant paidOn;             // 缴费日期
    QVariant endDate;            // 终止日期
    QVariant months;             // 缴费月数
    QVariant businessType;       // 业务类型
    QVariant stopped;            // 报停状态
    QVariant parked;             // 暂挂费用
    QVariant workOrder;          // 施工单号
};

struct YeWuValues {
    int tab = 2;                 // 1 … 13
    QString tabCaption;          // "开户" … "设置"
    QDate today;
    QDateTime now;               // the work order's date and time
    QString sCaoZuoYuan;         // the logged-in operator

    // Boxes and labels, as shown.
    QString txtLiuShuiHao, txtBanHao, txtName, txtDianHua, txtShenFenZheng, txtAddress;
    QString cboQiYi, cboDSJiBue, txtDSzhongduan, txtDSxuantong, txtYWMonth, txtYouHui, txtBeiZhu;
    QString lblkaihu, lblYuanYongHu, lblShiGongDan, lblYWjifeiSUM, dtpDSEnd;

    // Fees of the chosen level and areas (yuan, as stored).
    double sngWeiHuFei = 0, sngChuZhangFei = 0, sngZengJiFei = 0, sngFuWeiHuFei = 0;
    double sngJianSheFei = 0;      // area chosen now
    double sngOldJianSheFei = 0;   // the subscriber's stored area (tab 5; 0 otherwise)

    // The last run of the fee computation.
    YingJiaoResult fees;

    // Settings (section System of "Kestrune"), as their texts.
    QString cekJianSheFei = QStringLiteral("1");
    QString cekBaoTingYeZu = QStringLiteral("0");
    QString BeiZhu;                // the standing remark of the receipts

    // Numbering.
    bool bXiaoQiBanHao = false;
    QString xiaoQiMingCheng;       // 小区名称 of the district of txtBanHao (district numbering)

    // The subscriber as loaded (tabs 2 … 13).
    QString loadedNumber;          // 用户编号 of the stored row
    QString loadedName;            // 用户名称 of the stored row
    QString sYuanDiZhi;            // the address loaded with the subscriber (tab 5's old address)
    LoadedTv tv;

    // The number of the charge row this confirmation writes (reserved before
    // the documents print), "" before.
    QString sShouFeiBianHao;
};

}  // namespace business
