#pragma once
// One subscriber on one tab of the business window, as plain typed values:
// the subscriber row and his TV record as loaded, the fees of the chosen
// level and area, the settings read for this run, what the cashier typed,
// the last fee result, and the numbers reserved for the pending
// confirmation. The window copies its boxes into it in one place
// (fYeWu::Gather) and shows it in one place; the fee computation, the
// confirmation's plan, the documents and the undo read nothing else, so
// tests build a session by hand.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "business/FeeCalc.h"
#include "business/Records.h"

namespace business {

// The 备注 of the rows a confirmation writes by itself to book a balance (a
// refund kept as pending fees, the rent of a suspension): no payment of the
// cashier's, so a replaced card never reprints them.
inline const QString kBalanceRemarkPending = QStringLiteral("记入暂挂费用的系统自动记录");
inline const QString kBalanceRemarkSuspension = QStringLiteral("记入报停期间月租费用的系统自动记录");

// The fee level chosen (电视费用) with the business fees in force for it (a
// level without its own fee for an item carries the uniform one of 业务费用).
// A level that is not chosen, or no longer in the table, charges nothing.
struct LevelFees {
    Fen weiHuFei = 0;            // 维护费: monthly maintenance of the first terminal
    Fen chuZhangFei = 0;         // 初装费
    Fen zengJiFei = 0;           // 付终端初装费: installation of each further terminal
    Fen fuWeiHuFei = 0;          // 付终端维护费: monthly maintenance of each further 选通
    QString discountFormula;     // 优惠额计算方式 over J
    QString lateFeeFormula;      // 滞纳金计算方式 over Q and D
    Fen baoTingFei = 0, fuJiFei = 0, qianYiFei = 0, guoHuFei = 0, buKaFei = 0, xiaoHuFei = 0, huiFuFei = 0;
};

// The settings (section System) that bear on the charge, its rows and its
// documents, read for this run.
struct RunSettings {
    bool currentMonth = true;            // cekMonth
    Typed calcDay = Typed::Of(QStringLiteral("15"));   // txtCalcdate
    bool constructionFee = true;         // cekJianSheFei
    bool suspensionBalance = false;      // cekBaoTingYeZu
    Typed suspendedMonthlyFee;           // System\<级别名称>
    QString receiptRemark;               // BeiZhu: the standing remark of the receipts
    bool districtNumbering = false;      // bXiaoQiBanHao
};

// What the cashier typed or chose, as typed values.
struct Entry {
    QString serial;              // the search box: the 流水号 of the subscriber (tab 1: the new serial)
    QString number;              // 用户编号
    QString name, phone, idNumber, address;
    QString area;                // 区域
    QString level;               // 级别
    Typed terminals;             // 终端数量
    Typed enabled;               // 选通数量
    Typed months;                // months paid (negative: months given back)
    QString code;                // authorisation code
    Typed discount;              // the discount box as it stands after the last run
    DiscountSource discountSource = DiscountSource::None;   // where its amount came from
    std::optional<Fen> offeredDiscount;   // the code's or the period's amount (source Code or Period)
    Typed received;              // amount received
    QString remark;              // 备注
};

struct Session {
    int tab = 2;                 // 1 … 13
    QString tabCaption;          // "开户" … "设置"
    QDate today;
    QDateTime now;               // the work order's date and time
    QString operatorName;        // sCaoZuoYuan

    // The subscriber as loaded (tabs 2 … 13); `loaded` false: nobody is.
    bool loaded = false;
    Subscriber subscriber;
    TvRecord tv;                 // exists false: no TV record
    // Where the charge counts from: the loaded end of the paid period, or an
    // end the cashier gave for a record without one; null: today.
    QDate dateEnd;
    // The stored terminal count further terminals are counted from (1 on
    // tabs 1 and 13 and after a clearing).
    int oldTerminals = 1;
    QDate openedOn;              // the opening date shown (tab 1: today at the confirmation)
    QString formerName;          // the former-name label: the former name, or name and old address
    QString oldAddress;          // the address loaded with the subscriber (tab 5's old address)
    QString district;            // 小区名称 of the district of the number (district numbering)

    LevelFees fees;
    Fen construction = 0;        // the area chosen now (0 when it matches no area)
    Fen oldConstruction = 0;     // the subscriber's stored area (tab 5; 0 otherwise)

    RunSettings settings;
    Entry entry;

    YingJiaoResult result;       // the last fee computation

    // Numbers of the pending confirmation ("" before).
    QString chargeNumber;        // 收费编号 of the charge row
    QString workOrder;           // 施工单号 shown: the TV record's, or the one reserved
};

// What the fee computation is given for this session.
YingJiaoInput FeeInput(const Session& s);

}  // namespace business
